// The income kinds' list views compiled into the test: every kind's list and
// dialog, an empty month, deleting, the page size, a declared month, the
// search, in-cell editing and the error list's texts.

#include "KindListFixture.h"

#include "Views/NonResident/FJMViewCenter.h"
#include "Views/NonResident/f_FrmFJMViewErrorTaxItemList.h"
#include "Views/NonResident/f_PropertyEditLink.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareIntf.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Platform/UI/Classes.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QSet>

namespace {

// One row of the table: Code opens the list, Head is the text expected in lblBBInfo, and Dialog is
// the class name of the form that CreateEditForm returns.
struct TKindCase {
  const char* Code;
  const char* Head;
  const char* Dialog;
};
// clang-format off
const TKindCase kKinds[] = {
    {"09-02-01-00", "非居民正常工资薪金所得", "TfrmEditWJRZCGZXJ"},
    {"09-02-02-00", "外籍人员数月奖金", "TfrmFJMEditWJRYSYJJ"},
    {"09-02-03-00", "解除劳动合同一次性补偿金", "TfrmEditJCLDHTYCXBC"},
    {"09-02-04-00", "非居民个人股权激励收入", "TfrmEditGPQQXQSR"},
    {"09-02-05-00", "非居民劳务报酬所得", "TfrmEditLWBC"},
    {"09-02-06-00", "非居民稿酬所得", "TfrmEditGCSD"},
    {"09-02-07-00", "非居民特许权使用费所得", "TfrmEditTXQSYFSD"},
    {"09-02-08-00", "非居民利息股息红利所得", "TfrmEditLGH"},
    {"09-02-09-00", "非居民其他财产租赁所得", "TfrmEditQTCCZL"},
    {"09-02-10-00", "非居民财产拍卖所得及回流文物拍卖所得", "TfrmEditPMSD"},
    {"09-02-11-00", "非居民股权转让所得", "TfrmEditGQZR"},
    {"09-02-12-00", "非居民其他财产转让所得", "TfrmEditCCZR"},
    {"09-02-13-00", "非居民偶然所得", "TfrmEditORSD"},
    {"09-02-17-00", "非居民全年一次性奖金收入", "TfrmFJMEditQNJ"},
};
// clang-format on

}  // namespace

// Each code opens its kind's list with its head text, and "添加" makes the
// kind's own dialog. An empty month has nothing to change, delete or export.
TEST_F(KindLists, EveryKindOpensItsListAndItsDialog) {
  for (const TKindCase& c : kKinds) {
    // Names the code in a failure, since all kinds run through the same checks.
    SCOPED_TRACE(c.Code);
    TfrmFJMListKind* list = Open(c.Code);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lblBBInfo->Caption(), QString::fromUtf8(c.Head));
    EXPECT_EQ(list->lblPageRecCount->Caption(), QStringLiteral("共0条记录"));
    EXPECT_EQ(list->lblSRZE->Caption(), QStringLiteral("0.00"));
    for (const char* key : {"M_Modify", "M_Del", "M_EditCol", "M_MonthDelete", "M_ExportCurPage", "M_ExportAll"})
      EXPECT_FALSE(list->PopEntry(QLatin1String(key))->Enabled) << key;
    // Choosing columns needs no rows, so this entry stays enabled in an empty month.
    EXPECT_TRUE(list->PopEntry(QStringLiteral("M_DefCol"))->Enabled);
    // The dialog is created but not shown; the test owns it and frees it before the list it came
    // from.
    TfrmFJMEditBase* dialog = list->CreateEditForm();
    EXPECT_EQ(dialog->ClassName(), QLatin1String(c.Dialog));
    FreeObject(dialog);
    // Compares pointers, not texts: c refers into kKinds, so this holds for the first kind only
    // and one picture is saved.
    if (c.Code == kKinds[0].Code) TFormDriver::SavePng(list, QStringLiteral("nonresident-list-empty.png"));
    // Each list is freed before the next opens, so they do not pile up under the application's
    // owner, where Open searches.
    FreeObject(list);
  }
}

TEST_F(KindLists, DeletingAsksByNameOrByCount) {
  AddWageRows();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->lblPageRecCount->Caption(), QStringLiteral("共5条记录"));
  // Empties the collected messages, so that each comparison below sees only what its own DoDelete
  // brought up.
  Shown();
  list->DoDelete();
  // With no row checked there is a notice and no question.
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||请选择要删除的信息！")});
  CheckRows(list, 1);
  list->DoDelete();
  // A single checked row is asked about by name. No yes has been prepared here, and the row stays:
  // the counts below only work out if all five are still there.
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("Confirm||确认要删除[测试一]这条信息？")});
  // Checks the first three rows; the first was checked already, so the question counts 3 and not
  // 4.
  CheckRows(list, 3);
  Answer(QStringLiteral("1"));
  list->DoDelete();
  // Only the first message is compared, as others may follow the deletion; value(0) gives an empty
  // text if there was none.
  EXPECT_EQ(Shown().value(0), QStringLiteral("Confirm||确认要删除这[3]条信息？"));
  // Five rows less three leaves two, in the record count and in the month's sums alike.
  EXPECT_EQ(list->lblPageRecCount->Caption(), QStringLiteral("共2条记录"));
  EXPECT_EQ(list->lblRS->Caption(), QStringLiteral("2"));
  FreeObject(list);
}

// Only a whole number above 0 is a page size: anything else shows the size back.
TEST_F(KindLists, ThePageSizeTakesOnlyAWholeNumberAboveZero) {
  AddWageRows();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  // Read before the loop, so that each refused text can be shown to leave the stored setting as it
  // was.
  const QString stored = GetSysConfig()->ReadString(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), {});
  for (const char* text : {"0", "", "abc", "-3"}) {
    SCOPED_TRACE(text);
    list->edtPageNum->SetText(QLatin1String(text));
    list->ChangePageSize();
    // The box goes back to the size in force, 1000, whatever was typed.
    EXPECT_EQ(list->edtPageNum->GetText(), QStringLiteral("1000"));
    EXPECT_EQ(GetSysConfig()->ReadString(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), {}), stored);
  }
  list->edtPageNum->SetText(QStringLiteral("2"));
  list->ChangePageSize();
  // An accepted size is read back from the user's configuration.
  EXPECT_EQ(GetUserConfig()->ReadValue(QStringLiteral("SysConfig"), QStringLiteral("PageSize"), {}),
            QStringLiteral("2"));
  // Five rows at two a page make three pages, the last with one row.
  EXPECT_EQ(list->lblPageInfo->Caption(), QStringLiteral("1/3"));
  EXPECT_EQ(list->Grid->MainTree()->RootNodeCount(), 2u);
  list->btnPageNextClick(nullptr);
  EXPECT_EQ(list->lblPageInfo->Caption(), QStringLiteral("2/3"));
  FreeObject(list);
}

// A sort on the first page orders every loaded row; on a later page only the
// rows shown. The footer sums the page.
TEST_F(KindLists, SortingOnTheFirstPageOrdersAllRowsAndLaterOnlyThePage) {
  AddWageRows();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  list->edtPageNum->SetText(QStringLiteral("2"));
  list->ChangePageSize();
  TVSTColumn* income = nullptr;
  int sre = -1;
  // Both the column and its index are kept: the sort event takes the column, while cell texts and
  // footer sums go by index.
  for (int c = 0; c < list->Grid->Columns()->Count(); ++c)
    if (list->Grid->Columns()->GetColumn(c)->FieldName() == QLatin1String("SRE")) {
      income = list->Grid->Columns()->GetColumn(c);
      sre = c;
    }
  ASSERT_TRUE(income);
  // Reads the page's rows from top to bottom and strips the thousands separators, so the expected
  // texts can be plain. The footer checks keep the separators.
  const auto shown = [&] {
    QStringList texts;
    TVirtualStringTree* tree = list->Grid->MainTree();
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNextSibling(node))
      texts << tree->Text(node, sre).remove(QLatin1Char(','));
    return texts;
  };
  EXPECT_EQ(shown(), (QStringList{"10000.00", "20000.00"}));
  // The footer sums the rows of the page.
  EXPECT_EQ(list->Grid->SummaryValues().value(sre).AsString(), QStringLiteral("30,000.00"));
  // False sorts downwards. Over all five rows the pages become 50000 and 40000, then 30000 and
  // 20000, then 10000; the footer follows with 90,000.00.
  list->VSTSortEvent(income, false);
  EXPECT_EQ(shown(), (QStringList{"50000.00", "40000.00"})) << "all five rows sorted";
  EXPECT_EQ(list->Grid->SummaryValues().value(sre).AsString(), QStringLiteral("90,000.00"));
  list->btnPageNextClick(nullptr);
  EXPECT_EQ(shown(), (QStringList{"30000.00", "20000.00"}));
  // True sorts upwards, but from the second page, so only 30000 and 20000 change places.
  list->VSTSortEvent(income, true);
  EXPECT_EQ(shown(), (QStringList{"20000.00", "30000.00"})) << "only the second page";
  list->btnPageNextClick(nullptr);
  // The last page still holds 10000. Had the second sort reached all rows, 50000 would stand here.
  EXPECT_EQ(shown(), QStringList{"10000.00"});
  FreeObject(list);
}

TEST_F(KindLists, ADeclaredMonthIsReadOnly) {
  AddWageRows();
  // The month is declared before the list opens, because the notice and the disabled buttons are
  // expected from the opening itself.
  DeclareMonth(2);
  Shown();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  // Filtered, so that messages of other kinds shown while opening do not matter.
  EXPECT_EQ(Shown().filter(QStringLiteral("ShowInfo")),
            QStringList{QStringLiteral("ShowInfo||您本月[2024年01月]数据已经申报，不能修改明细数据！")});
  EXPECT_FALSE(list->btn_Add->Enabled());
  EXPECT_FALSE(list->pc_Import->Enabled());
  EXPECT_FALSE(list->PopEntry(QStringLiteral("M_Del"))->Enabled);
  IntfPtr<IVTEditLink> link;
  // In a declared month no editor is handed out and link stays null.
  list->CreateEditLink(nullptr, 1, link);
  EXPECT_FALSE(link) << "no in-cell editing";
  FreeObject(list);
  // Reopened by a correction, the month is editable again.
  DeclareMonth(0);
  list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->btn_Add->Enabled());
  // The same arguments as before now give an editor, so the refusal above came from the declared
  // month and not from the null node.
  list->CreateEditLink(nullptr, 1, link);
  EXPECT_TRUE(link);
  FreeObject(list);
}

TEST_F(KindLists, TheSearchTakesWildcardsAsTheyStand) {
  AddWageRows();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  // The register holds both "a_b" and "axb". In an SQL LIKE an unescaped underscore matches any
  // single character and would find two rows; one row shows it was taken literally.
  list->edtEdtXM->SetText(QStringLiteral("a_b"));
  list->btnSearchClick(nullptr);
  EXPECT_EQ(list->lblPageRecCount->Caption(), QStringLiteral("共1条记录"));
  FreeObject(list);
}

// A cell typed into and left with Enter is saved with its tax; the same text
// saves nothing, and a change of letter case is a change.
TEST_F(KindLists, ACellEditIsRecalculatedAndSaved) {
  AddWageRows();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  TVirtualStringTree* tree = list->Grid->MainTree();
  // SRE must be present for the test to go on, while BZ is optional and its part is skipped when
  // the column is not there.
  int sre = -1, bz = -1;
  for (int c = 0; c < tree->Header()->Columns()->Count(); ++c) {
    const QString field = list->Grid->Columns()->GetColumn(c)->FieldName();
    if (field == QLatin1String("SRE")) sre = c;
    if (field == QLatin1String("BZ")) bz = c;
  }
  ASSERT_GE(sre, 0);
  TVirtualNode* first = tree->GetFirst();
  // Types a text into a cell as a user does: open the editor, replace its text, press Enter. An
  // ASSERT in here leaves only the lambda, so the test carries on after a failed edit.
  const auto edit = [&](int column, const QString& text) {
    ASSERT_TRUE(tree->EditNode(first, column));
    TFormDriver::ProcessMessages();
    // The cell's editor must have the focus, since the key press below goes to the focused
    // control.
    auto* editor = dynamic_cast<TKelEdit*>(TFormDriver::Focused());
    ASSERT_TRUE(editor);
    editor->SetText(text);
    TFormDriver::KeyPress(VK_RETURN);
    TFormDriver::ProcessMessages();
  };
  edit(sre, QStringLiteral("40000"));
  IntfPtr<IKel_FJM_TaxItem> row;
  // Item 0 belongs to the first row, as the list has not been sorted.
  list->FTaxItemManager->GetTaxItems()->GetTaxItem(0, row);
  EXPECT_EQ(row->GetSRE().ToFixed(2), QStringLiteral("40000.00"));
  // 40000 less 5000 leaves 35000; at 25% less 2660 that makes 6090.00.
  EXPECT_EQ(row->GetYNSE().ToFixed(2), QStringLiteral("6090.00"));
  // Enter moved the editor on to the next editable cell of the row.
  EXPECT_TRUE(tree->IsEditing());
  EXPECT_NE(tree->FocusedColumn(), sre);
  // Closes the editor that Enter opened on the next cell, so that the following edit starts from a
  // closed grid.
  if (tree->IsEditing()) tree->CancelEditNode();
  // Reads the income from the database and not from the list's items, which may differ from it
  // after the update below.
  const auto storedIncome = [&] {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(
        query->OpenSQL(QStringLiteral("SELECT SRE FROM Kel_FJM_LDSDB WHERE NSRID = '%1'").arg(row->GetNSRID())));
    return query->Fields(0)->AsString();
  };
  // The same text again saves nothing: the row changed behind the list stays.
  Exec(QStringLiteral("UPDATE Kel_FJM_LDSDB SET SRE = 1 WHERE NSRID = :P0"), {row->GetNSRID()});
  edit(sre, tree->Text(first, sre));
  if (tree->IsEditing()) tree->CancelEditNode();
  EXPECT_EQ(storedIncome().toDouble(), 1.0);
  // A text the checks refuse keeps the editor open on its cell.
  edit(sre, QStringLiteral("-100"));
  EXPECT_TRUE(tree->IsEditing());
  EXPECT_EQ(tree->FocusedColumn(), sre);
  if (tree->IsEditing()) tree->CancelEditNode();
  EXPECT_EQ(storedIncome().toDouble(), 1.0);
  if (bz >= 0) {
    edit(bz, QStringLiteral("abc"));
    if (tree->IsEditing()) tree->CancelEditNode();
    // Differs from the text just saved in letter case alone, so a comparison that ignores case
    // would drop this edit.
    edit(bz, QStringLiteral("ABC"));
    list->FTaxItemManager->GetTaxItems()->GetTaxItem(0, row);
    EXPECT_EQ(row->GetBZ(), QStringLiteral("ABC"));
  }
  // With the same first argument the field name decides: four decimals for MGJSJG, two for SRE.
  EXPECT_EQ(TaxCellDecimals(3, QStringLiteral("MGJSJG")), 4);
  EXPECT_EQ(TaxCellDecimals(3, QStringLiteral("SRE")), 2);
  FreeObject(list);
}

// Rows whose person the register lacks are offered once the list has loaded;
// "清除" deletes them only after the question, and the list shows what is left.
TEST_F(KindLists, TheFirstLoadOffersRowsOfUnknownPersonsForDeletion) {
  AddWageRows();
  // The only row without a person: the fixture registers E1001 to E1005, and ZZ9 is not among
  // them.
  AddRow(QStringLiteral("Kel_FJM_LDSDB"), QStringLiteral("ZZ9"), QStringLiteral("0102"), 9000);
  ASSERT_EQ(Kel_FJM_TaxItemManagerWJRZCGZXJ()->UpdateSBCB(), 0);
  const auto stored = [&] {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(QStringLiteral("SELECT count(*) FROM Kel_FJM_LDSDB WHERE NSRID = 'ZZ9'")));
    return query->Fields(0)->AsInteger();
  };
  QString caption;
  unsigned rows = 0;
  // Starts at -1, so that a dialog which never ran can be told from a row that was deleted too
  // early.
  int keptAfterNo = -1;
  // Must be replaced before Open, because the dialog comes up during the list's first load. The
  // steps run inside the modal dialog and keep their findings for the checks after it.
  Tfrm_ErrorTaxItemList::ModalRunner() = [&](TCustomForm* form) {
    return TFormDriver::RunModal(form, [&] {
      auto* dialog = dynamic_cast<Tfrm_ErrorTaxItemList*>(form);
      caption = dialog->Caption();
      rows = dialog->Grid->MainTree()->RootNodeCount();
      // The same button is clicked twice, first answered with no and then with yes; the count
      // taken in between shows that a no deletes nothing.
      Answer(QStringLiteral("0"));
      TFormDriver::Click(dialog->btnClear);
      keptAfterNo = stored();
      Answer(QStringLiteral("1"));
      TFormDriver::Click(dialog->btnClear);
    });
  };
  TfrmFJMListKind* list = Open("09-02-01-00");
  // The runner is shared beyond this test, and the one above refers to local variables, so it is
  // put back before the ASSERT below can end the test.
  Tfrm_ErrorTaxItemList::ModalRunner() = [](TCustomForm* form) { return form->ShowModal(); };
  ASSERT_TRUE(list);
  EXPECT_EQ(caption, QStringLiteral("非居民正常工资薪金所得_纳税基础信息校验结果"));
  EXPECT_EQ(rows, 1u);
  EXPECT_EQ(keptAfterNo, 1) << "No keeps the row";
  EXPECT_EQ(stored(), 0);
  // Six rows were stored and one was cleared, so the list shows five without being opened again.
  EXPECT_EQ(list->lblPageRecCount->Caption(), QStringLiteral("共5条记录"));
  FreeObject(list);
}

// The error records of an item as one text: hints left out, a property
// without caption by its name.
TEST_F(KindLists, TheErrorListJoinsTheRecordsOfAnItem) {
  const IntfPtr<IKel_FJM_TaxItemManager> wages = Kel_FJM_TaxItemManagerWJRZCGZXJ().As<IKel_FJM_TaxItemManager>();
  // The manager is initialised before an item is asked of it.
  ASSERT_EQ(wages->Init(), 0);
  IntfPtr<IKel_FJM_TaxItem> item;
  ASSERT_EQ(wages->NewTaxItem(item, QString()), 0);
  // Four records, one of them a hint. XYZ is no known property, so it has no caption to show.
  item->SetErrorMsg(QStringLiteral(
      R"([{"PropName":"SRE","ErrorMsg":"不能为负","Type":"Error"},{"PropName":"MSSD","ErrorMsg":"提示","Type":"Hint"},)"
      R"({"PropName":"ZZHM","ErrorMsg":"格式不对","Type":"Error"},{"PropName":"XYZ","ErrorMsg":"未知","Type":"Error"}])"));
  TTaxItemBaseErrorValueObject values(wages.get());
  // Captions are taken from the manager's own columns, so the test holds when their wording
  // changes.
  const QString sre = wages->GetColumnInfos()->GetCaption(QStringLiteral("SRE"));
  const QString zzhm = wages->GetColumnInfos()->GetCaption(QStringLiteral("ZZHM"));
  // The three errors follow each other in the order of the records, with nothing between them; the
  // hint for MSSD leaves no trace.
  EXPECT_EQ(values.FormatErrorMsg(item.get()),
            QStringLiteral("[%1]错误：不能为负[%2]错误：格式不对[XYZ]错误：未知").arg(sre, zzhm));
  IntfPtr<IKel_FJM_TaxItems> none;
  wages->NewTaxItems(none);
  // A list without items returns 0.
  EXPECT_EQ(ShowErrorTaxItemList(QStringLiteral("非居民正常工资薪金所得"), wages.get(), none.get()), 0);
}

namespace {

// Counts the cell texts the grid asks for.
class TCountingValues final : public TInterfaced<TInterfacedObject, IPropValueObject> {
 public:
  // Stands between the grid and its real value source: every call is passed on, so the grid shows
  // the same texts while the rows it reads are noted.
  explicit TCountingValues(IntfPtr<IPropValueObject> inner) : FInner(std::move(inner)) {}
  Variant GetPropValue(TObject* obj, const QString& propName) override {
    Rows.insert(obj);
    return FInner->GetPropValue(obj, propName);
  }
  void SetPropValue(TObject* obj, const QString& propName, const Variant& value) override {
    FInner->SetPropValue(obj, propName, value);
  }
  // A set of row objects, so a row read for several columns counts once.
  QSet<TObject*> Rows;

 private:
  // Holds a reference, which keeps the real source alive after the grid has been given the wrapper
  // instead.
  IntfPtr<IPropValueObject> FInner;
};

}  // namespace

// A page of 20,000 rows: only the rows on screen are read for their texts.
TEST_F(KindLists, ALargePageReadsOnlyTheRowsOnScreen) {
  // The recursive query numbers the persons N1 to N20000, written in one statement instead of
  // 20,000 calls.
  Exec(QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
      "INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, GJ, SBZT, NSRZT, ZZRDJXH, SFWJR, SFGY, RZSGCYLX, "
      "RZSGRQ) SELECT 7, 'N' || i, 'N' || i, '人员' || i, '208', 'EN' || i, '840', '1', 0, 'RN' || i, 1, 1, 10, "
      "'2019-01-01' FROM n"));
  // Uses the same numbering, so each wage row has its person; otherwise the first load would offer
  // the rows for deletion. The tax columns are filled in directly, without a calculation.
  Exec(QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
      "INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, SRE, MSSD, YXKCSF, QT, SQKCXMHJ, JCFY, ZYKCDJZE, YNSSDE, "
      "SL, YNSE, JMSE, YKJSE, YBTSE) SELECT 7, 'N' || i, '202401', '0102', 10000, 0, 0, 0, 0, 5000, 0, 5000, 3, 150, "
      "0, 0, 150 FROM n"));
  // The register was filled by SQL, so its manager is reset before the sums are updated and the
  // list opens.
  TaxNsrManager()->Reset();
  ASSERT_EQ(Kel_FJM_TaxItemManagerWJRZCGZXJ()->UpdateSBCB(), 0);
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  // Puts all rows on one page, so that only the screen can limit what is read.
  list->edtPageNum->SetText(QStringLiteral("20000"));
  list->ChangePageSize();
  EXPECT_EQ(list->lblPageRecCount->Caption(), QStringLiteral("共20000条记录"));
  TVirtualStringTree* tree = list->Grid->MainTree();
  ASSERT_EQ(tree->RootNodeCount(), 20000u);
  // Wraps the source in use. The plain pointer stays valid for the checks because the grid holds a
  // reference to the wrapper.
  auto* counting = new TCountingValues(IntfPtr<IPropValueObject>(list->Grid->PropValueObject()));
  list->Grid->SetPropValueObject(IntfPtr<IPropValueObject>(counting));
  // Forces a repaint, and Grab draws it. The counter is new, so it holds what was read since the
  // exchange and nothing from the loading.
  tree->Invalidate();
  TFormDriver::Grab(list);
  // Above zero proves that the drawing went through the wrapper; without this, a count of 0 would
  // pass the limit below.
  EXPECT_GT(counting->Rows.size(), 0);
  EXPECT_LT(counting->Rows.size(), 100) << "only the rows on screen";
  // Focus starts on the first row, so the key press has the whole page to cross.
  tree->SetFocusedNode(tree->GetFirst());
  if (tree->CanFocus()) tree->SetFocus();
  TFormDriver::KeyPress(VK_END, ssCtrl);
  TFormDriver::ProcessMessages();
  ASSERT_TRUE(tree->FocusedNode());
  // Index counts from 0, so the last of 20,000 rows is 19999.
  EXPECT_EQ(tree->FocusedNode()->Index, 19999u);
  FreeObject(list);
}
