// The fill view's actions on many rows: deleting, clearing the month,
// exporting, the batch change, the insurance entries, zero-income rows, the
// offer of an empty month, the error list and the prefill's dialogs.

#include "FillListSupport.h"
#include "ResidentViewFixture.h"

#include "Views/Resident/YKYJErrorTaxItemList.h"
#include "Views/Resident/YKYJPrefillCheckRes.h"
#include "Views/Resident/YKYJPrefillSelect.h"
#include "Views/Resident/f_YKYJViewManager.h"
#include "Views/Resident/f_YKYJView_ReportFill.h"
#include "Views/Resident/f_ZBXInsurance.h"

#include "CONTROLS/Grid/f_FrmColumnSet.h"
#include "CONTROLS/Grid/f_FrmEditCol.h"
#include "CONTROLS/Grid/f_FrmYKYJShowExcelContent.h"
#include "CONTROLS/Grid/f_ImportExcelResultVST.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/Grid/f_frmImportExcelRole.h"
#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Memo.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/file.h>

using namespace Wendle;

namespace {

// Drives the fill view by its menu keys and its own methods against a seeded test database. The
// tests first put persons and wage items into the database and then call Open, which waits until
// the view has loaded them. Answers to dialogs are queued before the action that asks for them,
// and Shown() hands out the texts recorded since its last call, so a bare Shown() drains what came
// earlier. What an action did is then read from the recorded texts, from the rows of
// Kel_YKYJ_GZXJB and from the grid with its sum labels. Modal dialogs are worked by a lambda given
// to WithDialog, which runs while the second lambda is still inside the call that opened the
// dialog.
class FillListActions : public ResidentViewTest {
 protected:
  // Persons P1..Pcount with wage items 1000 + n; a person of the register without item for each name in extra.
  void AddWages(int count, const QStringList& extra = {}) {
    // The persons go in before the wage items that refer to them. P1 gets 1001, P2 gets 1002 and
    // so on, so that sums in the tests tell which rows are there: three rows give 3006, five give
    // 5015.
    for (int i = 1; i <= count; ++i) AddPerson(QStringLiteral("P%1").arg(i), QStringLiteral("人员%1").arg(i));
    for (const QString& nsrid : extra) AddPerson(nsrid, QStringLiteral("无工资") + nsrid);
    QList<QPair<QString, QString>> items;
    for (int i = 1; i <= count; ++i) items << qMakePair(QStringLiteral("P%1").arg(i), QString::number(1000 + i));
    // With a count of 0 no item is written at all, which leaves the month empty while the persons
    // in extra are still registered.
    if (count > 0) AddItems(Kel_YKYJ_CategoryManager()->GetGZXJManager().get(), items, QStringLiteral("0101"));
  }
  // Opens the view through YKYJViewCenter and returns it ready for use, or null when no such
  // component is found, so callers assert the pointer first. The view is looked up by its
  // component name; a test that opens a second one frees the first before, so that the lookup
  // cannot meet the old one.
  TFrm_YKYJView_ReportFill* Open(const QString& code = QStringLiteral("06-02-01-00"),
                                 const QString& params = QStringLiteral("SDXM=0101;")) {
    const intptr_t handle = YKYJViewCenter(0, code, params);
    EXPECT_GT(handle, 0);
    auto* view = dynamic_cast<TFrm_YKYJView_ReportFill*>(
        UIApplication().Owner()->FindComponent(QStringLiteral("Frm_YKYJView_ReportFill")));
    if (!view) return nullptr;
    view->SetBounds(0, 0, 1240, 700);
    TFormDriver::Show(view);
    // The view counts as loaded once its load timer is off and the form is enabled again. Without
    // this wait a test could count rows or check nodes before the grid is filled.
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return !view->tmrLoad->Enabled() && view->Enabled(); }));
    TFormDriver::ProcessMessages();
    return view;
  }
  // Checks the first count rows in the order of the tree and leaves the others as they are.
  // Calling it with 1 and later with 3 therefore ends with three checked rows, not four.
  static void CheckRows(TFrm_YKYJView_ReportFill* view, int count) {
    TVirtualStringTree* tree = view->Grid()->MainTree();
    int n = 0;
    for (TVirtualNode* node = tree->GetFirst(); node && n < count; node = tree->GetNextSibling(node), ++n)
      tree->SetCheckState(node, csCheckedNormal);
  }
  // Counts the grid's data list, not the nodes drawn in the tree.
  static int GridRows(TFrm_YKYJView_ReportFill* view) { return view->Grid()->DataList()->Count(); }
  // Queues the reply for a coming dialog: "1" is yes and "0" is no for a question. For a file
  // dialog it is the path, with the number of the chosen filter after a bar where the test needs
  // one.
  void Answer(const QString& answer) { GetUIService().As<IUIRecorder>()->QueueAnswer(answer); }
  // Counts March 2024 alone, the month the view works on, so rows a test puts into another month
  // do not disturb the number.
  int WageRows() { return Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB WHERE SDYF = '202403'")); }
};

// --- deleting and the month

TEST_F(FillListActions, DeletingAsksByTheCheckedRowsAndRemovesWhatWasDeleted) {
  AddWages(4);
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  Shown();
  // With nothing checked the action ends at the hint. The exact comparison also proves that no
  // question was asked.
  view->RunPopEntry(QStringLiteral("M_Del"));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("请选择要删除的信息！")});

  // One checked row is named in the question, while several are given by their number, so both
  // wordings need a run of their own.
  CheckRows(view, 1);
  Answer(QStringLiteral("0"));
  view->RunPopEntry(QStringLiteral("M_Del"));
  EXPECT_TRUE(Shown().contains(QStringLiteral("Confirm||确认要删除[人员1]这条信息？")));
  EXPECT_EQ(WageRows(), 4) << "no deletes nothing";

  // The first row may still be checked from the refused question; checking the first three makes
  // the number 3 either way. Of the four rows one is then left in the table, the grid and the
  // label.
  CheckRows(view, 3);
  Answer(QStringLiteral("1"));
  view->RunPopEntry(QStringLiteral("M_Del"));
  EXPECT_TRUE(Shown().contains(QStringLiteral("Confirm||确认要删除这[3]条信息？")));
  EXPECT_EQ(WageRows(), 1);
  EXPECT_EQ(GridRows(view), 1);
  EXPECT_EQ(view->lblRS->Caption(), QStringLiteral("申报总人数：1 人"));
}

TEST_F(FillListActions, TheMonthIsClearedAfterYes) {
  AddWages(3);
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  Shown();
  const QString question = QStringLiteral("Confirm||确定删除整月[2024年03月]的正常工资薪金所得明细数据吗？");
  // No comes first, while the three rows are still there to prove that nothing was cleared. The
  // same question must come again for the yes.
  Answer(QStringLiteral("0"));
  view->RunPopEntry(QStringLiteral("M_MonthDelete"));
  EXPECT_TRUE(Shown().contains(question));
  EXPECT_EQ(GridRows(view), 3);
  Answer(QStringLiteral("1"));
  view->RunPopEntry(QStringLiteral("M_MonthDelete"));
  const QStringList shown = Shown();
  EXPECT_TRUE(shown.contains(question));
  EXPECT_TRUE(shown.contains(QStringLiteral("2024年03月的正常工资薪金所得明细数据删除成功！")))
      << shown.join(u'\n').toStdString();
  EXPECT_EQ(GridRows(view), 0);
  EXPECT_EQ(WageRows(), 0);
  EXPECT_EQ(view->lblSRE->Caption(), QStringLiteral("收入总额：0.00 元"));
}

// A delete the database refuses for one row deletes nothing: grid and table stay as they were.
TEST_F(FillListActions, ARefusedDeleteKeepsTheGridAndTheTable) {
  AddWages(3);
  // The trigger lets P1 go and refuses P2. If the rows were deleted one by one without a common
  // transaction, P1 would be gone and two rows left; the three rows expected below show that one
  // refusal undoes the whole delete.
  Exec(
      QStringLiteral("CREATE TRIGGER KeepP2 BEFORE DELETE ON Kel_YKYJ_GZXJB WHEN OLD.NSRID = 'P2' "
                     "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  CheckRows(view, 2);
  Answer(QStringLiteral("1"));
  view->RunPopEntry(QStringLiteral("M_Del"));
  EXPECT_EQ(WageRows(), 3);
  EXPECT_EQ(GridRows(view), 3);
  EXPECT_EQ(view->lblRS->Caption(), QStringLiteral("申报总人数：3 人"));
  Exec(QStringLiteral("DROP TRIGGER KeepP2"));
}

// Copying an earlier month over a filled one asks first; yes copies and the view stays on its month.
TEST_F(FillListActions, CopyingAnEarlierMonthAsksAndKeepsTheViewsMonth) {
  AddWages(2);
  // February is written straight into the table with amounts unlike those of March, so that the
  // copied rows can be told from the ones they replace.
  Exec(
      QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE) VALUES "
                     "(12, 'P1', '202402', '0101', 3000), (12, 'P2', '202402', '0101', 4000)"));
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  Shown();
  Answer(QStringLiteral("1"));
  EXPECT_TRUE(view->DoImportFromPreMonth(QStringLiteral("202402")));
  const QStringList shown = Shown();
  EXPECT_TRUE(shown.join(u'\n').contains(QStringLiteral("复制结果"))) << shown.join(u'\n').toStdString();
  EXPECT_EQ(view->lblSDYF->Caption(), QStringLiteral("2024年03月"));
  // March held 1001 + 1002 = 2003 and February holds 3000 + 4000 = 7000. A sum of 7000 shows that
  // the copy replaced the amounts; adding to them would give 9003. The cast is there because Count
  // reads a whole number.
  EXPECT_EQ(Count(QStringLiteral("SELECT CAST(SUM(SRE) AS INTEGER) FROM Kel_YKYJ_GZXJB WHERE SDYF = '202403'")), 7000);
  EXPECT_EQ(GridRows(view), 2);
}

// In a declared month the actions reached by their keys stop at the lock text.
TEST_F(FillListActions, ADeclaredMonthRefusesTheActionsReachedByTheirKeys) {
  AddWages(2);
  // The flags are set before the view opens, so it meets the month as already declared.
  SetDeclareFlags(2, 0);
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  const QString lock = QStringLiteral("您本月[2024年03月]数据已经申报，不能修改明细数据！");
  // Rows are checked so that M_Del has something to delete. Otherwise its hint about a missing
  // selection could come instead of the lock text.
  CheckRows(view, 2);
  for (const char* key : {"M_ImportFile", "M_EditCol", "M_Del", "M_MonthDelete"}) {
    SCOPED_TRACE(key);
    // Drained on each pass, so the comparison below proves that this key gave the lock text once
    // and nothing else, such as a file dialog or a question.
    Shown();
    view->RunPopEntry(QLatin1String(key));
    EXPECT_EQ(Shown(), QStringList{lock});
  }
  Shown();
  // The prefill is started by its button's handler and not by a menu key, so it is tried apart
  // from the loop.
  view->btnZXFJKCYTClick(nullptr);
  EXPECT_EQ(Shown(), QStringList{lock});
  EXPECT_EQ(WageRows(), 2);
}

// --- exporting

TEST(FillListExport, TheChosenFilterGivesTheExtension) {
  // Filter 1 stands for .xls and filter 2 for .txt. Outer spaces are cut before the ending is
  // compared: " d.xls " under filter 2 becomes "d.xls", does not end with .txt and so turns into
  // "d.xls.txt". A matching ending keeps its own letter case, as in "c.XLS".
  struct TCase {
    const char* Chosen;
    int Filter;
    const char* File;
  };
  // The filter's extension is added unless the name ends with it, in any letter case.
  const TCase cases[] = {
      {"a", 1, "a.xls"}, {"c.XLS", 1, "c.XLS"}, {"a.TXT", 2, "a.TXT"}, {"b", 2, "b.txt"}, {" d.xls ", 2, "d.xls.txt"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Chosen);
    EXPECT_EQ(TFrm_YKYJView_ReportFill::ExportFileName(QLatin1String(c.Chosen), c.Filter), QLatin1String(c.File));
  }
}

TEST_F(FillListActions, TheCurrentPageIsExportedAndAFolderThatCannotBeWrittenSaysNothing) {
  AddWages(5);
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  // Five rows at two a page give the pages 1-2, 3-4 and 5. One step forward makes 3 and 4 the
  // current page, with rows before and after it that must stay out of the file.
  view->edtPageSize->SetText(QStringLiteral("2"));
  view->DoSetNewPageSize();
  TFormDriver::Click(view->btnPageNext);
  QTemporaryDir dir;
  Shown();
  // Filter 2 is chosen with a name that has no ending, so the file is looked for as page.txt.
  Answer(dir.filePath(QStringLiteral("page|2")));
  view->RunPopEntry(QStringLiteral("M_ExportCurPage"));
  EXPECT_TRUE(Shown().contains(QStringLiteral("SaveFileDialog|导出正常工资薪金所得|202403_正常工资薪金所得")));
  QFile file(dir.filePath(QStringLiteral("page.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("人员3")) && text.contains(QStringLiteral("人员4"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("人员1")) || text.contains(QStringLiteral("人员5")));

  // The folder does not exist. The one recorded text is the save dialog itself, so neither a
  // success nor an error is reported, and the folder is not created on the way.
  Answer(dir.filePath(QStringLiteral("missing/all|1")));
  view->RunPopEntry(QStringLiteral("M_ExportAll"));
  const QStringList shown = Shown();
  EXPECT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

TEST_F(FillListActions, TheErrorExportNameIsOneFileNameAndAHeldFileIsRefused) {
  // The slash in the company's name would split the proposed file name into a folder and a file;
  // it is expected as an underscore in the dialog's text.
  GetCurrentKjywr()->SetNSRMC(QStringLiteral("申城/贸易"));
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  IntfPtr<IKel_YKYJ_TaxItems> errors;
  // An empty set of items is enough, as the proposed name and the refusal of the held file do not
  // depend on the rows.
  view->Manager()->NewTaxItems(errors);
  QTemporaryDir dir;
  const QString held = dir.filePath(QStringLiteral("held.xls"));
  QFile file(held);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.flush();
  // flock ties the lock to this open file, so a second opening of the same path meets it even
  // within one process. The QFile has to stay open until the export has run, because closing it
  // gives the lock up.
  ASSERT_EQ(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);
  Shown();
  Answer(held);
  int result = 0;
  view->DoExportErrorData(errors.get(), nullptr, result);
  const QStringList shown = Shown();
  EXPECT_TRUE(shown.contains(
      QStringLiteral("SaveFileDialog|导出Excel文件|正常工资薪金所得错误数据_202403_申城_贸易(91310000MA1FL00001)")))
      << shown.join(u'\n').toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("\"%1\"文件正在被使用，请先关闭该文件，再进行本操作。").arg(held)));
}

// --- the batch change and the insurance entries

TEST_F(FillListActions, TheInsuranceEntriesOpenTheirListsWithTheKindsItemAndReload) {
  AddWages(1);
  // Each entry's list, with the income item it was opened for; closed at once.
  QStringList opened;
  // Opens one insurance list by its menu key and notes the key with the item the dialog was given.
  // The item is read while the dialog still exists; cancelling then ends the modal call and lets
  // RunPopEntry return.
  const auto openEntry = [&](TFrm_YKYJView_ReportFill* view, const char* key) {
    WithDialog<TTfrmZBXInsurance>(
        [&](TTfrmZBXInsurance* d) {
          opened << QLatin1String(key) + QLatin1Char('|') + d->SDXM();
          d->SetModalResult(mrCancel);
        },
        [&] { view->RunPopEntry(QLatin1String(key)); });
  };
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  openEntry(view, "M_SYJKBX");
  EXPECT_EQ(opened, QStringList{QStringLiteral("M_SYJKBX|0101")});
  EXPECT_EQ(GridRows(view), 1);
  // Freed before the next Open, which finds the view by a name that both views share.
  FreeObject(view);

  opened.clear();
  // The view is opened for 0400, yet the list has to get 0401, so the item handed on is not simply
  // the one from the parameters.
  view = Open(QStringLiteral("06-02-02-00"), QStringLiteral("SDXM=0400;NbFuncCode=06-02-02-00;"));
  ASSERT_TRUE(view);
  openEntry(view, "M_SYYLBX");
  EXPECT_EQ(opened, QStringList{QStringLiteral("M_SYYLBX|0401")}) << "the first general labour item";
  FreeObject(view);

  opened.clear();
  view = Open(QStringLiteral("06-02-03-00"), QStringLiteral("SDXM=0500;"));
  ASSERT_TRUE(view);
  // Called directly with the entry's key. For the item 0500 the refusal is looked for in the log
  // and not among the shown texts.
  view->DoAutoDeduct(QStringLiteral("M_SYJKBX"));
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(Logged().join(u'\n').contains(QStringLiteral("该项目不能进行自动抵扣！")));
}

// "×" 1.1 on the income of all loaded items reaches the rows of other pages, their tax computed again.
TEST_F(FillListActions, TheBatchChangeOfAllRowsReachesEveryPage) {
  AddWages(5);
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  // With two rows a page P5 lies on the third page while the first one is shown, so a change
  // limited to the current page would miss it.
  view->edtPageSize->SetText(QStringLiteral("2"));
  view->DoSetNewPageSize();
  Shown();
  WithDialog<TFrm_EditCol>(
      [](TFrm_EditCol* d) {
        // The position in FieldNames serves as the index in the column box, so the two lists have
        // to run in the same order.
        const int index = static_cast<int>(d->FieldNames().indexOf(QStringLiteral("SRE")));
        EXPECT_GE(index, 0);
        // Without the column the dialog still has to be closed, or the modal call would not return
        // and the test would hang instead of failing.
        if (index < 0) {
          TFormDriver::Click(d->CancelButton());
          return;
        }
        d->CBoxCol->SetItemIndex(index);
        // The box's change handler is called by hand after the index is set, so the dialog takes
        // up the new column before the operator and the value are entered.
        if (d->CBoxCol->OnChange) d->CBoxCol->OnChange(d->CBoxCol);
        d->pm1->Items()->Items(3)->Click();  // ×
        d->EditValue->SetText(QStringLiteral("1.1"));
        TFormDriver::Click(d->rbOnlyAllPage);
        TFormDriver::Click(d->OkButton());
      },
      [&] { view->RunPopEntry(QStringLiteral("M_EditCol")); });
  // P5 has 1005, and 1005 × 1.1 = 1105.5. The comparison allows a small difference because the
  // product may be stored as a floating point number.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB WHERE SDYF = '202403' AND NSRID = 'P5' AND "
                                 "ABS(SRE - 1105.5) < 0.001")),
            1)
      << Shown().join(u'\n').toStdString();
  // The five incomes add up to 5015, and 5015 × 1.1 = 5516.50, so the label covers all pages and
  // not just the two rows on view.
  EXPECT_EQ(view->lblSRE->Caption(), QStringLiteral("收入总额：5516.50 元"));
}

// A column hidden and one moved in the layout dialog give the grid in that order; the header still sorts.
TEST_F(FillListActions, TheColumnLayoutRebuildsTheGrid) {
  AddWages(3);
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  // Lists the visible columns' field names from left to right. It asks the grid for its columns on
  // each call, so it also works after the layout dialog has rebuilt them.
  const auto fields = [&] {
    QStringList list;
    TVSTColumns* columns = view->Grid()->Columns();
    for (int i = 0; i < columns->Count(); ++i)
      if (columns->GetColumn(i)->Visible()) list << columns->GetColumn(i)->FieldName();
    return list;
  };
  const QStringList before = fields();
  ASSERT_TRUE(before.contains(QStringLiteral("ZZHM")));
  QStringList chosen;
  WithDialog<Tfrm_ColumnSet>(
      [&](Tfrm_ColumnSet* d) {
        // Finds a field's present row in the dialog, or -1. It is asked again before each click,
        // since positions may change as the columns are worked on.
        const auto row = [&](const char* field) {
          for (int i = 0; i < d->Items()->GetCount(); ++i)
            if (d->Items()->GetColumnSetItem(i)->GetFieldName() == QLatin1String(field)) return i;
          return -1;
        };
        // The eye of 证照号码 hides it; 收入额 moves up one place.
        TRect r = d->ImageRect(row("ZZHM"), 2);
        TFormDriver::ClickAt(d->VSTColumnSet, {r.Left + r.Width() / 2, r.Top + r.Height() / 2});
        r = d->ImageRect(row("SRE"), 1);
        // This click makes the row of SRE the selected one, which is the row the up button then
        // moves.
        TFormDriver::ClickAt(d->VSTColumnSet, {r.Left, r.Top + r.Height() / 2});
        TFormDriver::Click(d->BtnUP);
        // The order is read after both changes and before OK, while the dialog still holds its
        // items. Hidden columns are left out, just as fields() leaves them out of the grid's list.
        for (int i = 0; i < d->Items()->GetCount(); ++i)
          if (d->Items()->GetColumnSetItem(i)->GetIsVisible())
            chosen << d->Items()->GetColumnSetItem(i)->GetFieldName();
        TFormDriver::Click(d->OkButton());
      },
      [&] { view->RunPopEntry(QStringLiteral("M_DefCol")); });
  QStringList after = fields();
  // Grid columns without a field name are taken out, as the dialog's list of fields has nothing to
  // match them.
  after.removeAll(QString());
  EXPECT_NE(after, before);
  EXPECT_EQ(after, chosen) << "the grid in the dialog's order";
  // The header sorts by the rebuilt columns.
  TVirtualStringTree* tree = view->Grid()->MainTree();
  TVSTColumns* columns = view->Grid()->Columns();
  // The column's index is searched anew, because hiding one column and moving another can shift
  // the rest.
  int gh = -1;
  for (int i = 0; i < columns->Count(); ++i)
    if (columns->GetColumn(i)->FieldName() == QLatin1String("GH")) gh = i;
  // Two clicks on the same header turn the order round, so the highest number, P3, has to come
  // first among P1 to P3.
  tree->OnHeaderClick(tree->Header(), gh, mbLeft, {}, 0, 0);
  tree->OnHeaderClick(tree->Header(), gh, mbLeft, {}, 0, 0);
  EXPECT_EQ(tree->Text(tree->GetFirst(), gh), QStringLiteral("P3"));
}

// --- zero-income rows and the offer of an empty month

TEST_F(FillListActions, ZeroRowsAreMadeForThePersonsWithoutWages) {
  // Two persons with wages and two without: the first call makes two rows and brings the month to
  // four. The second finds nobody left, returns false and must not add rows again.
  AddWages(2, {QStringLiteral("P5"), QStringLiteral("P6")});
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  Shown();
  EXPECT_TRUE(view->DoImportZeroIncome());
  EXPECT_EQ(GridRows(view), 4);
  EXPECT_EQ(WageRows(), 4);
  EXPECT_TRUE(Shown().contains(QStringLiteral("系统已根据人员登记信息生成了[202403]月份的工资薪金数据，请检查！")));
  EXPECT_FALSE(view->DoImportZeroIncome());
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("当月不存在没有工资信息的员工。")});
  EXPECT_EQ(WageRows(), 4);
}

TEST_F(FillListActions, CumulativeLabourWithoutSalespersonsSaysSo) {
  // The one registered person is not given either of the job types named in the message, so there
  // is nobody to make a row for and the call returns false.
  AddPerson(QStringLiteral("P1"), QStringLiteral("人员1"));
  TFrm_YKYJView_ReportFill* view =
      Open(QStringLiteral("06-02-06-00"), QStringLiteral("SDXM=0400;NbFuncCode=06-02-06-00;"));
  ASSERT_TRUE(view);
  Shown();
  EXPECT_FALSE(view->DoImportZeroAccuLaborIncome());
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("当前没有【任职受雇从业类型】为保险营销员或证券经纪人的人员，"
                                                "请先通过【人员信息采集】菜单进行确认。")});
}

TEST_F(FillListActions, AnEmptyMonthOffersTheImportAndCopyingAsksFirst) {
  AddWages(0, {QStringLiteral("P1")});
  // Drained before Open, since the offer is asked while the view loads and has to be among the
  // texts read afterwards.
  Shown();
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  EXPECT_TRUE(Shown().contains(
      QStringLiteral("Confirm||您本月[2024年03月]"
                     "还没有生成过正常工资薪金所得明细数据。\r\n需要使用自动导入正常工资薪金所得数据向导吗？")));
  // Gives the empty month a row for P1. The question about existing income data needs one, as the
  // month was empty until here.
  EXPECT_TRUE(view->DoImportZeroIncome());
  Shown();
  Answer(QStringLiteral("0"));
  // No makes the call return false, with the view still on March and not on the month to be
  // copied.
  EXPECT_FALSE(view->DoImportFromPreMonth(QStringLiteral("202402")));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral(
                         "Confirm||您选择的所得期间已经存在收入数据，继续进行导入可能修改现有的数据，是否继续导入？")});
  EXPECT_EQ(view->lblSDYF->Caption(), QStringLiteral("2024年03月"));
}

// --- the workbook

TEST_F(FillListActions, AWorkbookIsImportedThroughItsResultView) {
  AddWages(1);
  for (const char* id : {"P2", "P3", "P4"}) AddPerson(QLatin1String(id), QLatin1String(id));
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("wages.xls"));
  // P3's income "abc" is the one value that is no number, hence three rows read, two right and one
  // wrong.
  WriteWageWorkbook(file, {{"P2", "P2", "IDP2", "10000"}, {"P3", "P3", "IDP3", "abc"}, {"P4", "P4", "IDP4", "8000"}});
  Shown();
  Answer(file);
  // The mapping the dialog proposes is confirmed as it stands.
  ASSERT_TRUE(WithDialog<TfrmImportExcelRole>([](TfrmImportExcelRole* d) { TFormDriver::Click(d->NextButton()); },
                                              [&] { return view->DoImportExcel(); }))
      << Shown().join(u'\n').toStdString();
  TfrmYKYJShowExcelContent* result = view->ImportResultView();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->lblTitle->Caption(), QStringLiteral("共读取【3】条信息,其中【2】信息正确,【1】条信息有误。"));
  TFormDriver::ProcessMessages();
  TFormDriver::SavePng(result, QStringLiteral("resident-import-result.png"));
  // Starts at -1, so the 0 expected below must have been written by the save handler.
  int saved = -1;
  IntfPtr<IItems> correct;
  ASSERT_TRUE(result->SuccMgr);
  // The correct rows are taken from the result view's own manager and handed to OnSaveData, the
  // handler that stores them. P3's row is not among them: one row from before and two new ones
  // make three, with 1001 + 10000 + 8000 = 19001.
  result->SuccMgr->GetItems(correct);
  result->OnSaveData(correct.get(), saved);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(WageRows(), 3);
  EXPECT_EQ(GridRows(view), 3);
  EXPECT_EQ(view->lblSRE->Caption(), QStringLiteral("收入总额：19001.00 元"));
}

// A file that is no workbook saves nothing.
TEST_F(FillListActions, AFileThatIsNoWorkbookImportsNothing) {
  AddWages(1);
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("bad.xls"));
  QFile bad(file);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("no workbook");
  // Closed first, so that the text is on disk when the import opens the file.
  bad.close();
  Shown();
  Answer(file);
  // No script for the mapping dialog is set up here, as the import has to give up before it gets
  // that far. There is no result view then either.
  EXPECT_FALSE(view->DoImportExcel());
  EXPECT_FALSE(view->ImportResultView());
  EXPECT_EQ(WageRows(), 1);
  EXPECT_FALSE(Shown().isEmpty()) << "the reason is shown";
}

// --- the error list

TEST_F(FillListActions, TheErrorListDeletesAfterYesAndSavesItsRows) {
  AddWages(2);
  const IntfPtr<IKel_YKYJ_TaxItemManager> manager = Kel_YKYJ_CategoryManager()->GetGZXJManager();
  IntfPtr<IKel_YKYJ_TaxItems> items;
  manager->NewTaxItems(items);
  ASSERT_EQ(manager->LoadObjects(items, true, nullptr, nullptr, nullptr), 0);
  // After the load the test goes on with the set the manager hands out, and marks its items with
  // errors below.
  items = manager->GetTaxItems();
  ASSERT_EQ(items->GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    items->GetTaxItem(i, item);
    // The errors travel as a JSON array in the item's text. PropName is empty because this error
    // concerns the person and no single column.
    item->SetVerifyInfo(QStringLiteral(R"([{"PropName":"","ErrorMsg":"人员已不在登记信息中","Type":"Error"}])"));
  }
  IntfPtr<IKel_YKYJ_TaxItems> empty;
  manager->NewTaxItems(empty);
  bool opened = false;
  WithDialog<Tfrm_ErrorTaxItemList>([&](Tfrm_ErrorTaxItemList*) { opened = true; },
                                    [&] { ShowErrorTaxItemList(QStringLiteral("x"), manager.get(), empty.get()); });
  EXPECT_FALSE(opened) << "an empty list opens nothing";

  QTemporaryDir dir;
  Shown();
  WithDialog<Tfrm_ErrorTaxItemList>(
      [&](Tfrm_ErrorTaxItemList* d) {
        EXPECT_EQ(d->Caption(), QStringLiteral("正常工资薪金所得_纳税基础信息校验结果"));
        EXPECT_FALSE(d->btnBtnSave->Visible());
        TFormDriver::SavePng(d, QStringLiteral("resident-error-list.png"));
        // This answer is for the save dialog and must be queued ahead of the yes and no below, as
        // answers are used in turn. Saving also has to come before clearing, while both rows are
        // still in the list.
        Answer(dir.filePath(QStringLiteral("errors.txt|1")));
        // The button is hidden, so its handler is called directly instead of being clicked.
        d->btnBtnSaveClick(nullptr);
        Answer(QStringLiteral("0"));
        TFormDriver::Click(d->btnClear);
        EXPECT_EQ(WageRows(), 2) << "no deletes nothing";
        Answer(QStringLiteral("1"));
        TFormDriver::Click(d->btnClear);
      },
      [&] { ShowErrorTaxItemList(QStringLiteral("正常工资薪金所得"), manager.get(), items.get()); });
  EXPECT_EQ(WageRows(), 0);
  const QStringList shown = Shown();
  EXPECT_TRUE(shown.contains(QStringLiteral("保存完成！"))) << shown.join(u'\n').toStdString();
  QFile file(dir.filePath(QStringLiteral("errors.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The file starts with the three bytes of the UTF-8 mark. They are cut off before decoding, or
  // the first heading would not compare equal.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  // Lines end in CR LF; empty parts are skipped so that a closing line break does not count as a
  // line. One heading and two items make three.
  const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("工号\t姓名\t所得项目\t收入额\t错误信息"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("P1\t人员1\t"))) << lines[1].toStdString();
}

// --- the prefill

TEST_F(FillListActions, ThePrefillNeedsRowsAndACheckedRowForTheSelectedScope) {
  TFrm_YKYJView_ReportFill* view = Open();
  ASSERT_TRUE(view);
  Shown();
  view->btnZXFJKCYTClick(nullptr);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("请在所有人员的收入信息填写完成后，再使用该预填功能。")});
  // The old view loaded an empty month, so it is freed and a new one opened once the wages are in
  // the database.
  FreeObject(view);

  AddWages(2);
  view = Open();
  ASSERT_TRUE(view);
  Shown();
  WithDialog<Tfrm_YKYJSelect>(
      [](Tfrm_YKYJSelect* d) {
        EXPECT_TRUE(d->rbfw1->Checked()) << "nothing checked: all persons";
        // The scope is switched to the selected persons although no row is checked. The complaint
        // comes after the dialog is confirmed, not from the dialog itself.
        TFormDriver::Click(d->rbfw2);
        TFormDriver::Click(d->cbEnter);
        TFormDriver::Click(d->btnEnter);
      },
      [&] { view->btnZXFJKCYTClick(nullptr); });
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("请选择需要自动预填的人员。")});
}

TEST_F(FillListActions, TheConfirmationIsEnabledOnlyWhileTheBoxIsTicked) {
  // The scope goes in as 2 and has to preselect rbfw2. The message starts as "x" so that the empty
  // text expected later proves the call has cleared it.
  int32_t scope = 2, confirmed = 0;
  QString message = QStringLiteral("x");
  EXPECT_EQ(WithDialog<Tfrm_YKYJSelect>(
                [](Tfrm_YKYJSelect* d) {
                  EXPECT_TRUE(d->rbfw2->Checked());
                  EXPECT_FALSE(d->btnEnter->Enabled());
                  TFormDriver::Click(d->cbEnter);
                  EXPECT_TRUE(d->btnEnter->Enabled());
                  TFormDriver::SavePng(d, QStringLiteral("resident-prefill-select.png"));
                  TFormDriver::Click(d->cbEnter);
                  EXPECT_FALSE(d->btnEnter->Enabled());
                  // Leaving by this button makes the call return 2 with confirmed still 0; the
                  // confirmed run further down returns 1 and hands back scope 1 and confirmed 1.
                  TFormDriver::Click(d->btnCanle);
                },
                [&] { return ShowYKYJSelect(scope, confirmed, message); }),
            2);
  EXPECT_TRUE(message.isEmpty());
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(WithDialog<Tfrm_YKYJSelect>(
                [](Tfrm_YKYJSelect* d) {
                  TFormDriver::Click(d->rbfw1);
                  TFormDriver::Click(d->cbEnter);
                  TFormDriver::Click(d->btnEnter);
                },
                [&] { return ShowYKYJSelect(scope, confirmed, message); }),
            1);
  EXPECT_EQ(scope, 1);
  EXPECT_EQ(confirmed, 1);
}

TEST_F(FillListActions, TheDuplicateDialogAnswersByItsChoiceAndSavesItsLines) {
  const QStringList lines{QStringLiteral("B 住房贷款利息与住房租金同时采集")};
  QTemporaryDir dir;
  Shown();
  EXPECT_FALSE(WithDialog<Tfrm_YKYJCheckRes>(
      [&](Tfrm_YKYJCheckRes* d) {
        // In this dialog btnCanle is the button that confirms. Without a choice it shows the hint
        // and leaves the dialog open, so the script can go on with it.
        TFormDriver::Click(d->btnCanle);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("请先选择处理方式后，再点击【确定】按钮。")});
        TFormDriver::Click(d->rbJX);
        TFormDriver::SavePng(d, QStringLiteral("resident-prefill-checkres.png"));
        // The name has no ending, and the lines are looked for in dup.txt below.
        Answer(dir.filePath(QStringLiteral("dup")));
        TFormDriver::Click(d->btnSave);
        const QStringList shown = Shown();
        EXPECT_TRUE(shown.contains(QStringLiteral("SaveFileDialog|保存|") + QDir::homePath() + QLatin1Char('/')))
            << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("保存成功")));
        // The title bar's close stops the prefill, whatever was chosen.
        d->btnCloseClick(nullptr);
      },
      [&] { return ShowYKYJCheckRes(lines); }));
  QFile file(dir.filePath(QStringLiteral("dup.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(lines.first()));
  // The same choice confirmed by btnCanle gives true, so the way the dialog is left decides and
  // not the radio button alone.
  EXPECT_TRUE(WithDialog<Tfrm_YKYJCheckRes>(
      [](Tfrm_YKYJCheckRes* d) {
        TFormDriver::Click(d->rbJX);
        TFormDriver::Click(d->btnCanle);
      },
      [&] { return ShowYKYJCheckRes(lines); }));
}

TEST(PrefillCheckRes, TheSavedNameEndsWithTxt) {
  // Other than in ExportFileName, an ending is replaced and not added to: dup.csv becomes dup.txt.
  // A dot in a folder's name does not count, so /tmp/a.b/dup keeps its folder and becomes
  // /tmp/a.b/dup.txt.
  const struct {
    const char* chosen;
    const char* file;
  } cases[] = {{"/tmp/dup", "/tmp/dup.txt"}, {"/tmp/dup.csv", "/tmp/dup.txt"}, {"/tmp/a.b/dup", "/tmp/a.b/dup.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(CheckResFileName(QLatin1String(c.chosen)), QLatin1String(c.file));
  }
}

}  // namespace
