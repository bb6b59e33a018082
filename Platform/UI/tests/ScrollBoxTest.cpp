// The scroll box: its range from the children, the position kept in range
// as it moves the children, and the wheel.

#include "Platform/UI/Panel.h"
#include "Platform/UI/ScrollBox.h"
#include "Platform/UI/TestDriver/UITest.h"

class ScrollBoxTest : public UITest {};

TEST_F(ScrollBoxTest, ThePositionMovesTheChildrenWithinTheRange) {
  TForm* form = NewForm(300, 200);
  auto* box = new TScrollBox(form);
  box->SetParent(form);
  box->SetAlign(alClient);
  auto* top = new TPanel(form);
  top->SetParent(box);
  top->SetBounds(0, 0, 200, 150);
  auto* bottom = new TPanel(form);
  bottom->SetParent(box);
  bottom->SetBounds(0, 150, 200, 250);
  TFormDriver::Show(form);
  TControlScrollBar* bar = box->VertScrollBar();
  ASSERT_EQ(bar->Range(), 400);
  EXPECT_TRUE(bar->IsScrollBarVisible());

  bar->SetPosition(120);
  EXPECT_EQ(bar->Position(), 120);
  EXPECT_EQ(top->Top(), -120);
  EXPECT_EQ(bottom->Top(), 30);
  EXPECT_EQ(bar->Range(), 400) << "the range does not move with the children";
  // Never past the end, never above the top.
  bar->SetPosition(1000);
  EXPECT_EQ(bar->Position(), 400 - box->ClientHeight());
  EXPECT_EQ(bottom->Top() + bottom->Height(), box->ClientHeight());
  bar->SetPosition(-5);
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_EQ(top->Top(), 0);

  // The wheel: a third of the delta, or what the handler makes of it.
  TFormDriver::MouseWheel(box, {10, 10}, -120);
  EXPECT_EQ(bar->Position(), 40);
  int seen = 0;
  box->OnMouseWheel = [&](TObject*, int delta, bool& handled) {
    seen = delta;
    handled = true;
  };
  TFormDriver::MouseWheel(box, {10, 10}, -120);
  EXPECT_EQ(seen, -120);
  EXPECT_EQ(bar->Position(), 40);
}

TEST_F(ScrollBoxTest, ChildrenThatFitShowNoBar) {
  TForm* form = NewForm(300, 200);
  auto* box = new TScrollBox(form);
  box->SetParent(form);
  box->SetAlign(alClient);
  auto* child = new TPanel(form);
  child->SetParent(box);
  child->SetBounds(0, 0, 100, 50);
  TFormDriver::Show(form);
  EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
  box->VertScrollBar()->SetPosition(30);
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);
  EXPECT_EQ(child->Top(), 0);
}
