// The tree grid's header under the mouse, the column that takes the width
// left over, incremental search and a reload that keeps its place.

#include "TreeTestSupport.h"

namespace {

// Checks the header, incremental search and reloading by acting on a shown tree and comparing its
// figures with ones worked out by hand. Those sums rest on columns that start 100 pixels wide and
// rows 20 pixels high, so changing either default in the fixture changes the expected numbers
// here. Mouse positions are taken from the current column bounds, which must be read again after a
// width changes.
TEST_F(TreeTest, HeaderClicksAndEdgeDragsReachTheirEvents) {
  NewTree(5, 3);
  TFormDriver::Show(form);
  QList<int> clicked;
  QList<int> resized;
  tree->Header()->Columns()->Items(2)->SetOptions(tree->Header()->Columns()->Items(2)->Options() &
                                                  ~TVTColumnOptions(coAllowClick));
  tree->OnHeaderClick = [&](TVTHeader*, int column, TMouseButton, TShiftState, int, int) { clicked.append(column); };
  tree->OnColumnResize = [&](TVTHeader*, int column) { resized.append(column); };
  const int y = tree->TreeRect().Top + 10;
  int left = 0;
  int right = 0;
  tree->Header()->Columns()->GetColumnBounds(1, left, right);
  // Thirty pixels inside the column keeps the press away from its edges, where it would start a
  // resize.
  TFormDriver::ClickAt(tree, {left + 30, y});
  tree->Header()->Columns()->GetColumnBounds(2, left, right);
  TFormDriver::ClickAt(tree, {left + 30, y});
  EXPECT_EQ(clicked, QList<int>({1})) << "a column that is not clickable reports nothing";

  // Dragging the right edge of column 0 widens it by the distance moved.
  tree->Header()->Columns()->GetColumnBounds(0, left, right);
  // The press lands on the edge itself; 40 pixels to the right turn a width of 100 into 140.
  TFormDriver::MouseDown(tree, {right, y});
  TFormDriver::MouseMove(tree, {right + 40, y});
  TFormDriver::MouseUp(tree, {right + 40, y});
  EXPECT_EQ(tree->Header()->Columns()->Items(0)->Width(), 140);
  EXPECT_FALSE(resized.isEmpty());
  EXPECT_EQ(clicked.size(), 1) << "an edge drag is no click";

  // With resizing off the edge is an edge no more.
  tree->Header()->SetOptions(tree->Header()->Options() & ~TVTHeaderOptions(hoColumnResize));
  // Column 0 is now 140 wide, so its edge has moved and is looked up again.
  tree->Header()->Columns()->GetColumnBounds(0, left, right);
  TFormDriver::MouseDown(tree, {right, y});
  TFormDriver::MouseMove(tree, {right + 40, y});
  TFormDriver::MouseUp(tree, {right + 40, y});
  EXPECT_EQ(tree->Header()->Columns()->Items(0)->Width(), 140);
}

TEST_F(TreeTest, TheAutoSizeColumnTakesTheWidthLeftOver) {
  NewTree(5, 3, 600, 400);
  TFormDriver::Show(form);
  tree->Header()->SetAutoSizeIndex(1);
  tree->Header()->SetOptions(tree->Header()->Options() | hoAutoResize);
  EXPECT_EQ(tree->Header()->Columns()->TotalWidth(), tree->ClientAreaWidth());
  // The other two columns keep 100 each, which leaves the client width less 200.
  EXPECT_EQ(tree->Header()->Columns()->Items(1)->Width(), tree->ClientAreaWidth() - 200);
  form->SetWidth(800);
  // Lets the form's new size reach the tree before the widths are compared.
  TFormDriver::ProcessMessages();
  EXPECT_EQ(tree->Header()->Columns()->TotalWidth(), tree->ClientAreaWidth());
}

TEST_F(TreeTest, IncrementalSearchFocusesTheNextRowWhoseTextStartsWithWhatWasTyped) {
  NewTree(300, 2);
  tree->SetIncrementalSearch(isAll);
  TFormDriver::Show(form);
  tree->SetFocus();
  TFormDriver::TypeText(QStringLiteral("25"));
  ASSERT_TRUE(tree->FocusedNode());
  EXPECT_EQ(Row(tree->FocusedNode()), 25);
  EXPECT_TRUE(tree->Selected(tree->FocusedNode()));
  // Continues the search text to 250. Had the search begun again, it would look for a text
  // starting with 0.
  TFormDriver::TypeText(QStringLiteral("0"));
  EXPECT_EQ(Row(tree->FocusedNode()), 250) << "the text grows while typing goes on";
  EXPECT_GE(tree->NodeTop(tree->FocusedNode()), tree->RowsRect().Top) << "the found row is scrolled into view";
  // Adding the row height checks that the whole row is visible, not just its top.
  EXPECT_LE(tree->NodeTop(tree->FocusedNode()) + 20, tree->RowsRect().Bottom);
}

TEST_F(TreeTest, AReloadKeepsTheOffsetsWhenAskedAndHoldsThemInTheNewRange) {
  NewTree(1000, 2);
  TFormDriver::Show(form);
  // 1,000 rows make 20,000 pixels, so this offset is well inside the range and puts row 250 at the
  // top.
  tree->SetOffsetY(-5000);
  tree->Reload(1000, true);
  EXPECT_EQ(tree->OffsetY(), -5000);
  tree->Reload(100, true);
  // 100 rows make only 2,000 pixels, so the old offset is cut to the last full page: a client
  // height of 380 would give -1620.
  EXPECT_EQ(tree->OffsetY(), tree->ClientAreaHeight() - 100 * 20);
  tree->Reload(1000, false);
  EXPECT_EQ(tree->OffsetY(), 0);
  // The wheel pans three rows a notch.
  TFormDriver::MouseWheel(tree, {100, 100}, -120);
  EXPECT_EQ(tree->OffsetY(), -60);
}

}  // namespace
