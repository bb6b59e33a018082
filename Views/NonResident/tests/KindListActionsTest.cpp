// The list views' actions on many rows, compiled into the test: the import
// options, the zero rows, the month clear, exporting and the file names it
// proposes, the export of a page read back, the batch change of a page and in
// a declared month, the template download, saving imported rows, and an
// import of a workbook made from the template with its error export, and the
// column dialog.

#include "KindListFixture.h"

#include "Views/NonResident/f_FrmFJMImport_Config.h"
#include "Views/NonResident/f_FrmFJMShowExcelContent.h"

#include "CONTROLS/Grid/f_FrmColumnSet.h"
#include "CONTROLS/Grid/f_FrmEditCol.h"

#include "CONTROLS/Grid/f_ImportExcelResultVST.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Platform/UI/Timer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using f_FrmFJMImport_Config::TFrm_ImportConfig;

// The dialog's OK button as a control: the speed button's header and the grid's do not meet.
TControl* Ok(TFrm_ImportConfig* d) { return TFormDriver::Find<TControl>(d, QStringLiteral("btnOk")); }

// The tests store rows, open the list view of a kind and start its actions, mostly through the
// popup entries. A file dialog or question is answered from what Answer was given beforehand, so
// Answer comes before the action. A dialog of the program holds the action up until it closes, so
// WhenShown works it from a timer. Results are read from the messages in Shown, which empties its
// record on reading, from the view's labels and from the database.
class KindListActions : public KindLists {
 protected:
  // Runs the script on the dialog of class D once it shows, while the action
  // runs; the action's outcome.
  template <class D, class F>
  static auto WhenShown(const std::function<void(D*)>& script, F action) {
    // The action does not return while its dialog is open, so the script has to run from inside
    // the dialog's message loop. The timer looks every 50 ms and ends with this function, and if
    // no dialog of class D shows, the script never runs.
    TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.OnTimer = [&](TObject*) {
      D* d = nullptr;
      for (int i = 0; i < Screen().FormCount() && !d; ++i) d = dynamic_cast<D*>(Screen().Forms(i));
      // The form may exist before it is on screen, so the search goes on at the next tick until it
      // is visible.
      if (!d || !d->Visible()) return;
      // Stopped before the script, because clicks in the script can handle messages, and another
      // tick would then run it a second time.
      timer.SetEnabled(false);
      script(d);
    };
    timer.SetEnabled(true);
    return action();
  }
  template <class F>
  auto WithOptions(const std::function<void(TFrm_ImportConfig*)>& script, F action) {
    return WhenShown<TFrm_ImportConfig>(script, action);
  }
  // Counts the nodes of the top level that the grid holds now, stepping from sibling to sibling,
  // so it gives the rows shown and not those stored on other pages.
  static int Rows(TfrmFJMListBase* list) {
    int n = 0;
    TVirtualStringTree* tree = list->Grid->MainTree();
    for (TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNextSibling(node)) ++n;
    return n;
  }
  // Gives E1001, E1002 and E1003 the incomes 10000, 20000 and 30000, 60000 in all. UpdateSBCB runs
  // after the rows are in place and must answer 0. A failed ASSERT leaves only this helper, not
  // the test that called it.
  void AddThreeWageRows() {
    for (int i = 0; i < 3; ++i)
      AddRow(QStringLiteral("Kel_FJM_LDSDB"), QStringLiteral("E100%1").arg(i + 1), QStringLiteral("0102"),
             10000 * (i + 1));
    ASSERT_EQ(Kel_FJM_TaxItemManagerWJRZCGZXJ()->UpdateSBCB(), 0);
  }
};

TEST_F(KindListActions, TheOptionsAnswerTheTemplateImportOrNothing) {
  QString month = QStringLiteral("202401");
  // 9 is neither of the expected answers, so both runs must write the mode: 2 for the template
  // import and 0 when the dialog is closed.
  uint8_t mode = 9;
  const IntfPtr<IKel_FJM_TaxItemManager> manager = ListKind("TfrmFJMListWJRZCGZXJ").Manager();
  EXPECT_TRUE(WithOptions(
      [](TFrm_ImportConfig* d) {
        EXPECT_EQ(d->Caption(), QStringLiteral("非居民正常工资薪金所得"));
        EXPECT_TRUE(d->RBtnImport->Checked());
        EXPECT_EQ(Ok(d)->Caption(), QStringLiteral("导入"));
        EXPECT_EQ(Ok(d)->Width(), 112) << "the button keeps its size";
        TFormDriver::SavePng(d, QStringLiteral("nonresident-import-options.png"));
        TFormDriver::Click(Ok(d));
      },
      [&] { return f_FrmFJMImport_Config::ShowPromtImp(month, mode, manager.get()); }));
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(month, QStringLiteral("202401"));
  EXPECT_FALSE(WithOptions(
      [](TFrm_ImportConfig* d) { TFormDriver::Click(TFormDriver::Find<TControl>(d, QStringLiteral("btnBtnClose"))); },
      [&] { return f_FrmFJMImport_Config::ShowPromtImp(month, mode, manager.get()); }));
  EXPECT_EQ(mode, 0);
}

TEST_F(KindListActions, AnotherKindGoesStraightToTheFileDialog) {
  TfrmFJMListKind* list = Open("09-02-05-00");
  ASSERT_TRUE(list);
  Shown();
  // No script waits for an options dialog here. The entry must come to the file dialog by itself,
  // which its recorded title shows.
  list->RunPopEntry(QStringLiteral("M_ImportFile"));
  EXPECT_TRUE(Shown().contains(QStringLiteral("OpenFileDialog|导入Excel文件|")));
  FreeObject(list);
}

TEST_F(KindListActions, ZeroRowsAreMadeForThePersonsWithoutWages) {
  AddThreeWageRows();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  ASSERT_EQ(Rows(list), 3);
  Shown();
  // The same steps run twice. The first run adds rows for the two persons who have none, taking
  // the grid from 3 to 5, and the second finds nobody left, so DoImport answers false.
  const auto zeroRows = [&] {
    return WithOptions(
        [](TFrm_ImportConfig* d) {
          // The choice also changes the OK button's caption, and this is checked before the click,
          // so the button is known to stand for making the rows.
          TFormDriver::Click(d->RBtn0GZ);
          EXPECT_EQ(Ok(d)->Caption(), QStringLiteral("立即生成数据"));
          TFormDriver::Click(Ok(d));
        },
        [&] { return list->DoImport(); });
  };
  EXPECT_TRUE(zeroRows());
  EXPECT_EQ(Rows(list), 5);
  EXPECT_EQ(list->lblRS->Caption(), QStringLiteral("5"));
  EXPECT_TRUE(
      Shown().contains(QStringLiteral("ShowInfo||系统已根据人员登记信息生成了[202401]月份的工资薪金数据，请检查！")));
  EXPECT_FALSE(zeroRows());
  EXPECT_EQ(Rows(list), 5);
  EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||当月不存在没有工资信息的员工。")));
  FreeObject(list);
}

TEST_F(KindListActions, TheMonthIsClearedOnlyAfterYes) {
  AddThreeWageRows();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  Shown();
  const QString question = QStringLiteral("Confirm||确定删除整月[2024年01月]的非居民正常工资薪金所得明细数据吗？");
  // "0" answers the question with no and "1" with yes. The first run must ask and still leave all
  // three rows.
  Answer(QStringLiteral("0"));
  list->RunPopEntry(QStringLiteral("M_MonthDelete"));
  EXPECT_TRUE(Shown().contains(question));
  EXPECT_EQ(Rows(list), 3);
  Answer(QStringLiteral("1"));
  list->RunPopEntry(QStringLiteral("M_MonthDelete"));
  // Kept in a variable, because reading the messages empties the record and two of them are
  // checked.
  const QStringList shown = Shown();
  EXPECT_TRUE(shown.contains(question));
  EXPECT_TRUE(shown.contains(QStringLiteral("ShowInfo||2024年01月的非居民正常工资薪金所得明细数据删除成功！")))
      << shown.join(u'\n').toStdString();
  EXPECT_EQ(Rows(list), 0);
  EXPECT_EQ(list->lblRS->Caption(), QStringLiteral("0"));
  // The labels are checked as well as the grid, since the count and the total must follow the
  // deletion.
  EXPECT_EQ(list->lblSRZE->Caption(), QStringLiteral("0.00"));
  FreeObject(list);
}

// ExportFileName is static, so no list or database is needed. Filter 1 stands for ".xls" and 2 for
// ".txt". Blanks around the name are cut, as " c.xls " gives "c.xls", and a foreign extension
// stays part of the name: "d.xls" under filter 2 becomes "d.xls.txt".
TEST(KindListExport, TheChosenFilterGivesTheExtension) {
  struct TCase {
    const char* Chosen;
    int Filter;
    const char* File;
  };
  // The filter's extension is added unless the name ends with it, in any case.
  const TCase cases[] = {
      {"a.TXT", 2, "a.TXT"}, {"a", 2, "a.txt"}, {"b", 1, "b.xls"}, {" c.xls ", 1, "c.xls"}, {"d.xls", 2, "d.xls.txt"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Chosen);
    EXPECT_EQ(TfrmFJMListBase::ExportFileName(QLatin1String(c.Chosen), c.Filter), QLatin1String(c.File));
  }
}

TEST_F(KindListActions, AnExcelExportWritesTheChosenFile) {
  AddThreeWageRows();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  QTemporaryDir dir;
  Shown();
  // The part after the bar is the chosen filter. With filter 1 the name "b" gets its extension, so
  // the file looked for is "b.xls".
  Answer(dir.filePath(QStringLiteral("b|1")));
  list->RunPopEntry(QStringLiteral("M_ExportAll"));
  EXPECT_TRUE(
      Shown().contains(QStringLiteral("SaveFileDialog|导出非居民正常工资薪金所得|202401_非居民正常工资薪金所得")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("b.xls"))));
  FreeObject(list);
}

TEST_F(KindListActions, TheErrorExportNameIsOneFileNameInTheChosenFolder) {
  // The slash in the taxpayer's name would part the proposed file name into a folder and a file.
  // It must appear as an underscore in the proposal.
  GetCurrentKjywr()->SetNSRMC(QStringLiteral("申城/贸易"));
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  IntfPtr<IKel_FJM_TaxItems> errors;
  // An empty collection is enough, as only the proposed name is checked.
  list->FTaxItemManager->NewTaxItems(errors);
  QTemporaryDir dir;
  Shown();
  Answer(dir.filePath(QStringLiteral("errors.xls")));
  int result = 0;
  list->DoExportErrorData(errors.get(), nullptr, result);
  EXPECT_TRUE(Shown().contains(QStringLiteral(
      "SaveFileDialog|导出Excel文件|非居民正常工资薪金所得错误数据_202401_申城_贸易(91310000MA1FL1234X)")));
  FreeObject(list);
}

TEST_F(KindListActions, ADeclaredMonthRefusesTheBatchChangeOfCheckedRows) {
  AddThreeWageRows();
  // The month is declared before the list opens, and is set back to 0 at the end.
  DeclareMonth(2);
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  CheckRows(list, 2);
  Shown();
  list->DoModify();
  EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||您本月[2024年01月]数据已经申报，不能修改明细数据！")));
  // The total is still 10000 + 20000 + 30000, so the two checked rows were not changed.
  EXPECT_EQ(list->lblSRZE->Caption(), QStringLiteral("60000.00"));
  DeclareMonth(0);
  FreeObject(list);
}

TEST_F(KindListActions, TheResultViewAppliesThePageSizeFromItsEdit) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = ListKind("TfrmFJMListWJRZCGZXJ").Manager();
  ASSERT_EQ(manager->Init(), 0);
  IntfPtr<IKel_FJM_TaxItems> correct;
  IntfPtr<IKel_FJM_TaxItems> errors;
  manager->NewTaxItems(correct);
  manager->NewTaxItems(errors);
  const auto fill = [&](IKel_FJM_TaxItems* items, int count) {
    for (int i = 0; i < count; ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      ASSERT_EQ(manager->NewTaxItem(item, QString()), 0);
      item->SetXM(QStringLiteral("人员%1").arg(i));
      items->AddTaxItem(item.get());
    }
  };
  // The counts lie on either side of the later page size: at 200 both lists need two pages, while
  // the 300 errors still fit on the first page size.
  fill(correct.get(), 250);
  fill(errors.get(), 300);
  IntfPtr<IBaseVSTMgr> succ;
  IntfPtr<IBaseVSTMgr> fail;
  TBaseVSTMgrClass::CreateBaseVSTMgr(correct.get(), manager->GetColumnInfos().get(), succ);
  TBaseVSTMgrClass::CreateBaseVSTMgr(errors.get(), manager->GetColumnInfos().get(), fail);
  auto* hostForm = CreateForm<TForm>(nullptr);
  hostForm->SetBounds(0, 0, 1000, 640);
  TFormDriver::Show(hostForm);
  TExcelColumnInfoRecs list;
  int saveResult = 0;
  TfrmFJMShowExcelContent* view =
      f_FrmFJMShowExcelContent::ShowImportExcelResult(hostForm, QStringLiteral("book.xls"), succ.get(), fail.get(),
                                                      &list, nullptr, nullptr, [&](IItems* rows, int& result) {
                                                        result = saveResult;
                                                        if (result == 0) IntfPtr<IItems>(rows)->Clear();
                                                      });
  TFormDriver::ProcessMessages();
  // The parent of the page label is the pager bar, found this way so that the buttons' parents can
  // be compared with it.
  TWinControl* bar = view->lblPageInfo->Parent();
  for (const char* name : {"btnExportExcel", "btnReLoad", "btnSaveData"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(view->Button(QLatin1String(name))->Parent(), bar) << "the actions stand in the pager bar";
  }
  for (const char* name : {"btnCancel", "btnPageNum", "btnFinish"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(view->Button(QLatin1String(name))->Visible()) << "no closing buttons";
  }
  EXPECT_GT(view->Button(QStringLiteral("btnReLoad"))->Left(), bar->Width() / 2);
  TFormDriver::SavePng(view, QStringLiteral("nonresident-import-result.png"));
  // The errors show first, a page of all 300.
  EXPECT_TRUE(view->ShowingErrors());
  EXPECT_EQ(view->lblPageInfo->Caption(), QStringLiteral("1/1"));
  const QString current = view->edtPageNum->GetText();
  // The text is written again unchanged and confirmed with Enter. The pages must stay as they are.
  view->edtPageNum->SetText(current);
  QChar enter(13);
  view->edtPageNum->OnKeyPress(view->edtPageNum, enter);
  EXPECT_EQ(view->lblPageInfo->Caption(), QStringLiteral("1/1")) << "the same size changes nothing";
  view->edtPageNum->SetText(QStringLiteral("200"));
  // Leaving the edit applies the size just as Enter does: 300 errors at 200 a page make "1/2".
  view->edtPageNum->OnExit(view->edtPageNum);
  EXPECT_EQ(view->lblPageInfo->Caption(), QStringLiteral("1/2"));
  IntfPtr<IPageInfo> pager;
  // The errors are on show, so asking the pager of the correct rows proves that the hidden list
  // took the size too.
  succ->GetPager(pager);
  EXPECT_EQ(pager->GetPageSize(), 200) << "both lists take the size";
  // The view stands in the host form, so it goes first and the form after it.
  FreeObject(view);
  FreeObject(hostForm);
}

}  // namespace

// "导出当页" on the second page writes exactly that page's rows.
TEST_F(KindListActions, ExportingThePageWritesTheRowsOfThatPage) {
  AddWageRows();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  // Five rows in pages of two: the size takes effect in ChangePageSize, and one step forward shows
  // the third and fourth row, E1003 and E1004.
  list->edtPageNum->SetText(QStringLiteral("2"));
  list->ChangePageSize();
  list->btnPageNextClick(nullptr);
  QTemporaryDir dir;
  Answer(dir.filePath(QStringLiteral("page|1")));
  list->RunPopEntry(QStringLiteral("M_ExportCurPage"));
  FreeObject(list);
  const IntfPtr<IExcelService> excel = GlobalVars()->GetExcelService();
  ASSERT_TRUE(excel->OpenFile(dir.filePath(QStringLiteral("page.xls")))) << excel->GetLastError().toStdString();
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  // The column is found by its caption in row 0, so the test does not depend on the order of the
  // exported columns. The data begins in row 1, and empty rows are passed over.
  int number = -1;
  for (int c = 0; c < sheet->GetColumnCount(); ++c)
    if (sheet->GetCellText(c, 0) == QStringLiteral("工号")) number = c;
  ASSERT_GE(number, 0);
  QStringList numbers;
  for (int r = 1; r < sheet->GetRowCount(); ++r)
    if (!sheet->IsRowEmpty(r)) numbers << sheet->GetCellText(number, r);
  excel->CloseFile();
  EXPECT_EQ(numbers, (QStringList{"E1003", "E1004"}));
}

// The batch change with the scope of the page changes only the rows shown,
// their tax computed again.
TEST_F(KindListActions, TheBatchChangeOfThePageChangesOnlyItsRows) {
  AddWageRows();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  // With two rows a page the first page holds E1001 and E1002, and the other three rows must keep
  // their amounts.
  list->edtPageNum->SetText(QStringLiteral("2"));
  list->ChangePageSize();
  WhenShown<TFrm_EditCol>(
      [](TFrm_EditCol* d) {
        // The combo's index is the place of the field in FieldNames, so the column is chosen by
        // its field and not by its caption.
        d->CBoxCol->SetItemIndex(static_cast<int>(d->FieldNames().indexOf(QStringLiteral("SRE"))));
        // With the plus chosen the 100 is added to each amount, 10000 becoming 10100. Without it
        // the value would not be an increase.
        d->pm1->Items()->Items(1)->Click();  // ＋
        d->EditValue->SetText(QStringLiteral("100"));
        d->rbOnlyCurrPage->SetChecked(true);
        TFormDriver::Click(d->OkButton());
      },
      [&] { list->RunPopEntry(QStringLiteral("M_EditCol")); });
  QStringList stored;
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  ASSERT_TRUE(query->OpenSQL(QStringLiteral("SELECT NSRID, SRE, YNSE FROM Kel_FJM_LDSDB ORDER BY NSRID")));
  for (; !query->Eof(); query->Next())
    stored << QStringLiteral("%1|%2").arg(query->Fields(0)->AsString()).arg(query->Fields(1)->AsFloat());
  EXPECT_EQ(stored, (QStringList{"E1001|10100", "E1002|20100", "E1003|30000", "E1004|40000", "E1005|50000"}));
  IntfPtr<IKel_FJM_TaxItem> first;
  // The item held by the manager is checked besides the table, so the rows in memory must have
  // changed along with the stored ones. The tax before the change was (10000 - 5000) x 10% - 210 =
  // 290.00, so an old tax would be noticed.
  list->FTaxItemManager->GetTaxItems()->GetTaxItem(0, first);
  EXPECT_EQ(first->GetSRE().ToFixed(2), QStringLiteral("10100.00"));
  EXPECT_EQ(first->GetYNSE().ToFixed(2), QStringLiteral("300.00")) << "(10100 - 5000) x 10% - 210";
  FreeObject(list);
}

// The template download copies the kind's template to the chosen target.
TEST_F(KindListActions, TheTemplateDownloadCopiesTheKindsTemplate) {
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  QString templet;
  list->FTaxItemManager->GetTempletFile(templet);
  // The template itself must exist, or the comparison below would have nothing to compare with.
  ASSERT_TRUE(QFileInfo::exists(templet)) << templet.toStdString();
  QTemporaryDir dir;
  // The name is given without an extension, and the copy is looked for with ".xls", so the
  // download has to add it.
  Answer(dir.filePath(QStringLiteral("模板")));
  Shown();
  list->RunPopEntry(QStringLiteral("M_ModuleDownload"));
  const QStringList shown = Shown();
  EXPECT_TRUE(shown.contains(QStringLiteral("ShowInfo|提示|模板下载成功")))
      << shown.join(QLatin1Char('\n')).toStdString();
  QFile copy(dir.filePath(QStringLiteral("模板.xls"))), source(templet);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
  // The contents are compared byte for byte, which a workbook opened and saved again might not
  // pass.
  EXPECT_EQ(copy.readAll(), source.readAll());
  FreeObject(list);
}

// Of two imported rows of one person only the sheet's lower one is saved.
TEST_F(KindListActions, SavingImportedRowsKeepsTheLowerOfOnePersonsTwo) {
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  IntfPtr<IKel_FJM_TaxItems> rows;
  list->FTaxItemManager->NewTaxItems(rows);
  // The order matters: 12000 goes in first and 18000 second, so 18000 stands for the lower row of
  // the sheet.
  for (const int income : {12000, 18000}) {
    IntfPtr<IKel_FJM_TaxItem> item;
    ASSERT_EQ(list->FTaxItemManager->NewTaxItem(item, QString()), 0);
    item->SetNsr(Person(QStringLiteral("E1001")));
    item->SetSRE(Currency(income));
    item->CalcTax(0);
    rows->AddTaxItem(item.get());
  }
  // The start value is not 0, so DoSaveSuccData has to write its result.
  int result = -1;
  list->DoSaveSuccData(rows.get(), result);
  EXPECT_EQ(result, 0);
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  // The count and the maximum belong together: one row with 18000 means that the first row was
  // dropped and the amounts were not added to 30000.
  ASSERT_TRUE(query->OpenSQL(QStringLiteral("SELECT count(*), max(SRE) FROM Kel_FJM_LDSDB WHERE NSRID = 'E1001'")));
  EXPECT_EQ(query->Fields(0)->AsInteger(), 1);
  EXPECT_EQ(query->Fields(1)->AsFloat(), 18000.0);
  // The label shows that the list was loaded again after saving.
  EXPECT_EQ(list->lblPageRecCount->Caption(), QStringLiteral("共1条记录"));
  FreeObject(list);
}

// A workbook made from the kind's template maps itself; the result view
// holds the rows read and the row whose income is no number, and submitting
// saves the correct rows while the view stays in the list.
TEST_F(KindListActions, AWorkbookFromTheTemplateImportsThroughTheResultView) {
  // A row that is stored before the import, so the total at the end must hold old and new rows
  // together.
  AddRow(QStringLiteral("Kel_FJM_LDSDB"), QStringLiteral("E1001"), QStringLiteral("0102"), 30000);
  ASSERT_EQ(Kel_FJM_TaxItemManagerWJRZCGZXJ()->UpdateSBCB(), 0);
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  QString templet;
  list->FTaxItemManager->GetTempletFile(templet);
  const IntfPtr<IExcelService> excel = GlobalVars()->GetExcelService();
  ASSERT_TRUE(excel->OpenFile(templet)) << excel->GetLastError().toStdString();
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  // Finds a column by its caption in the first row. The asterisks in the template's captions are
  // taken out before comparing, and -1 means that the caption is missing.
  const auto column = [&](const char16_t* caption) {
    for (int c = 0; c < sheet->GetColumnCount(); ++c)
      if (sheet->GetCellText(c, 0).remove(QLatin1Char('*')) == QString::fromUtf16(caption)) return c;
    return -1;
  };
  const int number = column(u"工号"), name = column(u"姓名"), type = column(u"证照类型"), id = column(u"证照号码"),
            income = column(u"收入");
  ASSERT_TRUE(number >= 0 && name >= 0 && type >= 0 && id >= 0 && income >= 0);
  // Two rows with a number as income and one with "abc", which must land among the errors. The
  // name "a_b" is to be read like the others.
  const char16_t* const rows[][3] = {
      {u"E1002", u"测试二", u"20000"}, {u"E1003", u"测试三", u"abc"}, {u"E1004", u"a_b", u"8000"}};
  for (int r = 0; r < 3; ++r) {
    sheet->SetCellText(number, r + 1, QString::fromUtf16(rows[r][0]));
    sheet->SetCellText(name, r + 1, QString::fromUtf16(rows[r][1]));
    sheet->SetCellText(type, r + 1, QStringLiteral("外国护照"));
    // The document number is "E" before the employee number, so E1002 gets "EE1002".
    sheet->SetCellText(id, r + 1, QStringLiteral("E") + QString::fromUtf16(rows[r][0]));
    sheet->SetCellText(income, r + 1, QString::fromUtf16(rows[r][2]));
  }
  QTemporaryDir dir;
  const QString book = dir.filePath(QStringLiteral("book.xls"));
  // The filled sheet is saved under another name, so the kind's template stays as it was. The book
  // is then closed before the import opens it.
  ASSERT_TRUE(excel->SaveFile(book)) << excel->GetLastError().toStdString();
  excel->CloseFile();

  Answer(book);
  ASSERT_TRUE(list->DoImportExcel());
  TfrmFJMShowExcelContent* view = list->ResultView();
  ASSERT_TRUE(view);
  IntfPtr<IItems> correct, failed;
  view->SuccMgr->GetItems(correct);
  view->FailMgr->GetItems(failed);
  ASSERT_TRUE(correct && failed);
  // E1002 and E1004 were read, and E1003 failed over its income. The rows are split here, before
  // anything is saved.
  EXPECT_EQ(correct->GetCount(), 2);
  ASSERT_EQ(failed->GetCount(), 1);
  const IntfPtr<IKel_FJM_TaxItems> errors = failed.As<IKel_FJM_TaxItems>();
  IntfPtr<IKel_FJM_TaxItem> wrong;
  errors->GetTaxItem(0, wrong);
  EXPECT_EQ(wrong->GetXM(), QStringLiteral("测试三"));
  EXPECT_TRUE(wrong->GetErrorMsg().contains(QStringLiteral("数据格式不正确")));
  TFormDriver::SavePng(list, QStringLiteral("nonresident-import-read.png"));

  // The rows in error go to a workbook in the chosen folder, with their reasons first.
  Answer(dir.filePath(QStringLiteral("errors.xls")));
  int exported = 0;
  // The failed rows are written to the workbook answered above, and it is read back through the
  // same service. Column 0 holds the reasons under their heading, so the row's own data comes
  // after it.
  list->DoExportErrorData(failed.get(), nullptr, exported);
  ASSERT_TRUE(excel->OpenFile(dir.filePath(QStringLiteral("errors.xls")))) << excel->GetLastError().toStdString();
  const IntfPtr<IExcelSheet> reasons = excel->GetWorkBook()->GetActiveSheet();
  EXPECT_EQ(reasons->GetCellText(0, 0), QStringLiteral("错误详情"));
  EXPECT_TRUE(reasons->GetCellText(0, 1).contains(QStringLiteral("数据格式不正确")));
  excel->CloseFile();

  TFormDriver::Click(view->Button(QStringLiteral("btnSaveData")));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(list->ResultView(), view) << "the saved view stays until the list frees it";
  // The stored 30000 and the imported 20000 and 8000 make 58000.00. The row in error adds nothing,
  // so the table holds three rows.
  EXPECT_EQ(list->lblSRZE->Caption(), QStringLiteral("58000.00"));
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  ASSERT_TRUE(query->OpenSQL(QStringLiteral("SELECT count(*) FROM Kel_FJM_LDSDB")));
  EXPECT_EQ(query->Fields(0)->AsInteger(), 3);
  FreeObject(list);
}

// Columns chosen and ordered in the column dialog rebuild the grid in that
// order, and a header click then still sorts through the column's entry.
TEST_F(KindListActions, TheColumnDialogReordersTheGridAndSortingGoesOn) {
  AddWageRows();
  TfrmFJMListKind* list = Open("09-02-01-00");
  ASSERT_TRUE(list);
  // Lists the field names in the grid's column order. It is called again after the dialog, because
  // the columns are then new.
  const auto fields = [&] {
    QStringList names;
    for (int c = 0; c < list->Grid->Columns()->Count(); ++c) names << list->Grid->Columns()->GetColumn(c)->FieldName();
    return names;
  };
  const QStringList before = fields();
  const qsizetype sre = before.indexOf(QStringLiteral("SRE"));
  // The column needs another one before it that it can change places with, and that neighbour is
  // remembered in previous.
  ASSERT_GT(sre, 1);
  const QString previous = before[sre - 1];
  WhenShown<Tfrm_ColumnSet>(
      [](Tfrm_ColumnSet* d) {
        int row = -1;
        for (int i = 0; i < d->Items()->GetCount(); ++i)
          if (d->Items()->GetColumnSetItem(i)->GetFieldName() == QLatin1String("SRE")) row = i;
        // The click on the row's image makes it the current row, the one that the up button then
        // moves by one place. OK takes the order over.
        const TRect r = d->ImageRect(row, 1);
        TFormDriver::ClickAt(d->VSTColumnSet, {r.Left, r.Top + r.Height() / 2});
        TFormDriver::Click(d->BtnUP);
        TFormDriver::Click(d->OkButton());
      },
      [&] { list->RunPopEntry(QStringLiteral("M_DefCol")); });
  const QStringList after = fields();
  // One place up means that the income now stands directly before its former neighbour, wherever
  // the two are in the grid.
  ASSERT_EQ(after.indexOf(QStringLiteral("SRE")) + 1, after.indexOf(previous)) << after.join(u',').toStdString();
  TVSTColumn* income = list->Grid->Columns()->GetColumn(static_cast<int>(after.indexOf(QStringLiteral("SRE"))));
  ASSERT_TRUE(income->Data()) << "the rebuilt column keeps its entry";
  // Sorted with false the largest income comes first, so the top row must show 50000.00. The
  // grid's text has thousands separators, which are taken out before comparing.
  list->VSTSortEvent(income, false);
  TVirtualStringTree* tree = list->Grid->MainTree();
  EXPECT_EQ(tree->Text(tree->GetFirst(), static_cast<int>(after.indexOf(QStringLiteral("SRE")))).remove(u','),
            QStringLiteral("50000.00"));
  FreeObject(list);
}
