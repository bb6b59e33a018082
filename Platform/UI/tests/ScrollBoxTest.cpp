// The scroll box as a user meets it: a bar only over taller content, the
// wheel by lines, a click on the track by a page, the position held inside
// the content and the children moved with it.

#include "Platform/UI/Panel.h"
#include "Platform/UI/ScrollBox.h"
#include "Platform/UI/TestDriver/UITest.h"

class ScrollBoxTest : public UITest {
 protected:
  TScrollBox* box = nullptr;
  TPanel* content = nullptr;
  void Make(int contentHeight) {
    TForm* form = NewForm(300, 200);
    box = new TScrollBox(form);
    box->SetParent(form);
    box->SetBounds(0, 0, 300, 200);
    content = new TPanel(form);
    content->SetParent(box);
    content->SetBounds(0, 0, 280, contentHeight);
    TFormDriver::Show(form);
  }
};

TEST_F(ScrollBoxTest, TheBarShowsOnlyOverTallerContent) {
  Make(200);
  EXPECT_FALSE(box->VertScrollBarVisible());
  TFormDriver::MouseWheel(box, {100, 100}, -120);
  EXPECT_EQ(box->VertPosition(), 0) << "nothing to scroll";
  content->SetHeight(201);
  EXPECT_TRUE(box->VertScrollBarVisible());
  EXPECT_EQ(box->Range(), 201);
}

TEST_F(ScrollBoxTest, TheWheelScrollsByLinesAndTheTrackByPagesWithinTheContent) {
  Make(500);
  TFormDriver::MouseWheel(box, {100, 100}, -120);
  EXPECT_EQ(box->VertPosition(), box->LineSize()) << "down for a negative delta";
  EXPECT_EQ(content->Top(), -box->LineSize());
  TFormDriver::MouseWheel(box, {100, 100}, 120);
  EXPECT_EQ(box->VertPosition(), 0);
  // Below the thumb: a page down, then held at the content's end.
  TFormDriver::MouseDown(box, {295, 190});
  EXPECT_EQ(box->VertPosition(), 200);
  box->SetVertPosition(1000);
  EXPECT_EQ(box->VertPosition(), 300);
  EXPECT_EQ(content->Top(), -300);
  EXPECT_EQ(box->Range(), 500) << "the range does not move with the position";
  box->SetVertPosition(-5);
  EXPECT_EQ(content->Top(), 0);
}
