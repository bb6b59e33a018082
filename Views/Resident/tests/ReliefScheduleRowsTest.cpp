// The relief schedule's view and its item dialog over the real resident
// services, for what the schedule tests beside it leave out: the main view
// told after a save, the export's file names and an empty month, an import
// that reads no row, the check-result dialog of invalid summaries with
// "清除", the search rules, the fill image on either tab, the template and a
// file in use, and the dialog's add, delete and moves in an open and in a
// declared month.

#include "CalcViewFixture.h"
#include "ResidentTenKinds.h"
#include "ResidentTestHelpers.h"
#include "ResidentViewFixture.h"
#include "ScheduleCellTyping.h"

#include "Views/Resident/YKYJFuBFillJMSE.h"
#include "Views/Resident/YKYJJMSEEdit.h"

#include "CONTROLS/Grid/f_VstEditor.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelTabControl.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/Fennick/FennickComboBox.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/WindowHandles.h"

#include <QFile>

#include <sys/file.h>

using namespace Wendle;

namespace {

class ReliefScheduleRowsTest : public ResidentViewTest {
 protected:
  void SetUp() override {
    ResidentViewTest::SetUp();
    recorder = GetUIService().As<IUIRecorder>();
    AddTwoPersons();
  }
  void TearDown() override {
    FreeJMSEEdit();
    if (view) FreeObject(view);
    recorder = nullptr;
    ResidentViewTest::TearDown();
  }

  // A wage of the person in March with the reduced tax.
  static void Reduce(const QString& nsrid, const QString& amount) {
    ResidentTenKinds::Save(&IKel_YKYJ_CategoryManager::GetGZXJManager, nsrid, QStringLiteral("202403"),
                           {{"SRE", QStringLiteral("20000")}, {"JMSE", amount}});
  }
  static IntfPtr<IKel_YKYJ_JMXXManager> Relief() {
    return Kel_YKYJ_CategoryManager()->GetJMXXManager().As<IKel_YKYJ_JMXXManager>();
  }
  // The person's reduction filled with one item, saved through the manager.
  static void FillReduction(const QString& nsrid, int amount) {
    const IntfPtr<IKel_YKYJ_JMXXManager> relief = Relief();
    ASSERT_EQ(relief->LoadSummarys(QStringLiteral("202403"), 0), 0);
    const IntfPtr<IKel_YKYJ_JMSummarys> list = relief->GetJMSESummarys();
    for (int i = 0; i < list->GetCount(); ++i) {
      if (list->GetSummary(i)->GetNSRID() != nsrid) continue;
      const IntfPtr<IKel_YKYJ_JMSummary> copy = relief->NewJMSummary();
      copy->Assign(list->GetSummary(i).get());
      const IntfPtr<IKel_YKYJ_JMItem> item = relief->NewJMItem();
      item->SetJMSX(QStringLiteral("JS05-01"));
      item->SetJMXZ(QStringLiteral("JS05-01-1"));
      item->SetJMJE(Currency(amount));
      copy->GetItems()->AddJMItem(item.get());
      ASSERT_EQ(relief->SaveJMSummary(copy.get(), nullptr), 0) << relief->GetErrorInfo()->GetText().toStdString();
      return;
    }
    FAIL() << "no reduction of " << nsrid.toStdString();
  }

  // The view as the view centre makes it, shown and loaded.
  Tfrm_YKYJFuBFill_JMSE* Open(const QString& params = {}) {
    const intptr_t handle = ShowJMFuBInfoExt(params);
    EXPECT_GT(handle, 0);
    auto* form = dynamic_cast<Tfrm_YKYJFuBFill_JMSE*>(FindWindowTarget(static_cast<HWND>(handle)));
    if (!form) return nullptr;
    view = form;
    form->SetBounds(0, 0, 1240, 560);
    TFormDriver::Show(form);
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return !form->tmrLoad->Enabled(); }));
    TFormDriver::ProcessMessages();
    return form;
  }
  void Close() {
    FreeObject(view);
    view = nullptr;
  }
  // Opens the dialog of the grid's first row with "修改"; the answer runs inside it.
  int Modify(Tfrm_YKYJFuBFill_JMSE* form, const std::function<void(Tfrm_YKYJJMSEEdit*)>& inside) {
    TFormAnswer<Tfrm_YKYJJMSEEdit> answer(inside);
    TVirtualNode* node = form->ActiveGrid()->RootNode(0);
    form->ActiveGrid()->SetFocusedNode(node);
    form->ActiveGrid()->SetSelected(node, true);
    form->btnModifyClick(nullptr);
    TFormDriver::ProcessMessages();
    return answer.Shown;
  }
  // Types into a cell through its editor; a drop-down takes the entry at the index.
  static void Type(TVirtualStringTree* grid, int row, int column, const QString& text, int entry = -1) {
    TypeIntoCell(grid, row, column, text, entry);
  }
  // The first matter and nature the dictionary offers, and the amount.
  static void FillRow(Tfrm_YKYJJMSEEdit* d, int row, const QString& amount) {
    Type(d->Grid(), row, 1, {}, 1);
    Type(d->Grid(), row, 2, {}, 1);
    Type(d->Grid(), row, 3, amount);
  }
  // A click on the row's add (or delete) image, found by moving the pointer along its cell.
  static void ClickImage(Tfrm_YKYJJMSEEdit* d, int row, bool add) {
    TVirtualStringTree* grid = d->Grid();
    const TRect cell = grid->GetDisplayRect(grid->RootNode(row), 4, false);
    const int y = (cell.Top + cell.Bottom) / 2;
    for (int x = cell.Left + 1; x < cell.Right; ++x) {
      TFormDriver::MouseMove(grid, TPoint(x, y));
      if (add ? d->OnAdd() : d->OnDelete()) {
        TFormDriver::ClickAt(grid, TPoint(x, y));
        return;
      }
    }
    ADD_FAILURE() << "no " << (add ? "add" : "delete") << " image in row " << row;
  }
  QStringList Asked(const QString& kind) { return recorder->Shown().filter(kind + QLatin1Char('|')); }

  IntfPtr<IUIRecorder> recorder;
  TCustomForm* view = nullptr;
};

}  // namespace

// A save in the dialog posts the refresh to the main view named in the
// parameters, once; a dialog closed without saving posts nothing.
TEST_F(ReliefScheduleRowsTest, ASaveTellsTheMainViewAndAnUnsavedCloseDoesNot) {
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  auto* main = CreateForm<TRefreshCountingForm>(nullptr);
  TFormDriver::Show(main);
  auto* form = Open(QStringLiteral("FYKYJMainForm=%1;").arg(main->Handle()));
  ASSERT_TRUE(form);
  EXPECT_EQ(form->MainView(), main->Handle());

  EXPECT_EQ(Modify(form,
                   [&](Tfrm_YKYJJMSEEdit* d) {
                     FillRow(d, 0, QStringLiteral("100"));
                     recorder->QueueAnswer(QStringLiteral("2"));  // "不保存"
                     TFormDriver::Click(d->btnCancel);
                   }),
            1);
  TFormDriver::ProcessMessages();
  EXPECT_EQ(main->Refreshes, 0);

  EXPECT_EQ(Modify(form,
                   [&](Tfrm_YKYJJMSEEdit* d) {
                     FillRow(d, 0, QStringLiteral("100"));
                     TFormDriver::Click(d->btnSave);
                     TFormDriver::Click(d->btnCancel);
                   }),
            1);
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return main->Refreshes > 0; }));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(main->Refreshes, 1);
  EXPECT_EQ(form->lblRS->Caption(), QStringLiteral("1 人"));
  Close();
  FreeObject(main);
}

// The export's proposed name drops what would leave the folder; the name
// chosen is kept when it ends in ".xls" in any case, else ".xls" follows it;
// a search does not narrow what is written.
TEST_F(ReliefScheduleRowsTest, TheExportWritesEverySummaryUnderTheNameChosen) {
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  Reduce(QStringLiteral("B"), QStringLiteral("50"));
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(12);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
  agent->SetKJYWRBM(QStringLiteral("91310000MA1FL00001"));
  agent->SetNSRMC(QStringLiteral("../申城/贸易\\公司"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  auto* form = Open();
  ASSERT_TRUE(form);
  TFormDriver::Click(form->btnSearchToggle);
  form->edtXM->SetText(QStringLiteral("李"));
  TFormDriver::Click(form->btnQuery);
  ASSERT_EQ(Rows(form->VSTJMSE).size(), 1);
  Shown();

  struct TCase {
    const char* Typed;
    const char* Written;
  };
  // clang-format off
  const TCase cases[] = {
      {"a.XLS", "a.XLS"},      // upper case is still the extension
      {"b.xls", "b.xls"},
      {"c.txt", "c.txt.xls"},  // another extension stays, ".xls" follows
      {"d", "d.xls"},
  };
  // clang-format on
  const IntfPtr<IExcelService> excel = GetExcelService();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const QString typed = root.Path() + QLatin1Char('/') + QLatin1String(c.Typed);
    const QString written = root.Path() + QLatin1Char('/') + QLatin1String(c.Written);
    recorder->QueueAnswer(typed);
    TFormDriver::Click(form->btnExport);
    const QStringList shown = recorder->Shown();
    recorder->ClearShown();
    EXPECT_TRUE(
        shown.contains(QStringLiteral("SaveFileDialog|减免信息保存|申城贸易公司_2024年03月_综合所得减免事项附表")))
        << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("ShowInfo||导出成功。"))) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(written));
    if (typed != written) {
      EXPECT_FALSE(QFile::exists(typed));
    }
    ASSERT_TRUE(excel->OpenFile(written)) << excel->GetLastError().toStdString();
    EXPECT_EQ(excel->GetWorkBook()->GetActiveSheet()->GetRowCount(), 3) << "a header and both summaries";
    excel->CloseFile();
  }
}

// A month without relief summaries exports nothing and asks for no file.
TEST_F(ReliefScheduleRowsTest, AnExportOfAMonthWithoutSummariesSaysSoAndAsksNothing) {
  AddItems(Kel_YKYJ_CategoryManager()->GetGZXJManager().get(), {{QStringLiteral("A"), QStringLiteral("20000")}});
  auto* form = Open();
  ASSERT_TRUE(form);
  EXPECT_TRUE(Rows(form->VSTJMSE).isEmpty());
  TFormDriver::SavePng(form, QStringLiteral("resident-schedule-relief-empty.png"));
  Shown();
  TFormDriver::Click(form->btnExport);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("您2024年03月无减免事项和税收协定记录。")});
}

// An import whose rows all fail shows the result list alone: no question, nothing saved.
TEST_F(ReliefScheduleRowsTest, AnImportThatReadsNoRowShowsTheResultAndSavesNothing) {
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  auto* form = Open();
  ASSERT_TRUE(form);
  // The month's export has the summary's row without a matter: it cannot be read back.
  const QString file = root.Path() + QStringLiteral("/空.xls");
  recorder->QueueAnswer(file);
  TFormDriver::Click(form->btnExport);
  ASSERT_TRUE(QFile::exists(file));
  Shown();

  recorder->QueueAnswer(file);
  recorder->QueueAnswer(QStringLiteral("1"));  // would be "继续导入", were it asked
  form->DoImport();
  const QStringList shown = recorder->Shown();
  const QString all = shown.join(u'\n');
  EXPECT_EQ(Asked(QStringLiteral("OpenFileDialog")), QStringList{QStringLiteral("OpenFileDialog|打开|")});
  const QStringList results = shown.filter(QStringLiteral("|导入结果|"));
  ASSERT_EQ(results.size(), 1) << all.toStdString();
  EXPECT_TRUE(shown.filter(QStringLiteral("继续导入")).isEmpty()) << all.toStdString();
  EXPECT_TRUE(shown.filter(QStringLiteral("导入成功")).isEmpty()) << all.toStdString();
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_JMSXB")), 0);
  EXPECT_EQ(Rows(form->VSTJMSE).value(0).section(QLatin1Char('|'), 6, 6), QStringLiteral("未填写"));
}

// Stored items without a summary of the month are shown at load with their
// reason; "清除" asks first, deletes them on yes and closes; no more at the next load.
TEST_F(ReliefScheduleRowsTest, InvalidSummariesAreListedAndClearedOnYes) {
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  Exec(
      QStringLiteral("INSERT INTO Kel_YKYJ_JMSXB (KJYWRID, SDYF, NSRID, SDXM, JMLX, XH, JMSX, JMXZ, JMJE) VALUES "
                     "(12, '202403', 'B', '0101', 0, 1, 'JS05-01', 'JS05-01-1', 30), "
                     "(12, '202403', 'GONE', '0101', 1, 1, 'JS05-01', 'JS05-01-1', 20)"));
  QStringList listed;
  int stays = 0;
  TFormAnswer<Tfrm_ErrorJMSXItemList> answer([&](Tfrm_ErrorJMSXItemList* d) {
    EXPECT_EQ(d->Caption(), QStringLiteral("个人所得税减免事项报告表_错误提示"));
    EXPECT_EQ(d->lblSysTitle->Caption(), QStringLiteral("减免事项基础信息校验结果"));
    listed = Rows(d->Grid()->MainTree());
    TFormDriver::SavePng(d, QStringLiteral("resident-schedule-relief-invalid.png"));
    // No: nothing cleared, the dialog stays.
    TFormDriver::Click(d->btnClear);
    stays = d->Visible() && d->ModalResult() == mrNone;
    recorder->QueueAnswer(QStringLiteral("1"));
    TFormDriver::Click(d->btnClear);
  });
  auto* form = Open();
  ASSERT_TRUE(form);
  ASSERT_EQ(answer.Shown, 1);
  EXPECT_TRUE(stays);
  EXPECT_EQ(listed, (QStringList{QStringLiteral("B|李四|%1|IDB|未填写减税收入，无需填写减免事项附表")
                                     .arg(GetZZLXCodeDict()->GetCaption(QStringLiteral("201"))),
                                 QStringLiteral("||||无此人信息:NSRID[GONE]")}));
  EXPECT_EQ(Asked(QStringLiteral("Confirm")).size(), 2);
  EXPECT_TRUE(recorder->Shown().contains(QStringLiteral("ShowInfo|删除结果|成功清除2条校验结果数据。")))
      << recorder->Shown().join(u'\n').toStdString();
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_JMSXB")), 0);
  ASSERT_EQ(Rows(form->VSTJMSE).size(), 1);
  Close();

  TFormAnswer<Tfrm_ErrorJMSXItemList> again([](Tfrm_ErrorJMSXItemList* d) { TFormDriver::Click(d->btnClose); });
  ASSERT_TRUE(Open());
  EXPECT_EQ(again.Shown, 0);
}

// "增加" under a last row that is not complete adds nothing and says why; a
// complete one adds a blank row.
TEST_F(ReliefScheduleRowsTest, AddingUnderAnIncompleteRowAddsNothing) {
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  auto* form = Open();
  ASSERT_TRUE(form);
  Shown();
  struct TCase {
    const char* Rule;
    int Matter;  // the drop-down's entry; 0 the prompt
    int Nature;
    const char* Amount;
    unsigned Rows;  // after the click
    QStringList Said;
  };
  const TCase cases[] = {
      {"a blank row", 0, 0, "", 1, {QStringLiteral("请先填写完整信息。")}},
      {"a matter alone", 1, 0, "", 1, {QStringLiteral("请先填写完整信息。")}},
      {"matter and nature, amount 0", 1, 1, "0", 1, {QStringLiteral("请先填写完整信息。")}},
      {"the amount alone", 0, 0, "100", 1, {QStringLiteral("请先填写完整信息。")}},
      {"a complete row", 1, 1, "100", 2, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    EXPECT_EQ(Modify(form,
                     [&](Tfrm_YKYJJMSEEdit* d) {
                       ASSERT_EQ(d->Grid()->RootNodeCount(), 1u);
                       if (c.Matter) Type(d->Grid(), 0, 1, {}, c.Matter);
                       if (c.Nature) Type(d->Grid(), 0, 2, {}, c.Nature);
                       if (*c.Amount) Type(d->Grid(), 0, 3, QLatin1String(c.Amount));
                       Shown();
                       ClickImage(d, 0, true);
                       EXPECT_EQ(d->Grid()->RootNodeCount(), c.Rows);
                       EXPECT_EQ(Shown(), c.Said);
                       if (c.Rows == 2)
                         TFormDriver::SavePng(d, QStringLiteral("resident-schedule-relief-edit-added.png"));
                       if (d->HasChanges()) recorder->QueueAnswer(QStringLiteral("2"));  // "不保存"
                       TFormDriver::Click(d->btnCancel);
                     }),
              1);
    Shown();
  }
  EXPECT_EQ(form->DisplayList(form->VSTJMSE)->GetSummary(0)->GetItems()->GetCount(), 0) << "edits stay in the copy";
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_JMSXB")), 0);
}

// A declared month: the images say "本月已经申报…" and change nothing, no cell
// opens an editor, "保存" is disabled, and the moves between persons work
// without a question.
TEST_F(ReliefScheduleRowsTest, ADeclaredMonthRefusesAddAndDeleteButMoves) {
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  Reduce(QStringLiteral("B"), QStringLiteral("50"));
  FillReduction(QStringLiteral("A"), 100);
  FillReduction(QStringLiteral("B"), 50);
  SetDeclareFlags(2, 0);
  auto* form = Open();
  ASSERT_TRUE(form);
  ASSERT_EQ(Rows(form->VSTJMSE).size(), 2);
  Shown();
  QStringList people;
  EXPECT_EQ(Modify(form,
                   [&](Tfrm_YKYJJMSEEdit* d) {
                     TVirtualStringTree* grid = d->Grid();
                     EXPECT_EQ(d->Caption(), QStringLiteral("减免税额明细查看"));
                     EXPECT_FALSE(d->btnSave->Enabled());
                     ASSERT_EQ(grid->RootNodeCount(), 1u);
                     TFormDriver::SavePng(d, QStringLiteral("resident-schedule-relief-edit-declared.png"));
                     ClickImage(d, 0, true);
                     ClickImage(d, 0, false);
                     EXPECT_EQ(Shown(), (QStringList{QStringLiteral("本月已经申报，不能进行增加！"),
                                                     QStringLiteral("本月已经申报，不能进行删除！")}));
                     EXPECT_EQ(grid->RootNodeCount(), 1u);
                     for (int column = 0; column < 5; ++column)
                       EXPECT_FALSE(grid->EditNode(grid->RootNode(0), column)) << column;
                     const TRect amount = grid->GetDisplayRect(grid->RootNode(0), 3, false);
                     const TPoint inside((amount.Left + amount.Right) / 2, (amount.Top + amount.Bottom) / 2);
                     TFormDriver::MouseMove(grid, inside);
                     TFormDriver::ClickAt(grid, inside);
                     EXPECT_FALSE(grid->IsEditing());

                     people << d->lblXM->Caption() + d->lblTotal->Caption();
                     TFormDriver::Click(d->btnNext);
                     people << d->lblXM->Caption() + d->lblTotal->Caption();
                     EXPECT_FALSE(d->btnNext->Enabled());
                     EXPECT_EQ(grid->RootNodeCount(), 1u);
                     EXPECT_EQ(grid->Text(grid->RootNode(0), 3), QStringLiteral("50.00"));
                     TFormDriver::Click(d->btnPrior);
                     people << d->lblXM->Caption() + d->lblTotal->Caption();
                     EXPECT_FALSE(d->btnPrior->Enabled());
                     EXPECT_EQ(d->Caption(), QStringLiteral("减免税额明细查看"));
                     TFormDriver::Click(d->btnCancel);
                   }),
            1);
  EXPECT_EQ(people, (QStringList{QStringLiteral("姓名：张三100.00"), QStringLiteral("姓名：李四50.00"),
                                 QStringLiteral("姓名：张三100.00")}));
  EXPECT_TRUE(Asked(QStringLiteral("AskButtons")).isEmpty());
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_JMSXB")), 2);
}

// The search keeps a summary when each filled text is inside the person's
// field (letter case counts) or the summary has no person, and the state
// matches; a summary without a person fails only the state.
TEST_F(ReliefScheduleRowsTest, TheSearchKeepsInnerMatchesAndSummariesWithoutAPerson) {
  AddPerson(QStringLiteral("BA12"), QStringLiteral("王五"));
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  Reduce(QStringLiteral("BA12"), QStringLiteral("30"));
  Exec(
      QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE, GXBZ, JMSE) "
                     "VALUES (12, 'X9', '202403', '0101', 20000, 1, 40)"));
  FillReduction(QStringLiteral("A"), 100);
  auto* form = Open();
  ASSERT_TRUE(form);
  ASSERT_EQ(Rows(form->VSTJMSE).size(), 3);
  TFormDriver::Click(form->btnSearchToggle);
  EXPECT_TRUE(form->cbbFillState->Enabled());
  struct TCase {
    const char* Rule;
    const char16_t* GH;
    const char16_t* ZZHM;
    int State;         // the combo's entry: 0 "全部", 1 "未填写", 2 "已填写"
    QStringList Kept;  // the employee numbers of the rows kept
  };
  const TCase cases[] = {
      {"inside the number, not only at its start", u"A1", u"", 0, {QStringLiteral("BA12"), QString()}},
      {"the document number", u"", u"IDA", 0, {QStringLiteral("A"), QString()}},
      {"letter case counts", u"a", u"", 0, {QString()}},
      {"the state alone", u"", u"", 2, {QStringLiteral("A")}},
      {"text and state", u"A", u"", 1, {QStringLiteral("BA12"), QString()}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    form->edtGH->SetText(QString::fromUtf16(c.GH));
    form->edtZZHM->SetText(QString::fromUtf16(c.ZZHM));
    form->cbbFillState->SetItemIndex(c.State);
    TFormDriver::Click(form->btnQuery);
    QStringList kept;
    for (const QString& row : Rows(form->VSTJMSE)) kept << row.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(kept, c.Kept);
  }
  TFormDriver::SavePng(form, QStringLiteral("resident-schedule-relief-search-state.png"));
  TFormDriver::Click(form->btnReset);
  EXPECT_EQ(Rows(form->VSTJMSE).size(), 3);
  EXPECT_EQ(form->cbbFillState->GetText(), QStringLiteral("全部"));
}

// On each tab: the fill image under the pointer is a hand and opens the
// dialog of its row; "修改" with the focused row not selected says what to select.
TEST_F(ReliefScheduleRowsTest, TheFillImageOpensTheRowsDialogOnEitherTab) {
  ResidentTenKinds::Save(&IKel_YKYJ_CategoryManager::GetGZXJManager, QStringLiteral("A"), QStringLiteral("202403"),
                         {{"SRE", QStringLiteral("20000")}, {"JMSE", QStringLiteral("100")}});
  ResidentTenKinds::Save(&IKel_YKYJ_CategoryManager::GetGZXJManager, QStringLiteral("B"), QStringLiteral("202403"),
                         {{"SRE", QStringLiteral("20000")}, {"MSSD", QStringLiteral("50")}});
  auto* form = Open();
  ASSERT_TRUE(form);
  ASSERT_TRUE(form->pnlTabs->Visible());
  struct TCase {
    TKelTabControl* Tab;
    TVirtualStringTree* Grid;
    const char* Caption;
    const char* Person;
    const char* Select;
  };
  const TCase cases[] = {
      {form->tabJMSE, form->VSTJMSE, "减免税额明细编辑", "姓名：张三", "请选择需要修改的减免税额。"},
      {form->tabMSSD, form->VSTMSSD, "免税收入明细编辑", "姓名：李四", "请选择需要修改的免税收入。"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    TFormDriver::Click(c.Tab);
    ASSERT_EQ(form->ActiveGrid(), c.Grid);
    Shown();
    c.Grid->ClearSelection();
    c.Grid->SetFocusedNode(c.Grid->RootNode(0));
    form->btnModifyClick(nullptr);
    EXPECT_EQ(Shown(), QStringList{QString::fromUtf8(c.Select)});

    QString caption, person;
    TFormAnswer<Tfrm_YKYJJMSEEdit> answer([&](Tfrm_YKYJJMSEEdit* d) {
      caption = d->Caption();
      person = d->lblXM->Caption();
      TFormDriver::Click(d->btnCancel);
    });
    const TRect cell = c.Grid->GetDisplayRect(c.Grid->RootNode(0), 7, false);
    const int y = (cell.Top + cell.Bottom) / 2;
    int x = cell.Left + 1;
    while (x < cell.Right && (TFormDriver::MouseMove(c.Grid, TPoint(x, y)), !form->Hovering(c.Grid))) ++x;
    ASSERT_LT(x, cell.Right) << "no fill image";
    EXPECT_EQ(c.Grid->Cursor(), crHandPoint);
    TFormDriver::ClickAt(c.Grid, TPoint(x, y));
    TFormDriver::ProcessMessages();
    EXPECT_EQ(answer.Shown, 1);
    EXPECT_EQ(caption, QString::fromUtf8(c.Caption));
    EXPECT_EQ(person, QString::fromUtf8(c.Person));
    TFormDriver::MouseMove(c.Grid, TPoint(cell.Right - 4, y));
    EXPECT_FALSE(form->Hovering(c.Grid));
    EXPECT_NE(c.Grid->Cursor(), crHandPoint);
  }
}

// "模板下载" writes the template's header row; an export onto a file that
// another program holds names the file and leaves it as it was.
TEST_F(ReliefScheduleRowsTest, TheTemplateIsWrittenAndAFileInUseIsLeftAlone) {
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  auto* form = Open();
  ASSERT_TRUE(form);
  Shown();
  recorder->QueueAnswer(root.Path() + QStringLiteral("/模板"));
  form->DoDownloadTemplate();
  EXPECT_EQ(Shown(),
            (QStringList{QStringLiteral("SaveFileDialog|减免事项附表|减免事项附表"), QStringLiteral("导出成功。")}));
  const IntfPtr<IExcelService> excel = GetExcelService();
  ASSERT_TRUE(excel->OpenFile(root.Path() + QStringLiteral("/模板.xls"))) << excel->GetLastError().toStdString();
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  QStringList header;
  for (int c = 0; c < sheet->GetColumnCount(); ++c) header << sheet->GetCellText(c, 0);
  excel->CloseFile();
  EXPECT_EQ(header.join(u','),
            QStringLiteral("工号,*姓名,*证照类型,*证照号码,*所得项目,*减免类型,*减免事项,*减免性质,*减免金额"));

  const QString held = root.Path() + QStringLiteral("/a.xls");
  QFile file(held);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.flush();
  ASSERT_EQ(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);
  recorder->QueueAnswer(held);
  TFormDriver::Click(form->btnExport);
  EXPECT_TRUE(Shown().contains(QStringLiteral("\"a.xls\"文件正在被使用，请先关闭该文件，再进行本操作。")));
  file.close();
  QFile again(held);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), QByteArray("x"));
}

// A move with unsaved edits follows the answer: "保存" saves and moves, or
// stays when the save fails; "取消" stays with the edits kept.
TEST_F(ReliefScheduleRowsTest, AMoveWithUnsavedEditsFollowsTheAnswer) {
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  Reduce(QStringLiteral("B"), QStringLiteral("50"));
  auto* form = Open();
  ASSERT_TRUE(form);
  struct TCase {
    const char* Rule;
    const char* Amount;  // typed after the first matter and nature; empty: none
    const char* Answer;
    const char* Shows;  // the person shown after "下一条"
    QStringList Said;
    int Stored;
  };
  const TCase cases[] = {
      {"取消 stays with the edits", "100", "3", "姓名：张三", {}, 0},
      {"a failing save stays", "", "1", "姓名：张三", {QStringLiteral("请先填写完整信息。")}, 0},
      {"保存 saves and moves", "100", "1", "姓名：李四", {QStringLiteral("保存成功。")}, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    EXPECT_EQ(
        Modify(form,
               [&](Tfrm_YKYJJMSEEdit* d) {
                 Type(d->Grid(), 0, 1, {}, 1);
                 Type(d->Grid(), 0, 2, {}, 1);
                 if (*c.Amount) Type(d->Grid(), 0, 3, QLatin1String(c.Amount));
                 Shown();
                 recorder->QueueAnswer(QLatin1String(c.Answer));
                 TFormDriver::Click(d->btnNext);
                 const QStringList said = Shown();
                 EXPECT_EQ(said.filter(QStringLiteral("您的数据尚未保存,是否保存?")).size(), 1);
                 EXPECT_EQ(said.filter(QStringLiteral("AskButtons|")).size(), 1);
                 QStringList others = said;
                 others.removeIf([](const QString& line) { return line.startsWith(QLatin1String("AskButtons|")); });
                 EXPECT_EQ(others, c.Said);
                 EXPECT_EQ(d->lblXM->Caption(), QString::fromUtf8(c.Shows));
                 const bool stayed = d->lblXM->Caption() == QStringLiteral("姓名：张三");
                 EXPECT_EQ(d->HasChanges(), stayed) << "the edits are kept where it stays";
                 if (stayed) {
                   EXPECT_FALSE(d->WorkingCopy()->GetItems()->GetJMItem(0)->GetJMSX().isEmpty());
                 }
                 if (d->HasChanges()) recorder->QueueAnswer(QStringLiteral("2"));  // "不保存"
                 TFormDriver::Click(d->btnCancel);
               }),
        1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_JMSXB")), c.Stored);
  }
}

// A release below the rows (a drag's end) keeps only the focused row
// selected; "修改" without a focused row does nothing.
TEST_F(ReliefScheduleRowsTest, AReleaseBelowTheRowsKeepsOnlyTheFocusedRow) {
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  Reduce(QStringLiteral("B"), QStringLiteral("50"));
  auto* form = Open();
  ASSERT_TRUE(form);
  Shown();
  TVirtualStringTree* grid = form->VSTJMSE;
  grid->SetFocusedNode(nullptr);
  form->btnModifyClick(nullptr);
  EXPECT_TRUE(Shown().isEmpty());

  grid->SetSelected(grid->RootNode(0), true);
  grid->SetFocusedNode(grid->RootNode(1));
  grid->SetSelected(grid->RootNode(1), true);
  ASSERT_EQ(grid->SelectedCount(), 2u);
  const TRect last = grid->GetDisplayRect(grid->RootNode(1), 1, false);
  // The end of a drag that selected both rows, released where there is no row.
  TFormDriver::MouseUp(grid, TPoint(last.Left + 10, last.Bottom + 60));
  EXPECT_EQ(grid->SelectedCount(), 1u);
  EXPECT_TRUE(grid->Selected(grid->FocusedNode()));
}

// Each opening enables the moves from the row it opens on, whatever the
// last opening's moves left.
TEST_F(ReliefScheduleRowsTest, AnOpeningEnablesTheMovesFromItsRow) {
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  Reduce(QStringLiteral("B"), QStringLiteral("50"));
  auto* form = Open();
  ASSERT_TRUE(form);
  QList<std::pair<bool, bool>> enabled;  // "上一条", "下一条"
  const auto note = [&](Tfrm_YKYJJMSEEdit* d) { enabled << std::pair{d->btnPrior->Enabled(), d->btnNext->Enabled()}; };
  EXPECT_EQ(Modify(form,
                   [&](Tfrm_YKYJJMSEEdit* d) {
                     note(d);
                     TFormDriver::Click(d->btnNext);
                     note(d);
                     TFormDriver::Click(d->btnCancel);
                   }),
            1);
  EXPECT_EQ(Modify(form,
                   [&](Tfrm_YKYJJMSEEdit* d) {
                     note(d);
                     TFormDriver::Click(d->btnCancel);
                   }),
            1);
  const QList<std::pair<bool, bool>> expected{{false, true}, {true, false}, {false, true}};
  EXPECT_EQ(enabled, expected);
}

// A load the manager refuses says why and leaves the rows and totals shown.
TEST_F(ReliefScheduleRowsTest, ARefusedLoadKeepsWhatTheViewShows) {
  Reduce(QStringLiteral("A"), QStringLiteral("100"));
  FillReduction(QStringLiteral("A"), 100);
  auto* form = Open();
  ASSERT_TRUE(form);
  const QStringList rows = Rows(form->VSTJMSE);
  ASSERT_EQ(rows.size(), 1);
  Shown();
  const IntfPtr<IKjywrInfo> none = GlobalVars()->NewKjywrInfo();
  GlobalVars()->SetCurrentKjywr(none.get());
  form->Reload();
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("没有当前扣缴义务人，请先选择扣缴单位。")});
  EXPECT_EQ(Rows(form->VSTJMSE), rows);
  EXPECT_EQ(form->lblRS->Caption(), QStringLiteral("1 人"));
  EXPECT_EQ(form->lblTotal->Caption(), QStringLiteral("100.00 元"));
}
