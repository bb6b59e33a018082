// The fill view of a resident income kind: loading, pages, page size, the
// footer and totals, sorting, search, the declared month and closing.

#include "ResidentViewFixture.h"

#include "Views/Resident/YKYJViewKinds.h"
#include "Views/Resident/f_YKYJViewManager.h"
#include "Views/Resident/f_YKYJView_ReportFill.h"

#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/f_VandleImageButton.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SysConfigIntf.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <QSet>

using namespace Wendle;

namespace {

// Puts persons and income items straight into the tables, opens the kind's fill view on them and
// reads back what its grid shows. Rows and settings have to be in place before Open, because the
// view loads while Open waits. The static helpers work on an opened view and keep no state of
// their own.
class FillListTest : public ResidentViewTest {
 protected:
  // count persons "1".."count" (GH as NSRID) with a wage item each of the kind's table.
  void AddRows(int count, const QString& table = QStringLiteral("Kel_YKYJ_GZXJB"),
               const QString& sdxm = QStringLiteral("0101"), int type = 10) {
    // Both statements are built as one value list per row and sent as a single INSERT each. The
    // count must be at least 1, since with 0 the SQL would end at VALUES.
    QStringList persons, items;
    for (int i = 1; i <= count; ++i) {
      // arg() replaces every occurrence of the lowest marker, so one arg(i) fills all the %1
      // places. For i = 7 the person has NSRID and GH '7', the name 人员7 and the number ID7; the
      // type then goes into %2.
      persons << QStringLiteral("(12, '%1', '%1', '人员%1', '201', 'ID%1', %2, '2020-01-01', 0)").arg(i).arg(type);
      // The income is 1000 + i, so it differs for every person and rises with the employee number.
      // For n rows the sum is n × 1000 + n(n + 1)/2, which the expected totals rely on.
      items << QStringLiteral("(12, '%1', '202403', '%2', %3, 1)").arg(i).arg(sdxm).arg(1000 + i);
    }
    Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT) VALUES ") +
         persons.join(QLatin1Char(',')));
    Exec(QStringLiteral("INSERT INTO %1 (KJYWRID, NSRID, SDYF, SDXM, SRE, GXBZ) VALUES ").arg(table) +
         items.join(QLatin1Char(',')));
    // The persons went in by SQL, past the manager, so it is reset before a view asks it for them.
    TaxNsrManager()->Reset();
  }
  // The kind's fill view, shown and loaded.
  TFrm_YKYJView_ReportFill* Open(const QString& params) {
    // The view centre hands back only a window handle; the object is then looked up by its
    // component name. An earlier view must therefore be gone before the next Open, or the lookup
    // could return the old one.
    const intptr_t handle = YKYJViewCenter(0, QStringLiteral("06-02-01-00"), params);
    EXPECT_GT(handle, 0);
    auto* view = dynamic_cast<TFrm_YKYJView_ReportFill*>(
        UIApplication().Owner()->FindComponent(QStringLiteral("Frm_YKYJView_ReportFill")));
    // The fatal ASSERT macros need a function returning void, so a missing view is returned as
    // null and the calling test asserts on it.
    if (!view) return nullptr;
    view->SetBounds(0, 0, 1240, 700);
    TFormDriver::Show(view);
    // Loading starts from tmrLoad. It counts as finished only when the timer is off and the form
    // is enabled again, so both are awaited before a test reads labels or rows.
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return !view->tmrLoad->Enabled() && view->Enabled(); }));
    TFormDriver::ProcessMessages();
    return view;
  }
  TFrm_YKYJView_ReportFill* OpenWages() { return Open(QStringLiteral("SDXM=0101;")); }
  // The texts are in column order, one per summary value, so a test picks one with ColumnOf. A
  // field without a column gives -1, for which value() returns an empty text.
  static QStringList Footer(TFrm_YKYJView_ReportFill* view) {
    QStringList texts;
    for (const Variant& value : view->Grid()->SummaryValues()) texts << value.AsString();
    return texts;
  }
  // Finds the column by its bound field, not its caption, and returns -1 when no column has that
  // field.
  static int ColumnOf(TFrm_YKYJView_ReportFill* view, const QString& field) {
    TVSTColumns* columns = view->Grid()->Columns();
    for (int i = 0; i < columns->Count(); ++i)
      if (columns->GetColumn(i)->FieldName() == field) return i;
    return -1;
  }
  // Steps from the first node to the row in the tree's present order, so it sees the effect of
  // sorting and paging. Rows count from 0; past the last one the result is an empty text, which
  // fails a comparison instead of crashing.
  static QString Cell(TFrm_YKYJView_ReportFill* view, int row, const QString& field) {
    TVirtualStringTree* tree = view->Grid()->MainTree();
    TVirtualNode* node = tree->GetFirst();
    for (int i = 0; node && i < row; ++i) node = tree->GetNext(node);
    return node ? tree->Text(node, ColumnOf(view, field)) : QString();
  }
  // Calls the tree's header handler directly, so the column need not be scrolled into view.
  // Repeated calls for one field switch between ascending and descending.
  static void ClickHeader(TFrm_YKYJView_ReportFill* view, const QString& field) {
    TVirtualStringTree* tree = view->Grid()->MainTree();
    tree->OnHeaderClick(tree->Header(), ColumnOf(view, field), mbLeft, {}, 0, 0);
  }
  // Setting the text alone does not apply a new size; DoSetNewPageSize does that at once, without
  // focus or a key press.
  static void TypePageSize(TFrm_YKYJView_ReportFill* view, const QString& text) {
    view->edtPageSize->SetText(text);
    view->DoSetNewPageSize();
  }
};

// Counts the rows the grid asks the value object for.
class TCountingValues final : public TInterfaced<TInterfacedObject, IPropValueObject> {
 public:
  explicit TCountingValues(IntfPtr<IPropValueObject> inner) : FInner(std::move(inner)) {}
  Variant GetPropValue(TObject* obj, const QString& propName) override {
    // The grid asks once per cell, but the set keeps an object once, so its size is the number of
    // distinct rows read.
    Rows.insert(obj);
    return FInner->GetPropValue(obj, propName);
  }
  void SetPropValue(TObject* obj, const QString& propName, const Variant& value) override {
    FInner->SetPropValue(obj, propName, value);
  }
  // The pointers serve only as identities and are not dereferenced here.
  QSet<TObject*> Rows;

 private:
  IntfPtr<IPropValueObject> FInner;
};

}  // namespace

// 2,500 items: three pages of 1,000, the footer of the page and the month's totals.
TEST_F(FillListTest, TheItemsOfTheMonthArePagedAndSummed) {
  AddRows(2500);
  TFrm_YKYJView_ReportFill* view = OpenWages();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Caption(), QStringLiteral("正常工资薪金所得"));
  EXPECT_EQ(view->lblSDYF->Caption(), QStringLiteral("2024年03月"));
  EXPECT_EQ(view->lblPage->Caption(), QStringLiteral("1/3"));
  EXPECT_EQ(view->lblCount->Caption(), QStringLiteral("共2500条记录"));
  EXPECT_FALSE(view->btnPagePrior->Enabled());
  EXPECT_TRUE(view->btnPageNext->Enabled());
  EXPECT_EQ(view->Grid()->DataList()->Count(), 1000);
  EXPECT_EQ(view->lblRS->Caption(), QStringLiteral("申报总人数：2500 人"));
  // 2500 × 1000 + 2500 × 2501 / 2 = 5,626,250, the whole month and not the page. The label has no
  // thousands separators, unlike the footer.
  EXPECT_EQ(view->lblSRE->Caption(), QStringLiteral("收入总额：%1.00 元").arg(2500 * 1000 + 2500 * 2501 / 2));
  EXPECT_FALSE(view->lblLJSRE->Visible());
  const QStringList footer = Footer(view);
  EXPECT_EQ(footer.value(ColumnOf(view, QStringLiteral("GH"))), QStringLiteral("合计"));
  EXPECT_EQ(footer.value(ColumnOf(view, QStringLiteral("XM"))), QStringLiteral("记录数：1000"));
  // The first page holds the first thousand rows: 1,000 × 1,000 + 1 + … + 1,000.
  EXPECT_EQ(footer.value(ColumnOf(view, QStringLiteral("SRE"))), QStringLiteral("1,500,500.00"));
  EXPECT_TRUE(TFrm_YKYJView_ReportFill::Control(view->btnZXFJKCYT)->Visible())
      << "the wage kind prefills special deductions";
  TFormDriver::SavePng(view, QStringLiteral("resident-fill-list.png"));

  TFormDriver::Click(view->btnPageNext);
  EXPECT_EQ(view->lblPage->Caption(), QStringLiteral("2/3"));
  EXPECT_TRUE(view->btnPagePrior->Enabled());
  TFormDriver::Click(view->btnPageNext);
  EXPECT_EQ(view->lblPage->Caption(), QStringLiteral("3/3"));
  EXPECT_FALSE(view->btnPageNext->Enabled());
  // The last page holds the rest: 2500 − 2 × 1000 = 500.
  EXPECT_EQ(view->Grid()->DataList()->Count(), 500);
}

// Above 10,000 the edit refuses as it is typed; below 1 means 1,000; what is
// no number is not stored.
TEST_F(FillListTest, ThePageSizeIsCappedAndStored) {
  AddRows(30);
  TFrm_YKYJView_ReportFill* view = OpenWages();
  ASSERT_TRUE(view);
  // Reading the messages also empties them, so the next check sees only what the edit itself
  // causes.
  Shown();
  // No Enter and no DoSetNewPageSize here: the change of the text is enough to bring the message
  // and put 10000 back.
  view->edtPageSize->SetText(QStringLiteral("20000"));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("每页最多显示10000条！")});
  EXPECT_EQ(view->edtPageSize->GetText(), QStringLiteral("10000"));
  TypePageSize(view, QStringLiteral("20"));
  // 30 rows at 20 a page make two pages, the second with ten.
  EXPECT_EQ(view->lblPage->Caption(), QStringLiteral("1/2"));
  EXPECT_EQ(GetSysConfig()->GetPageSize(), 20);
  TypePageSize(view, QStringLiteral("abc"));
  // The edit returns to the size in force, and the stored 20 stays as it was.
  EXPECT_EQ(view->edtPageSize->GetText(), QStringLiteral("20"));
  EXPECT_EQ(GetSysConfig()->GetPageSize(), 20);
  view->edtPageSize->SetText(QStringLiteral("0"));
  // This time the size is applied as a user would do it: the click puts the focus in the edit,
  // which the Enter key needs to reach it.
  TFormDriver::Click(view->edtPageSize);
  TFormDriver::KeyDown(VK_RETURN);
  TFormDriver::ProcessMessages();
  EXPECT_EQ(view->edtPageSize->GetText(), QStringLiteral("1000"));
  EXPECT_EQ(GetSysConfig()->GetPageSize(), 1000);
  EXPECT_EQ(view->lblPage->Caption(), QStringLiteral("1/1"));
}

// A header click sorts every row from page 1 and the page alone past it;
// employee numbers sort by value; the sort comes back when the view opens again.
TEST_F(FillListTest, AHeaderClickSortsTheRowsAndIsKept) {
  AddRows(30);
  TFrm_YKYJView_ReportFill* view = OpenWages();
  ASSERT_TRUE(view);
  // Ten a page gives three pages for 30 rows, so page 2 has a neighbour on either side.
  TypePageSize(view, QStringLiteral("10"));
  TFormDriver::Click(view->btnPageNext);
  const QString firstOfPage2 = Cell(view, 0, QStringLiteral("GH"));
  ClickHeader(view, QStringLiteral("GH"));  // ascending: the page as it is
  ClickHeader(view, QStringLiteral("GH"));  // descending: the page's own rows, reversed
  EXPECT_EQ(view->lblPage->Caption(), QStringLiteral("2/3"));
  QSet<QString> page2;
  for (int i = 0; i < 10; ++i) page2 << Cell(view, i, QStringLiteral("GH"));
  EXPECT_TRUE(page2.contains(firstOfPage2));
  // The page has rows 0 to 9, so reversing it moves its former first row to index 9.
  EXPECT_EQ(Cell(view, 9, QStringLiteral("GH")), firstOfPage2);

  TFormDriver::Click(view->btnPagePrior);
  ClickHeader(view, QStringLiteral("SRE"));
  // The first click on SRE sorts ascending, the second descending. The highest income is 1000 +
  // 30, which belongs to employee 30.
  ClickHeader(view, QStringLiteral("SRE"));
  EXPECT_EQ(Cell(view, 0, QStringLiteral("GH")), QStringLiteral("30")) << "all rows sorted from page 1";
  ClickHeader(view, QStringLiteral("GH"));
  EXPECT_EQ(Cell(view, 0, QStringLiteral("GH")), QStringLiteral("1"));
  // Compared as texts, "10" would come directly after "1"; by value, 2 does.
  EXPECT_EQ(Cell(view, 1, QStringLiteral("GH")), QStringLiteral("2")) << "2 before 10";
  ClickHeader(view, QStringLiteral("GH"));
  EXPECT_EQ(Cell(view, 0, QStringLiteral("GH")), QStringLiteral("30"));
  // The list is left sorted by GH descending, and the view is freed first so that the next one has
  // to take the sort from what was stored.
  FreeObject(view);

  view = OpenWages();
  ASSERT_TRUE(view);
  EXPECT_EQ(Cell(view, 0, QStringLiteral("GH")), QStringLiteral("30")) << "the saved sort returns";
}

// The search texts reach the manager's condition as texts: an underscore is no wildcard.
TEST_F(FillListTest, TheSearchFindsWhatIsTyped) {
  // The names differ only in the middle character. Were the underscore taken as a LIKE wildcard,
  // "a_b" would match "axb" too and the count would stay at 2.
  AddPerson(QStringLiteral("A1"), QStringLiteral("a_b"));
  AddPerson(QStringLiteral("A2"), QStringLiteral("axb"));
  AddItems(Kel_YKYJ_CategoryManager()->GetGZXJManager().get(),
           {{QStringLiteral("A1"), QStringLiteral("100")}, {QStringLiteral("A2"), QStringLiteral("200")}});
  TFrm_YKYJView_ReportFill* view = OpenWages();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->lblCount->Caption(), QStringLiteral("共2条记录"));
  TFormDriver::Click(TFrm_YKYJView_ReportFill::Control(view->btnSearchToggle));
  EXPECT_TRUE(view->pnlSearch->Visible());
  EXPECT_EQ(TFrm_YKYJView_ReportFill::Control(view->btnSearchToggle)->Caption(), QStringLiteral("收折查询条件"));
  // 200 with the search panel open and 90 once it is folded: the panel accounts for the 110.
  EXPECT_EQ(view->pnlOperate->Height(), 110 + 40 + 50);
  // The blanks around the text must be trimmed before the query, or no name would match.
  view->edtXM->SetText(QStringLiteral(" a_b "));
  TFormDriver::Click(TFrm_YKYJView_ReportFill::Control(view->btnQuery));
  EXPECT_EQ(view->lblCount->Caption(), QStringLiteral("共1条记录"));
  EXPECT_EQ(Cell(view, 0, QStringLiteral("XM")), QStringLiteral("a_b"));
  TFormDriver::Click(TFrm_YKYJView_ReportFill::Control(view->btnReset));
  EXPECT_EQ(view->edtXM->GetText(), QString());
  TFormDriver::Click(TFrm_YKYJView_ReportFill::Control(view->btnSearchToggle));
  EXPECT_FALSE(view->pnlSearch->Visible());
  EXPECT_EQ(view->pnlOperate->Height(), 40 + 50);
}

// The wage kind hides the label for the year's income and shows the special deduction button; this
// kind has to do the reverse.
TEST_F(FillListTest, TheEquityKindShowsTheYearsIncomeBeforeTheMonth) {
  const QString equity = YKYJKindItemCode(vkGQJL);
  // The table and the item code must belong to the same kind, the one Open is given below, or the
  // view would not list these rows.
  AddRows(3, QStringLiteral("Kel_YKYJ_QTSDB"), equity);
  // AddRows leaves LJSRE unset. Without a WHERE all three rows get 500, hence 3 × 500 = 1500.00 in
  // the label.
  Exec(QStringLiteral("UPDATE Kel_YKYJ_QTSDB SET LJSRE = 500"));
  TFrm_YKYJView_ReportFill* view = Open(QStringLiteral("SDXM=%1;").arg(equity));
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->lblLJSRE->Visible());
  EXPECT_EQ(view->lblLJSRE->Caption(), QStringLiteral("本年累计收入总额（不含本月）：1500.00 元"));
  EXPECT_TRUE(view->lblSRE->Caption().startsWith(QStringLiteral("本月收入总额：")));
  EXPECT_FALSE(TFrm_YKYJView_ReportFill::Control(view->btnZXFJKCYT)->Visible());
}

// A view of no kind says so and goes; a close asked for during the load waits for it.
TEST_F(FillListTest, AViewWithoutItsKindAndACloseDuringTheLoadClose) {
  Shown();
  // The view centre returns a valid handle even for an unknown kind; the problem is reported by
  // the view, which then closes itself.
  const intptr_t handle = YKYJViewCenter(0, QStringLiteral("06-02-01-00"), QStringLiteral("SDXM=9999;"));
  ASSERT_GT(handle, 0);
  auto* empty =
      dynamic_cast<TCustomForm*>(UIApplication().Owner()->FindComponent(QStringLiteral("Frm_YKYJView_ReportFill")));
  ASSERT_TRUE(empty);
  TFormDriver::Show(empty);
  // From here on only the handle is asked, since the form object may go together with its window.
  TFormDriver::WaitFor([&] { return !IsWindow(static_cast<HWND>(handle)); });
  EXPECT_FALSE(IsWindow(static_cast<HWND>(handle)));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("所得项目基础数据有问题：所得项目为空，请联系服务商！")});

  AddRows(5);
  // Open is not used, because it would wait for the load to end, while the close has to arrive
  // during it.
  const intptr_t second = YKYJViewCenter(0, QStringLiteral("06-02-01-00"), QStringLiteral("SDXM=0101;"));
  ASSERT_GT(second, 0);
  // The close is waiting when the load lets the messages run.
  PostMessage(static_cast<HWND>(second), WM_CLOSE, 0, 0);
  auto* view = dynamic_cast<TFrm_YKYJView_ReportFill*>(
      UIApplication().Owner()->FindComponent(QStringLiteral("Frm_YKYJView_ReportFill")));
  ASSERT_TRUE(view);
  // Running the timer's handler directly starts the load at a known moment, with WM_CLOSE already
  // in the queue. The messages processed afterwards let the postponed close finish.
  view->tmrLoad->OnTimer(view->tmrLoad);
  TFormDriver::ProcessMessages();
  EXPECT_FALSE(IsWindow(static_cast<HWND>(second)));
}

// A declared month: locked once, export still possible; reopened after the
// record is back at 0, the kind's columns are editable again.
TEST_F(FillListTest, ADeclaredMonthIsReadOnly) {
  AddRows(3);
  // The flags are set before the view opens, since it checks the month while loading.
  SetDeclareFlags(2, 3);
  Shown();
  TFrm_YKYJView_ReportFill* view = OpenWages();
  ASSERT_TRUE(view);
  // Comparing with a list of one text also proves that the message came only once.
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("您本月[2024年03月]数据已经申报，不能修改明细数据！")});
  EXPECT_FALSE(TFrm_YKYJView_ReportFill::Control(view->btnAdd)->Enabled());
  for (const char* key : {"M_ImportFile", "M_Modify", "M_Del", "M_EditCol", "M_MonthDelete", "M_SYJKBX"}) {
    SCOPED_TRACE(key);
    // The entry is dereferenced on the next line, so a missing key has to end the test here; the
    // trace names the key.
    ASSERT_TRUE(view->PopEntry(QString::fromLatin1(key)));
    EXPECT_FALSE(view->PopEntry(QString::fromLatin1(key))->Enabled);
  }
  EXPECT_TRUE(view->PopEntry(QStringLiteral("M_ExportAll"))->Enabled);
  EXPECT_TRUE(view->PopEntry(QStringLiteral("M_ExportCurPage"))->Enabled);
  EXPECT_TRUE(view->popExport->Enabled());
  EXPECT_FALSE(view->Grid()->Editable());
  TFormDriver::SavePng(view, QStringLiteral("resident-fill-list-declared.png"));
  FreeObject(view);

  // With the flags back at 0 a new view is opened; it must show no message and allow editing
  // again.
  SetDeclareFlags(0, 0);
  view = OpenWages();
  ASSERT_TRUE(view);
  EXPECT_EQ(Shown(), QStringList());
  EXPECT_TRUE(view->Grid()->Editable());
  EXPECT_TRUE(TFrm_YKYJView_ReportFill::Control(view->btnAdd)->Enabled());
  bool editable = false;
  const IntfPtr<IColumnInfos> columns = view->Manager()->GetColumnInfos();
  for (int i = 0; i < columns->GetCount(); ++i) {
    IntfPtr<IColumnInfo> info;
    columns->GetItem(i, info);
    // One editable column is enough. Had the locked view cleared the flags in the kind's own
    // column descriptions, the new view would find none.
    editable = editable || info->GetFlag(TColumnFlag::Editable);
  }
  EXPECT_TRUE(editable) << "the kind's descriptions were never locked";
}

// 20,000 rows on one page: only the rows on screen are read.
TEST_F(FillListTest, OnlyTheRowsOnScreenAreRead) {
  AddRows(20000);
  Exec(QStringLiteral("DELETE FROM Kel_YKYJ_GZXJB WHERE 0"));
  // The size is written into the configuration because the edit would refuse anything above
  // 10,000.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), QStringLiteral("20000"));
  ASSERT_EQ(Kel_YKYJ_CategoryManager()->Init(), 0);
  TFrm_YKYJView_ReportFill* view = OpenWages();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Grid()->DataList()->Count(), 20000);
  // The counter wraps the grid's own value object and is put in only after the load, so it sees
  // nothing but the repaint that follows.
  const IntfPtr<TCountingValues> counting(
      new TCountingValues(IntfPtr<IPropValueObject>(view->Grid()->PropValueObject())));
  view->Grid()->SetPropValueObject(counting);
  view->Grid()->MainTree()->Invalidate();
  // Grabbing the form makes it paint; without that no value would be requested and the count would
  // stay at 0.
  TFormDriver::Grab(view);
  // The lower bound shows that the counter was reached at all, the upper one that the grid did not
  // walk through its 20,000 rows.
  EXPECT_GT(counting->Rows.size(), 0);
  EXPECT_LT(counting->Rows.size(), 100);
}
