// The grid viewer driven as a user would: cell texts, header sorting, checks
// kept in step with the selection, fixed columns, hidden columns, the update
// bracket, the in-place default editor, footers and bookmarks; and a sheet of
// the four styles, looked at.

#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/Grid/tests/GridRows.h"

#include "Platform/Exceptions.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <memory>
#include <vector>

namespace {

// The rows take these texts in turn, so row 7 starts again with the first. The first three count
// as yes and the rest as no.
const char16_t* const kYesNo[] = {u"1", u"TRUE", u"是", u"0", u"", u"false", u"x"};

// The form hosts the viewer, and the row objects are owned by the test; the viewer's list is only
// given plain pointers to them. The helpers read texts and positions from the live tree, so the
// tests check what a user would see and click.
class GridViewerTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    SetVSTImageFolder(qEnvironmentVariable("BREVIK_STAGE_DIR") + QStringLiteral("/Images/Tradition/"));
    form = NewForm(900, 600);
    form->SetColor(clWhite);
  }
  void TearDown() override {
    // The viewer goes before the form that hosts it, and the rows are released after both, since
    // the viewer's list was filled with plain pointers to them.
    viewer.reset();
    UITest::TearDown();
    rows.clear();
    SetVSTImageFolder(QString());
  }

  // Rows numbered from 1: names 张三1..., amounts of 100.5 each, a yes/no text in turn.
  void MakeRows(int count) {
    for (int i = 0; i < count; ++i) {
      IntfPtr<TGridItem> item(new TGridItem());
      item->FXM = QStringLiteral("张三%1").arg(i + 1);
      // Stepping by 7 shuffles the amounts without repeating one, as long as count is not a
      // multiple of 7. Of 50 rows the first has 100.5 and the second 8 * 100.5 = 804, so a sort
      // visibly moves rows.
      item->FSRE = Currency::Parse(QString::number(100.5 * ((i * 7) % count + 1)));
      item->FCount = (i * 7) % count;
      item->FRate = i;
      item->FYesNo = QString::fromUtf16(kYesNo[i % std::size(kYesNo)]);
      item->FDay = TDate(EncodeDate(2019, 3, 1) + i);
      rows.push_back(item);
    }
  }
  TVSTColumn* AddColumn(const QString& caption, const QString& field, uint8_t sortType = stText) {
    TVSTColumn* c = viewer->Columns()->Add();
    c->SetCaption(caption);
    c->SetFieldName(field);
    c->SetSortType(sortType);
    return c;
  }
  // A viewer of the rows with name, amount (summed), yes/no and a column that does not sort.
  void MakeViewer(int count, bool checks = false) {
    MakeRows(count);
    viewer = std::make_unique<TVSTGridViewer>(form);
    viewer->FuncOptions()->SetCheckSupport(checks);
    // The check column comes first and shifts the others by one: the name is column 0 without
    // checks and column 1 with them.
    if (checks) AddColumn(QString(), QString())->SetWidth(30);
    AddColumn(QStringLiteral("姓名"), QStringLiteral("XM"));
    TVSTColumn* amount = AddColumn(QStringLiteral("收入额"), QStringLiteral("SRE"), stNumeric);
    amount->SetAlignment(1);
    amount->FooterColumn()->SetSummaryKind(skSum);
    amount->FooterColumn()->SetAlignment(1);
    TVSTColumn* yes = AddColumn(QStringLiteral("是否"), QStringLiteral("YesNo"));
    yes->SetValueKind(vkYesNo);
    AddColumn(QStringLiteral("序号"), QStringLiteral("Rate"), stNone)->FooterColumn()->SetSummaryKind(skCount);
    // The tree takes its columns from the definitions here, so they have to be complete first.
    // Tests that later change fixed or visible columns call this again.
    viewer->InitColumns();
    Load();
    TFormDriver::Show(form);
  }
  void Load() {
    // The list is refilled inside the update bracket, and ShowData builds the rows from it before
    // the bracket closes. Tests also call Load again to replace every node over the same row
    // objects.
    viewer->BeginUpdate();
    viewer->DataList()->Clear();
    for (const auto& r : rows) viewer->DataList()->Add(static_cast<TObject*>(r.get()));
    viewer->ShowData();
    viewer->EndUpdate();
  }
  TVirtualStringTree* Tree() { return viewer->MainTree(); }
  QString Cell(unsigned row, int column) { return Tree()->Text(Tree()->RootNode(row), column); }
  QString Footer(int column) { return viewer->FooterTree()->Text(viewer->FooterTree()->RootNode(0), column); }
  // The middle of the column across and of the header down, in the tree's coordinates; bounds of
  // 100 and 180 give 140 across.
  TPoint HeaderPoint(int column) {
    int left = 0;
    int right = 0;
    Tree()->Header()->Columns()->GetColumnBounds(column, left, right);
    return {(left + right) / 2, Tree()->TreeRect().Top + Tree()->Header()->Height() / 2};
  }
  TPoint CellPoint(unsigned row, int column) {
    const TRect r = Tree()->GetDisplayRect(Tree()->RootNode(row), column, false);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  QStringList Names() {
    QStringList names;
    // Walks the top-level nodes in their present order, so the result shows the effect of a sort.
    // Column 0 holds the names only in a viewer without checks.
    for (TVirtualNode* n = Tree()->GetFirst(); n; n = Tree()->GetNextSibling(n)) names << Tree()->Text(n, 0);
    return names;
  }
  unsigned CheckedCount() {
    unsigned count = 0;
    // Checked counts as 1 or 0.
    for (TVirtualNode* n = Tree()->GetFirst(); n; n = Tree()->GetNextSibling(n)) count += Tree()->Checked(n);
    return count;
  }

  TForm* form = nullptr;
  std::vector<IntfPtr<TGridItem>> rows;
  std::unique_ptr<TVSTGridViewer> viewer;
};

}  // namespace

TEST_F(GridViewerTest, WithoutAHostControlTheViewerRaises) {
  try {
    TVSTGridViewer v(nullptr);
    // Reached only if the constructor does not raise.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("AParent can not nil!"));
  }
}

TEST_F(GridViewerTest, YesNoColumnsShowYesOnlyForTheirYesTexts) {
  MakeViewer(50);
  // Matches kYesNo entry by entry. Upper case TRUE is a yes; the empty text and the unknown "x"
  // show as no rather than as a blank cell.
  const char16_t* const expected[] = {u"是", u"是", u"是", u"否", u"否", u"否", u"否"};
  for (unsigned i = 0; i < std::size(kYesNo); ++i) {
    SCOPED_TRACE(QString::fromUtf16(kYesNo[i]).toStdString());
    EXPECT_EQ(Cell(i, 2), QString::fromUtf16(expected[i]));
  }
  EXPECT_EQ(Cell(0, 0), QStringLiteral("张三1"));
  EXPECT_EQ(Cell(0, 1), QStringLiteral("100.5"));
}

TEST_F(GridViewerTest, HeaderClicksSortUnlessTheColumnDoesNot) {
  MakeViewer(50);
  std::vector<std::pair<QString, bool>> heard;
  viewer->Events()->OnSort = [&](TVSTColumn* c, bool ascending) { heard.emplace_back(c->FieldName(), ascending); };
  const QStringList before = Names();
  // The column has sort type stNone: the order stays and no sort event is raised.
  TFormDriver::ClickAt(Tree(), HeaderPoint(3));  // sort type 3
  EXPECT_EQ(Names(), before);
  EXPECT_TRUE(heard.empty());

  // The first click on a column sorts upwards and the next one on the same column turns the order
  // round, so the smallest amount moves from row 0 to row 49.
  TFormDriver::ClickAt(Tree(), HeaderPoint(1));
  const QString smallest = Cell(0, 1);
  TFormDriver::ClickAt(Tree(), HeaderPoint(1));
  EXPECT_EQ(Cell(49, 1), smallest);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("5025"));  // 100.5 * 50
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[0].second);
  EXPECT_FALSE(heard[1].second);
  EXPECT_EQ(viewer->MainViewer()->SortFieldName(), QStringLiteral("SRE"));
}

// What is no number sorts before the numbers, in text order, and nothing raises.
TEST_F(GridViewerTest, NumericSortPutsWhatIsNoNumberFirst) {
  MakeViewer(6);
  const char16_t* const names[] = {u"12", u"abc", u"", u"3", u"-1", u"Abc"};
  // The row objects are changed directly, behind the viewer's back; it reads their properties
  // again when it needs the texts.
  for (unsigned i = 0; i < 6; ++i) rows[i]->FXM = QString::fromUtf16(names[i]);
  viewer->Columns()->GetColumn(0)->SetSortType(stNumeric);
  Tree()->Invalidate();
  TFormDriver::ClickAt(Tree(), HeaderPoint(0));
  // The empty text and the two words come first in text order, capitals before small letters. The
  // numbers follow by value: as text, 12 would stand before 3.
  EXPECT_EQ(Names(), (QStringList{"", "Abc", "abc", "-1", "3", "12"}));
}

TEST_F(GridViewerTest, ChecksFollowTheSelectionAndTheSelectAllBoxFollowsTheChecks) {
  MakeViewer(5, true);
  viewer->FuncOptions()->SetShowSelectAll(true);
  // Three rows selected with Ctrl: exactly those three are checked.
  TFormDriver::ClickAt(Tree(), CellPoint(0, 1));
  // Ctrl adds a row to the selection, where a plain click would replace it.
  TFormDriver::ClickAt(Tree(), CellPoint(2, 1), mbLeft, ssCtrl);
  TFormDriver::ClickAt(Tree(), CellPoint(4, 1), mbLeft, ssCtrl);
  EXPECT_EQ(CheckedCount(), 3u);
  for (unsigned i : {0u, 2u, 4u}) EXPECT_TRUE(Tree()->Checked(Tree()->RootNode(i)));
  EXPECT_FALSE(viewer->Frame()->chkSelectAll->Checked());
  EXPECT_EQ(viewer->GetCheckedDataList()->Count(), 3);
  // Checking a box selects its row.
  Tree()->SetCheckState(Tree()->RootNode(1), csCheckedNormal);
  EXPECT_TRUE(Tree()->Selected(Tree()->RootNode(1)));
  // Rows 0, 2 and 4 were checked by the clicks and row 1 by the step before, so this is the last
  // of the five and the select-all box turns on by itself.
  Tree()->SetCheckState(Tree()->RootNode(3), csCheckedNormal);
  EXPECT_TRUE(viewer->Frame()->chkSelectAll->Checked());
  // Ctrl+A checks every row.
  TFormDriver::ClickAt(Tree(), CellPoint(0, 1));
  // The plain click cuts the selection down to one row, and the checks of the other four go with
  // it.
  EXPECT_EQ(CheckedCount(), 1u);
  // The key press names no control, so the tree needs the focus to receive it.
  Tree()->SetFocus();
  TFormDriver::KeyDown('A', ssCtrl);
  EXPECT_EQ(CheckedCount(), 5u);
}

TEST_F(GridViewerTest, ShowSelectAllNeedsCheckSupport) {
  MakeViewer(3);
  // Without check support the setter has no effect: the option still reads false and the box stays
  // hidden.
  viewer->FuncOptions()->SetShowSelectAll(true);
  EXPECT_FALSE(viewer->FuncOptions()->ShowSelectAll());
  EXPECT_FALSE(viewer->Frame()->chkSelectAll->Visible());
}

TEST_F(GridViewerTest, OnlyALeadingRunOfFixedColumnsIsFixed) {
  MakeViewer(3);
  viewer->Columns()->GetColumn(0)->SetFixed(false);
  viewer->Columns()->GetColumn(1)->SetFixed(true);
  viewer->InitColumns();
  // Column 1 asks to be fixed, but column 0 before it does not, so the run of fixed columns ends
  // before it starts. Once column 0 is fixed too, both are.
  EXPECT_FALSE(Tree()->Header()->Columns()->IsFixed(1));
  viewer->Columns()->GetColumn(0)->SetFixed(true);
  viewer->InitColumns();
  EXPECT_TRUE(Tree()->Header()->Columns()->IsFixed(0));
  EXPECT_TRUE(Tree()->Header()->Columns()->IsFixed(1));
}

TEST_F(GridViewerTest, HidingEveryColumnLeavesNoRowsAndNoHeader) {
  MakeViewer(3);
  // Hiding a column shows in the tree only after InitColumns has run again.
  for (int i = 0; i < viewer->Columns()->Count(); ++i) viewer->Columns()->GetColumn(i)->SetVisible(false);
  viewer->InitColumns();
  EXPECT_EQ(Tree()->RootNodeCount(), 0u);
  EXPECT_FALSE(Tree()->Header()->Visible());
  EXPECT_EQ(viewer->FooterTree()->RootNodeCount(), 0u);
}

TEST_F(GridViewerTest, AutoSizeByAnUnknownFieldChangesNothing) {
  MakeViewer(3);
  viewer->SetAutoSizeColumn(QStringLiteral("NoSuch"));
  EXPECT_FALSE(Tree()->Header()->Options() & hoAutoResize);
  // The field name is matched without regard to case: "xm" finds column 0, whose field is "XM".
  viewer->SetAutoSizeColumn(QStringLiteral("xm"));
  EXPECT_EQ(Tree()->Header()->AutoSizeIndex(), 0);
}

TEST_F(GridViewerTest, BeginUpdateEmptiesAFilledGridAtOnce) {
  MakeViewer(10);
  viewer->BeginUpdate();
  // The rows are gone before the bracket is closed. The data list itself is kept, so ShowData
  // brings back all ten without refilling it.
  EXPECT_EQ(Tree()->RootNodeCount(), 0u);
  viewer->ShowData();
  viewer->EndUpdate();
  EXPECT_EQ(Tree()->RootNodeCount(), 10u);
}

TEST_F(GridViewerTest, AClickOnAnEditableCellOpensTheReadOnlyDefaultEditor) {
  MakeViewer(5);
  int doubleClicks = 0;
  viewer->Events()->SetOnNodeDblClick([&](TObject*, int) { ++doubleClicks; });
  // Both switches are needed: the viewer's own and the column's. Column 1 is left without its
  // switch for the last check.
  viewer->SetEditable(true);
  viewer->Columns()->GetColumn(0)->SetEditable(true);
  TFormDriver::ClickAt(Tree(), CellPoint(1, 0));
  // The editor may open only some time after the click, so the test waits for it instead of
  // checking at once.
  ASSERT_TRUE(TFormDriver::WaitFor([&] { return Tree()->IsEditing(); }));
  auto* link = dynamic_cast<f_VstGridView::TPropertyEditLink*>(Tree()->EditLink());
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Editor()->GetText(), QStringLiteral("张三2"));
  // The default editor shows the text but takes no typing, so neither it nor the row object
  // changes.
  TFormDriver::TypeText(QStringLiteral("李四"));
  EXPECT_EQ(link->Editor()->GetText(), QStringLiteral("张三2"));
  // The editor covers the cell, so a double click on it has to be passed on to the viewer's own
  // event.
  TFormDriver::DoubleClick(link->Editor(), {5, 5});
  EXPECT_EQ(doubleClicks, 1);
  TFormDriver::KeyDown(VK_RETURN);
  EXPECT_FALSE(Tree()->IsEditing());
  EXPECT_EQ(rows[1]->FXM, QStringLiteral("张三2"));
  // A column that is not editable opens nothing.
  TFormDriver::ClickAt(Tree(), CellPoint(2, 1));
  // Pending messages are handled first, so that an editor opening late would be noticed.
  TFormDriver::ProcessMessages();
  EXPECT_FALSE(Tree()->IsEditing());
}

TEST_F(GridViewerTest, FootersSumCountAndFallBackOnEmptyLists) {
  MakeViewer(2);
  TVSTColumn* name = viewer->Columns()->GetColumn(0);
  viewer->RefreshView();
  // The name column has no summary kind and shows the placeholder. The two amounts are 100.5 and
  // 201, which sum to 301.50, and the count in column 3 is 2.
  EXPECT_EQ(Footer(0), QStringLiteral("--"));
  EXPECT_EQ(Footer(1), QStringLiteral("¥301.50"));
  EXPECT_EQ(Footer(3), QStringLiteral("2"));
  // The minimum starts from the first value, not from 0.
  TVSTColumn* amount = viewer->Columns()->GetColumn(1);
  amount->FooterColumn()->SetSummaryKind(skMin);
  // A changed summary kind is worked out again by RefreshView. A minimum starting from 0 would
  // show 0 here instead of 100.50.
  viewer->RefreshView();
  EXPECT_EQ(Footer(1), QStringLiteral("MIN=¥100.50"));
  (void)name;

  rows.clear();
  amount->FooterColumn()->SetSummaryKind(skSum);
  viewer->Columns()->GetColumn(2)->FooterColumn()->SetSummaryKind(skAverage);
  viewer->Columns()->GetColumn(0)->FooterColumn()->SetSummaryKind(skMax);
  Load();
  // Over no rows a sum is 0.00 without the currency sign and a count is 0, while an average and a
  // maximum have no value and show the placeholder.
  EXPECT_EQ(Footer(1), QStringLiteral("0.00"));
  EXPECT_EQ(Footer(3), QStringLiteral("0"));
  EXPECT_EQ(Footer(2), QStringLiteral("--"));
  EXPECT_EQ(Footer(0), QStringLiteral("--"));
  EXPECT_FALSE(viewer->Frame()->chkSelectAll->Checked());
}

TEST_F(GridViewerTest, TheFooterComesBackAtItsFirstHeight) {
  MakeViewer(2);
  const int height = viewer->FooterTree()->Height();
  viewer->FuncOptions()->SetShowFooter(false);
  // The hidden footer is shrunk to height 0, so its earlier height has to be remembered for when
  // it is shown again.
  EXPECT_EQ(viewer->FooterTree()->Height(), 0);
  viewer->FuncOptions()->SetShowFooter(true);
  EXPECT_EQ(viewer->FooterTree()->Height(), height);
}

TEST_F(GridViewerTest, ABookmarkOfRebuiltRowsDoesNothing) {
  MakeViewer(5);
  TFormDriver::ClickAt(Tree(), CellPoint(3, 1));
  EXPECT_EQ(viewer->SaveBookmark(), QStringLiteral("Bookmark"));
  TFormDriver::ClickAt(Tree(), CellPoint(1, 1));
  viewer->GotoBookmark();
  EXPECT_EQ(viewer->GetFocusedData(), rows[3].get());
  // The same row objects are loaded again but under new nodes. The bookmark belongs to the old
  // ones, so going to it selects nothing, neither row 3 nor another.
  Load();
  viewer->GotoBookmark();
  EXPECT_EQ(Tree()->SelectedCount(), 0u);
}

TEST_F(GridViewerTest, TheIteratorWalksTheRows) {
  MakeViewer(3);
  TVSTIteator* it = viewer->Iteator();
  EXPECT_TRUE(it->Next());  // no focus yet: the first row
  EXPECT_EQ(it->GetFocusedData(), rows[0].get());
  EXPECT_TRUE(it->Next());
  // At the last row Next answers false and stays there: the focus is still on row 2, a further
  // call changes nothing, and Prior then leads to row 1.
  EXPECT_FALSE(it->Next());
  EXPECT_EQ(it->GetFocusedData(), rows[2].get());
  EXPECT_FALSE(it->Next());
  EXPECT_TRUE(it->Prior());
  EXPECT_EQ(it->GetFocusedData(), rows[1].get());
}

// Twenty rows with a summed footer in each style, editable and not, with a
// focused and a selected row.
TEST_F(GridViewerTest, StylesSheet) {
  TContactSheet sheet(QStringLiteral("Grid"), QStringLiteral("VSTGridViewer"),
                      {QStringLiteral("只读"), QStringLiteral("可编辑")});
  for (int style = 1; style <= 4; ++style) {
    form->SetBounds(10, 10, 560, 330);
    // MakeRows appends to the rows, so without this the second style would show 40 of them.
    rows.clear();
    viewer.reset();
    MakeViewer(20);
    viewer->Columns()->GetColumn(0)->SetEditable(true);
    viewer->SetGridStyle(style);
    viewer->InitColumns();
    Load();
    TFormDriver::ClickAt(Tree(), CellPoint(1, 1));
    TFormDriver::ClickAt(Tree(), CellPoint(3, 1), mbLeft, ssCtrl);
    sheet.AddRow(QStringLiteral("风格%1").arg(style), viewer->Frame(), [&](int state, bool leave) {
      // State 0 draws the style read-only and state 1 editable. On leaving a state the viewer is
      // set back to read-only.
      viewer->SetEditable(state == 1 && !leave);
      Tree()->Invalidate();
    });
  }
  sheet.Save();
}
