// The splitter dragged as a user would: it resizes the control it stands
// against, keeps that control's least size, and a new alignment puts it
// back next to that control.

#include "Platform/UI/Memo.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Splitter.h"
#include "Platform/UI/TestDriver/UITest.h"

class SplitterTest : public UITest {};

TEST_F(SplitterTest, ABottomSplitterResizesTheControlBelowIt) {
  TForm* form = NewForm(400, 300);
  auto* client = new TPanel(form);
  client->SetParent(form);
  client->SetAlign(alClient);
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->SetHeight(48);
  memo->SetAlign(alBottom);
  auto* splitter = new TSplitter(form);
  splitter->SetParent(form);
  splitter->SetAlign(alBottom);
  splitter->SetHeight(5);
  splitter->SetTop(memo->Top() - 5);
  splitter->SetMinSize(20);
  int moved = 0;
  splitter->OnMoved = [&](TObject*) { ++moved; };
  TFormDriver::Show(form);
  ASSERT_EQ(splitter->ResizedControl(), memo);

  TFormDriver::MouseDown(splitter, {10, 2});
  TFormDriver::MouseMove(splitter, {10, -28});
  TFormDriver::MouseUp(splitter, {10, -28});
  EXPECT_EQ(memo->Height(), 78) << "dragged up by 30 pixels";
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(splitter->Top() + splitter->Height(), memo->Top());

  TFormDriver::MouseDown(splitter, {10, 2});
  TFormDriver::MouseMove(splitter, {10, 200});
  TFormDriver::MouseUp(splitter, {10, 200});
  EXPECT_EQ(memo->Height(), 20) << "never below the least size";

  splitter->SetAlign(alNone);
  splitter->SetAlign(alBottom);
  EXPECT_EQ(splitter->Top() + splitter->Height(), memo->Top()) << "still right above the memo";
  EXPECT_EQ(splitter->ResizedControl(), memo);
}
