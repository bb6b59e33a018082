// The tree grid's nodes, painting and scrolling: virtual rows, fixed
// columns, offsets held inside the range, sorting.

#include "TreeTestSupport.h"

#include <QImage>

namespace {

TColor PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// Setting the count runs nothing; painting initialises and asks text only for what shows.
TEST_F(TreeTest, AHundredThousandRowsInitialiseOnlyWhatIsPainted) {
  NewTree(0, 12, 1200, 800);
  tree->SetRootNodeCount(100000);
  EXPECT_EQ(inits, 0);
  EXPECT_EQ(texts, 0);
  TFormDriver::Show(form);
  TFormDriver::Grab(tree);

  const int onScreen = (tree->ClientAreaHeight() + tree->DefaultNodeHeight() - 1) / tree->DefaultNodeHeight();
  EXPECT_GT(inits, 0);
  EXPECT_LE(inits, onScreen + 2);
  ASSERT_FALSE(textRows.empty());
  EXPECT_LE(*textRows.rbegin(), onScreen);
  EXPECT_EQ(tree->RangeY(), 100000 * 20);

  // To the end: only the rows painted there are initialised, the ones between never.
  const int before = inits;
  textRows.clear();
  tree->SetOffsetY(-100000 * 20);
  EXPECT_EQ(tree->OffsetY(), tree->ClientAreaHeight() - 100000 * 20);
  TFormDriver::Grab(tree);
  EXPECT_LE(inits - before, onScreen + 2);
  ASSERT_FALSE(textRows.empty());
  EXPECT_EQ(*textRows.rbegin(), 99999);
  EXPECT_GE(*textRows.begin(), 99999 - onScreen - 1);
}

// Offsets are never positive and never show blank space past the last row or column.
TEST_F(TreeTest, OffsetsStayInsideTheRange) {
  NewTree(10, 3, 600, 400);
  struct {
    const char* rule;
    int x, y;
    int wantX, wantY;
  } cases[] = {
      {"rows and columns that fit do not scroll", -50, -50, 0, 0},
      {"positive offsets become 0", 30, 30, 0, 0},
  };
  TFormDriver::Show(form);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    tree->SetOffsetXY(c.x, c.y);
    EXPECT_EQ(tree->OffsetX(), c.wantX);
    EXPECT_EQ(tree->OffsetY(), c.wantY);
  }
  tree->SetRootNodeCount(1000);
  tree->Header()->Columns()->Items(2)->SetWidth(1000);
  tree->SetOffsetXY(-100000, -100000);
  EXPECT_EQ(tree->OffsetX(), tree->ClientAreaWidth() - 1200);
  EXPECT_EQ(tree->OffsetY(), tree->ClientAreaHeight() - 1000 * 20);
  // Fewer rows pull the offset back into the new range.
  tree->SetRootNodeCount(30);
  EXPECT_EQ(tree->OffsetY(), std::min(0, tree->ClientAreaHeight() - 30 * 20));
}

// A leading run of fixed columns stays; a fixed column after a scrolling one scrolls.
TEST_F(TreeTest, FixedColumnsStayWhileTheOthersScroll) {
  NewTree(30, 8, 700, 400, 150);
  TVirtualTreeColumns* columns = tree->Header()->Columns();
  const TColor colours[] = {RGB(0xFF, 0xE0, 0xE0), RGB(0xE0, 0xFF, 0xE0), RGB(0xE0, 0xE0, 0xFF), RGB(0xFF, 0xFF, 0xC0)};
  for (int c = 0; c < 4; ++c) columns->Items(c)->SetColor(colours[c]);
  for (int c : {0, 1, 3}) columns->Items(c)->SetOptions(columns->Items(c)->Options() | coFixed);
  EXPECT_EQ(columns->FixedWidth(), 300);
  TFormDriver::Show(form);

  int left[4];
  int right = 0;
  for (int c = 0; c < 4; ++c) columns->GetColumnBounds(c, left[c], right);
  tree->SetOffsetX(-300);
  ASSERT_EQ(tree->OffsetX(), -300);
  int now[4];
  for (int c = 0; c < 4; ++c) columns->GetColumnBounds(c, now[c], right);
  EXPECT_EQ(now[0], left[0]);
  EXPECT_EQ(now[1], left[1]);
  EXPECT_EQ(now[2], left[2] - 300);
  EXPECT_EQ(now[3], left[3] - 300);

  const QImage shot = TFormDriver::Grab(tree);
  TFormDriver::SavePng(shot, QStringLiteral("virtualtree-fixed-columns.png"));
  const int y = tree->RowsRect().Top + 25;
  EXPECT_EQ(PixelAt(shot, now[0] + 3, y), colours[0]);
  EXPECT_EQ(PixelAt(shot, now[1] + 3, y), colours[1]);
  // Column 3 has scrolled under the fixed run; right of it lies what was column 4.
  EXPECT_EQ(columns->ColumnFromPosition(305), 4);
  EXPECT_EQ(PixelAt(shot, 303, y), clWhite);
}

// Sorting goes through the comparison, both ways, keeping equal rows in order.
TEST_F(TreeTest, SortTreeOrdersThroughTheCompareEventAndIsStable) {
  NewTree(6, 2);
  auto order = [this] {
    QList<int> rows;
    for (TVirtualNode* n = tree->GetFirst(); n; n = tree->GetNextSibling(n)) rows.append(Row(n));
    return rows;
  };
  tree->SortTree(0, sdDescending);
  EXPECT_EQ(order(), QList<int>({0, 1, 2, 3, 4, 5})) << "without a comparison nothing moves";

  // Keys by row: 0..5 -> 2, 1, 2, 0, 1, 0.
  const int keys[] = {2, 1, 2, 0, 1, 0};
  tree->OnCompareNodes = [&](TVirtualStringTree*, TVirtualNode* a, TVirtualNode* b, int, int& result) {
    result = keys[Row(a)] - keys[Row(b)];
  };
  tree->SortTree(0, sdAscending);
  EXPECT_EQ(order(), QList<int>({3, 5, 1, 4, 0, 2}));
  tree->SortTree(0, sdDescending);
  EXPECT_EQ(order(), QList<int>({0, 2, 1, 4, 3, 5}));
  for (TVirtualNode* n = tree->GetFirst(); n; n = tree->GetNextSibling(n))
    EXPECT_EQ(static_cast<int>(n->Index), static_cast<int>(order().indexOf(Row(n))));
}

// Children come when a node is expanded; walking, levels and the visible count follow.
TEST_F(TreeTest, ChildrenAreMadeWhenTheirParentIsExpanded) {
  NewTree(0, 1);
  tree->OnInitNode = [](TVirtualStringTree*, TVirtualNode* parent, TVirtualNode*, TVirtualNodeInitStates& states) {
    if (!parent) states |= ivsHasChildren;
  };
  int asked = 0;
  tree->OnInitChildren = [&](TVirtualStringTree*, TVirtualNode*, unsigned& count) {
    ++asked;
    count = 3;
  };
  int freed = 0;
  tree->OnFreeNode = [&](TVirtualStringTree*, TVirtualNode*) { ++freed; };
  tree->SetRootNodeCount(2);
  EXPECT_EQ(tree->VisibleCount(), 2);
  TVirtualNode* first = tree->GetFirst();
  EXPECT_EQ(asked, 0);
  tree->SetExpanded(first, true);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(tree->VisibleCount(), 5);
  TVirtualNode* child = tree->GetNext(first);
  EXPECT_EQ(tree->NodeParent(child), first);
  EXPECT_EQ(tree->GetNodeLevel(child), 1);
  EXPECT_EQ(tree->GetNextSibling(first), tree->RootNode(1));
  tree->SetExpanded(first, false);
  EXPECT_EQ(tree->VisibleCount(), 2);
  tree->Clear();
  EXPECT_EQ(freed, 3) << "only initialised nodes are freed: both roots and the child walked to";
}

}  // namespace
