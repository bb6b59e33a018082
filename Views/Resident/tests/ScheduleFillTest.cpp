// The attachment-schedule views and their edit dialogs over the real
// resident services: the relief matters of a wage item with reduced tax and
// the health insurance of one with the deduction, filled through the
// dialogs as a user would; counts, tabs, search, a declared month, the
// insurance checks and snapshot, and the files.

#include "ResidentTestHelpers.h"
#include "ResidentViewFixture.h"
#include "ScheduleCellTyping.h"

#include "Views/Resident/YKYJFuBFillJMSE.h"
#include "Views/Resident/YKYJFuBFillSYBX.h"
#include "Views/Resident/YKYJJMSEEdit.h"
#include "Views/Resident/YKYJSYBXEdit.h"
#include "Views/Resident/f_YKYJViewManager.h"

#include "CONTROLS/Grid/f_VstEditor.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelTabControl.h"
#include "CONTROLS/vxControls/f_PopMenuControl.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/Fennick/FennickComboBox.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"

#include <QDir>
#include <QFile>

using namespace Wendle;

namespace {

// Base of the schedule tests: three persons in the register, one open view and the recorder of the
// user-interface service. The recorder works both ways: tests read from it what was shown, and
// queue on it the answers that questions and file prompts will take. `view` holds a single form,
// so a test that opens a second one frees the first and clears the pointer before that.
class ScheduleFillTest : public ResidentViewTest {
 protected:
  void SetUp() override {
    ResidentViewTest::SetUp();
    recorder = GetUIService().As<IUIRecorder>();
    AddTwoPersons();
    // The number BA12 contains "A1" in its middle while A and B do not, which the search test uses
    // to tell an inner match from a prefix match.
    AddPerson(QStringLiteral("BA12"), QStringLiteral("王五"));
  }
  void TearDown() override {
    // The edit dialogs are freed before the view they were opened from, and the recorder is
    // released before the base class takes the host down.
    FreeJMSEEdit();
    FreeSYBXEdits();
    if (view) FreeObject(view);
    recorder = nullptr;
    ResidentViewTest::TearDown();
  }
  // A wage item of the person with the values, saved through the wage manager.
  void AddWage(const QString& nsrid, const QList<QPair<QString, QString>>& values, const QString& sdxm = {}) {
    // An empty sdxm selects the wage manager, any other value the LWBC manager with that sdxm.
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager =
        sdxm.isEmpty() ? Kel_YKYJ_CategoryManager()->GetGZXJManager() : Kel_YKYJ_CategoryManager()->GetLWBCManager();
    IntfPtr<IKel_YKYJ_TaxItems> list;
    manager->NewTaxItems(list);
    IntfPtr<IKel_YKYJ_TaxItem> item;
    ASSERT_EQ(manager->NewTaxItem(item, sdxm), 0);
    IntfPtr<INsrItem> person;
    // The person has to be in the register already, which SetUp sees to for A, B and BA12.
    TaxNsrManager()->FindNsrItem(nsrid, person);
    item->SetNsr(person.get());
    // The income is set before the passed values, so a test can replace the 20000 by passing its
    // own SRE.
    item->SetValue(QStringLiteral("SRE"), QStringLiteral("20000"));
    for (const auto& [field, value] : values) item->SetValue(field, value);
    list->AddTaxItem(item.get());
    ASSERT_EQ(manager->SaveObjects(list.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr), 0)
        << manager->GetErrorInfo()->GetText().toStdString();
  }
  template <class F>
  F* Open() {
    auto* form = CreateForm<F>(nullptr);
    // The form is stored at once, so that TearDown frees it even when the test stops at a failed
    // assertion.
    view = form;
    form->SetBounds(0, 0, 1240, 560);
    TFormDriver::Show(form);
    // The view loads from its tmrLoad timer after being shown. Rows and captions are worth
    // checking once that timer is off and the messages left over have been handled.
    TFormDriver::WaitFor([&] { return !form->tmrLoad->Enabled(); });
    TFormDriver::ProcessMessages();
    return form;
  }
  // Returns the texts of information messages, but clears the whole record, questions included. A
  // test that wants to check a question therefore reads recorder->Shown() itself before calling
  // this. A bare call serves to drop earlier messages.
  QStringList Infos() {
    QStringList texts;
    for (const QString& line : recorder->Shown())
      if (line.startsWith(QLatin1String("ShowInfo|"))) texts << line.section(QLatin1Char('|'), 2);
    recorder->ClearShown();
    return texts;
  }
  // Types the text into the cell through its editor: a drop-down takes the entry at the index.
  static void Type(TVirtualStringTree* grid, int row, int column, const QString& text, int entry = -1) {
    TypeIntoCell(grid, row, column, text, entry);
  }
  static QString Cell(TVirtualStringTree* grid, int row, int column) { return grid->Text(grid->RootNode(row), column); }
  // Focus and selection are two separate states of the grid and both are set, as a user's click
  // would do.
  static void Select(TVirtualStringTree* grid, int row) {
    TVirtualNode* node = grid->RootNode(row);
    grid->SetFocusedNode(node);
    grid->SetSelected(node, true);
  }

  IntfPtr<IUIRecorder> recorder;
  TCustomForm* view = nullptr;
};

}  // namespace

// The relief schedule of a wage item with 100 reduced: listed "未填写" and
// not counted; the dialog fills it, the header follows at once.
TEST_F(ScheduleFillTest, ReliefIsFilledThroughTheDialogAndCountedAtOnce) {
  AddWage(QStringLiteral("A"), {{QStringLiteral("JMSE"), QStringLiteral("100")}});
  // A positive result means that the code opened a view; zero or less would mean that none was
  // found for it.
  for (const char* code : {"06-03-01-00", "06-03-02-00", "06-03-03-00"})
    EXPECT_GT(YKYJViewCenter(0, QLatin1String(code), QString()), 0) << code;
  auto* form = Open<Tfrm_YKYJFuBFill_JMSE>();
  ASSERT_EQ(Rows(form->VSTJMSE).size(), 1);
  EXPECT_EQ(Cell(form->VSTJMSE, 0, 6), QStringLiteral("未填写"));
  EXPECT_EQ(form->lblRS->Caption(), QStringLiteral("0 人"));
  // The wage has a JMSE amount and no MSSD amount, so there is one kind to show and no need for
  // tabs.
  EXPECT_FALSE(form->pnlTabs->Visible());
  EXPECT_TRUE(Infos().isEmpty()) << "no tax-free summaries: no notice";
  TFormDriver::SavePng(form, QStringLiteral("resident-schedule-relief.png"));

  QString matter;
  // The answer has to exist before the double click below, because the dialog runs its modal loop
  // inside that click. The callback then runs from the timer within the loop.
  TFormAnswer<Tfrm_YKYJJMSEEdit> answer([&](Tfrm_YKYJJMSEEdit* d) {
    EXPECT_EQ(d->Caption(), QStringLiteral("减免税额明细编辑"));
    ASSERT_EQ(d->Grid()->RootNodeCount(), 1u) << "one blank row";
    TFormDriver::SavePng(d, QStringLiteral("resident-schedule-relief-edit.png"));
    // For a drop-down the text is ignored and entry 1 is taken. The matter is chosen before the
    // nature because a nature has to belong to its matter; the dialog refuses one that does not.
    Type(d->Grid(), 0, 1, {}, 1);
    Type(d->Grid(), 0, 2, {}, 1);
    Type(d->Grid(), 0, 3, QStringLiteral("100"));
    // The cell text is carried out in a variable, as the dialog's grid is not read after the
    // dialog has closed.
    matter = Cell(d->Grid(), 0, 1);
    EXPECT_TRUE(d->HasChanges());
    TFormDriver::Click(d->btnSave);
    TFormDriver::SavePng(d, QStringLiteral("resident-schedule-relief-edit-filled.png"));
    // The save left nothing unsaved, so closing needs no queued answer. Closing also ends the
    // modal loop, which lets the double click return.
    TFormDriver::Click(d->btnCancel);
  });
  Select(form->VSTJMSE, 0);
  TFormDriver::DoubleClick(form->VSTJMSE, TPoint(40, 60));
  TFormDriver::ProcessMessages();
  // This guards the checks inside the callback: had no dialog appeared, they would have been
  // skipped without a failure.
  ASSERT_EQ(answer.Shown, 1);
  EXPECT_FALSE(matter.isEmpty());
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("保存成功。")});
  ASSERT_EQ(Rows(form->VSTJMSE).size(), 1);
  // No Reload is called here, so the row, the person count and the total must have been refreshed
  // by the view itself when the dialog closed.
  EXPECT_EQ(Cell(form->VSTJMSE, 0, 6), QStringLiteral("已填写"));
  EXPECT_EQ(form->lblRS->Caption(), QStringLiteral("1 人"));
  EXPECT_EQ(form->lblTotal->Caption(), QStringLiteral("100.00 元"));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_JMSXB")), 1);
}

// Persons count once over income items and kinds; both kinds give both tabs;
// the tax-free notice; search by employee number keeps inner matches.
TEST_F(ScheduleFillTest, ReliefCountsPersonsOnceShowsBothTabsAndSearches) {
  // A has both kinds and BA12 just the reduction, which gives two rows on the JMSE tab and one on
  // the MSSD tab.
  AddWage(QStringLiteral("A"),
          {{QStringLiteral("JMSE"), QStringLiteral("100")}, {QStringLiteral("MSSD"), QStringLiteral("50")}});
  AddWage(QStringLiteral("BA12"), {{QStringLiteral("JMSE"), QStringLiteral("30")}});
  auto* form = Open<Tfrm_YKYJFuBFill_JMSE>();
  const QStringList notice = Infos();
  // The MSSD amount of 50 brings the notice; the same view without such an amount shows none.
  ASSERT_EQ(notice.size(), 1);
  EXPECT_TRUE(notice[0].startsWith(QStringLiteral("尊敬的扣缴义务人：")));
  EXPECT_TRUE(form->pnlTabs->Visible());
  EXPECT_EQ(form->ActiveGrid(), form->VSTJMSE);
  EXPECT_EQ(Rows(form->VSTJMSE).size(), 2);
  TFormDriver::Click(form->tabMSSD);
  EXPECT_EQ(form->ActiveGrid(), form->VSTMSSD);
  EXPECT_TRUE(form->VSTMSSD->Visible());
  EXPECT_FALSE(form->VSTJMSE->Visible());
  EXPECT_EQ(Rows(form->VSTMSSD).size(), 1);
  TFormDriver::SavePng(form, QStringLiteral("resident-schedule-relief-tabs.png"));
  TFormDriver::Click(form->tabJMSE);

  // Fill A's reduction directly through the manager: A counts once though in both kinds.
  const IntfPtr<IKel_YKYJ_JMSummary> summary = form->DisplayList(form->VSTJMSE)->GetSummary(0);
  // The displayed summary is left alone. A new one takes its data through Assign, receives the
  // item and is saved, which is also how the import test prepares its data.
  const IntfPtr<IKel_YKYJ_JMSummary> copy = form->Manager()->NewJMSummary();
  copy->Assign(summary.get());
  const IntfPtr<IKel_YKYJ_JMItem> item = form->Manager()->NewJMItem();
  item->SetJMSX(QStringLiteral("JS05-01"));
  item->SetJMXZ(QStringLiteral("JS05-01-2"));
  item->SetJMJE(Currency(100));
  copy->GetItems()->AddJMItem(item.get());
  ASSERT_EQ(form->Manager()->SaveJMSummary(copy.get(), nullptr), 0)
      << form->Manager()->GetErrorInfo()->GetText().toStdString();
  // The save went through the manager and not through the dialog, so the view has to be told to
  // load again.
  form->Reload();
  // Drops what the reload showed, so that the export's message further down stands alone.
  Infos();
  // A's reduction is filled and BA12's is not, so one person counts. A's MSSD summary does not
  // make it two.
  EXPECT_EQ(form->PersonCount(), 1);

  TFormDriver::Click(form->btnSearchToggle);
  EXPECT_TRUE(form->pnlSearch->Visible());
  EXPECT_EQ(form->btnSearchToggle->Caption(), QStringLiteral("收折查询条件"));
  // "A1" occurs inside BA12 and in no other number. A search by prefix would find nothing, and one
  // that ignored the text would keep both rows.
  form->edtGH->SetText(QStringLiteral("A1"));
  TFormDriver::Click(form->btnQuery);
  const QStringList found = Rows(form->VSTJMSE);
  ASSERT_EQ(found.size(), 1);
  EXPECT_TRUE(found[0].startsWith(QStringLiteral("BA12|"))) << found[0].toStdString();
  TFormDriver::SavePng(form, QStringLiteral("resident-schedule-relief-search.png"));
  TFormDriver::Click(form->btnReset);
  // Reset alone brings both rows back, without another click on the query button.
  EXPECT_EQ(Rows(form->VSTJMSE).size(), 2);

  // Export under a filter still writes every summary; ".txt" gets ".xls" after it.
  const QString file = root.Path() + QStringLiteral("/a.txt");
  // The queued path is taken by the export's file prompt, so it has to be queued before the click.
  recorder->QueueAnswer(file);
  TFormDriver::Click(form->btnExport);
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("导出成功。")});
  EXPECT_TRUE(QFile::exists(file + QStringLiteral(".xls")));
}

// The relief dialog's rules, one after the other on one summary.
TEST_F(ScheduleFillTest, ReliefDialogChecksRowsAndAsksAboutUnsavedChanges) {
  AddWage(QStringLiteral("A"), {{QStringLiteral("JMSE"), QStringLiteral("100")}});
  auto* form = Open<Tfrm_YKYJFuBFill_JMSE>();
  Infos();
  // Set just before the dialog is closed, so that a callback that stopped half-way can be told
  // from one that ran to its end.
  int step = 0;
  TFormAnswer<Tfrm_YKYJJMSEEdit> answer([&](Tfrm_YKYJJMSEEdit* d) {
    TVirtualStringTree* grid = d->Grid();
    // Matter and nature chosen, amount 0: incomplete, and adding under it adds nothing.
    Type(grid, 0, 1, {}, 1);
    Type(grid, 0, 2, {}, 1);
    EXPECT_FALSE(d->CheckItem(0));
    // The second call shows that the check has no memory: the row is judged anew and the message
    // comes again.
    EXPECT_FALSE(d->CheckItem(0));
    EXPECT_EQ(Infos(), (QStringList{QStringLiteral("请先填写完整信息。"), QStringLiteral("请先填写完整信息。")}));
    Type(grid, 0, 3, QStringLiteral("100"));
    EXPECT_TRUE(d->CheckItem(0));
    // The same amount again changes nothing.
    d->DoSave();
    EXPECT_EQ(Infos(), QStringList{QStringLiteral("保存成功。")});
    EXPECT_FALSE(d->HasChanges());
    // "100.00" is the saved 100 in another spelling. HasChanges stays false, so the amounts are
    // compared and not the typed texts.
    Type(grid, 0, 3, QStringLiteral("100.00"));
    EXPECT_FALSE(d->HasChanges());
    // A nature of another matter.
    d->WorkingCopy()->GetItems()->GetJMItem(0)->SetJMXZ(QStringLiteral("XX-1"));
    EXPECT_FALSE(d->CheckItem(0));
    EXPECT_EQ(Infos(), QStringList{QStringLiteral("请填写的减免性质不正确。")});
    // Deleting the only, filled row leaves a blank one and is a change; "取消" asks, 3 stays.
    Select(grid, 0);
    d->DoDeleteItem();
    EXPECT_EQ(grid->RootNodeCount(), 1u);
    // The row left behind is blank, yet the dialog counts as changed because the saved item is
    // gone from the working copy.
    EXPECT_TRUE(d->HasChanges());
    // CloseQuery asks its question at once, so the answer is queued first. With "3" it returns
    // false and the dialog stays open for the next steps.
    recorder->QueueAnswer(QStringLiteral("3"));
    EXPECT_FALSE(d->CloseQuery());
    // Read from the recorder directly, since Infos would leave out the question and clear it.
    EXPECT_EQ(recorder->Shown().filter(QStringLiteral("您的数据尚未保存,是否保存?")).size(), 1);
    // "不保存" closes without saving.
    recorder->QueueAnswer(QStringLiteral("2"));
    step = 1;
    TFormDriver::Click(d->btnCancel);
  });
  Select(form->VSTJMSE, 0);
  TFormDriver::Click(form->btnModify);
  TFormDriver::ProcessMessages();
  ASSERT_EQ(answer.Shown, 1);
  EXPECT_EQ(step, 1);
  // The one row comes from DoSave earlier in the callback. It is still there because the deletion
  // touched the working copy and "不保存" threw that copy away.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_JMSXB")), 1) << "the deletion was dropped";
}

// A declared month: no "修改" or "导入", no notice; the dialog opens read only.
TEST_F(ScheduleFillTest, ADeclaredMonthOpensTheReliefDialogReadOnly) {
  AddWage(QStringLiteral("A"),
          {{QStringLiteral("JMSE"), QStringLiteral("100")}, {QStringLiteral("MSSD"), QStringLiteral("50")}});
  // The flags are saved before the view opens, so its first load already finds the month declared.
  SetDeclareFlags(2, 0);
  auto* form = Open<Tfrm_YKYJFuBFill_JMSE>();
  EXPECT_FALSE(form->btnModify->Enabled());
  EXPECT_FALSE(form->popImport->Enabled());
  // The same MSSD amount of 50 brings the notice in an open month, so it is the declaration that
  // silences it.
  EXPECT_TRUE(Infos().isEmpty());
  TFormAnswer<Tfrm_YKYJJMSEEdit> answer([&](Tfrm_YKYJJMSEEdit* d) {
    EXPECT_EQ(d->Caption(), QStringLiteral("减免税额明细查看"));
    EXPECT_FALSE(d->btnSave->Enabled());
    // Column 3 is the amount, which the other relief tests type into. Here the grid refuses to
    // open its editor at all.
    EXPECT_FALSE(d->Grid()->EditNode(d->Grid()->RootNode(0), 3));
    TFormDriver::Click(d->btnCancel);
  });
  Select(form->VSTJMSE, 0);
  // The modify button is disabled, so the double click is the way into the dialog; it shows the
  // summary without letting it be changed.
  TFormDriver::DoubleClick(form->VSTJMSE, TPoint(40, 60));
  TFormDriver::ProcessMessages();
  EXPECT_EQ(answer.Shown, 1);
}

// Health insurance: one summary "未填写"; the dialog fills a policy; 200.01 warns first.
TEST_F(ScheduleFillTest, HealthInsuranceIsFilledThroughTheDialog) {
  AddWage(QStringLiteral("A"), {{QStringLiteral("BQQTKC.SYJKBX"), QStringLiteral("200")}});
  auto* form = Open<Tfrm_YKYJFuBFill_SYJKBX>();
  ASSERT_EQ(Rows(form->VSTMain).size(), 1);
  EXPECT_EQ(Cell(form->VSTMain, 0, 5), QStringLiteral("未填写"));
  EXPECT_EQ(Infos(), QStringList{});
  TFormDriver::SavePng(form, QStringLiteral("resident-schedule-health.png"));
  TFormAnswer<Tfrm_YKYJSYJKBXEdit> answer([&](Tfrm_YKYJSYJKBXEdit* d) {
    EXPECT_EQ(d->Caption(), QStringLiteral("商业健康保险明细"));
    TVirtualStringTree* grid = d->Grid();
    ASSERT_EQ(grid->RootNodeCount(), 1u);
    EXPECT_FALSE(d->HasUnsavedEdits()) << "a blank row is no edit";
    // The columns are typed left to right, each editor being closed before the next one opens.
    // Column 5 holds the deduction, which the view later totals.
    Type(grid, 0, 1, QStringLiteral("Y31000020240000123"));
    Type(grid, 0, 2, QStringLiteral("2024-01-01"));
    Type(grid, 0, 3, QStringLiteral("2400"));
    Type(grid, 0, 4, QStringLiteral("200"));
    Type(grid, 0, 5, QStringLiteral("200"));
    EXPECT_TRUE(d->HasUnsavedEdits());
    EXPECT_EQ(Cell(grid, 0, 2), QStringLiteral("2024-01-01"));
    TFormDriver::SavePng(d, QStringLiteral("resident-schedule-health-edit.png"));
    TFormDriver::Click(d->btnSave);
    // Saving resets the edit state, so the click on cancel closes the dialog without asking and no
    // answer is queued for it.
    EXPECT_FALSE(d->HasUnsavedEdits());
    TFormDriver::Click(d->btnCancel);
  });
  Select(form->VSTMain, 0);
  TFormDriver::Click(form->btnModify);
  TFormDriver::ProcessMessages();
  ASSERT_EQ(answer.Shown, 1);
  // 200 is exactly at the cap and not above it, so the save message stands alone. With 200.01 a
  // warning would come before it.
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("保存成功。")});
  EXPECT_EQ(Cell(form->VSTMain, 0, 5), QStringLiteral("已填写"));
  EXPECT_EQ(form->lblTotal->Caption(), QStringLiteral("200.00 元"));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SYJKBXB")), 1);
}

// The insurance dialog: five items at most, the first error's cell opened,
// an edit then an add still asks on closing, and the premium warning.
TEST_F(ScheduleFillTest, InsuranceDialogLimitsItemsOpensTheErrorCellAndKeepsEdits) {
  AddWage(QStringLiteral("A"), {{QStringLiteral("BQQTKC.SYJKBX"), QStringLiteral("200.01")}});
  auto* form = Open<Tfrm_YKYJFuBFill_SYJKBX>();
  Infos();
  TFormAnswer<Tfrm_YKYJSYJKBXEdit> answer([&](Tfrm_YKYJSYJKBXEdit* d) {
    // Reading the messages here, as the first step, shows that the warning was given before the
    // dialog became visible. It also clears the record for the limit message below.
    EXPECT_EQ(Infos().size(), 1) << "the premium warning came first";
    TVirtualStringTree* grid = d->Grid();
    Type(grid, 0, 1, QStringLiteral("Y1"));
    Type(grid, 0, 2, QStringLiteral("2024-01-01"));
    Type(grid, 0, 5, QStringLiteral("100"));
    // One row is there from the start, so four more make 1 + 4 = 5, the most the dialog allows.
    for (int i = 0; i < 4; ++i) d->DoAddItem();
    ASSERT_EQ(grid->RootNodeCount(), 5u);
    // The add image answers a sixth with the kind's message.
    d->AddClick();
    EXPECT_EQ(Infos(), QStringList{QStringLiteral("添加失败，最多允许添加5条保单明细。")});
    EXPECT_EQ(grid->RootNodeCount(), 5u);
    // Row 2 over the cap: its deduction cell opens.
    for (int row = 4; row >= 2; --row) {
      Select(grid, row);
      d->DoDeleteItem();
    }
    ASSERT_EQ(grid->RootNodeCount(), 2u);
    Type(grid, 1, 1, QStringLiteral("Y2"));
    Type(grid, 1, 2, QStringLiteral("2024-01-01"));
    // 300 is above the cap of 200.00, while row 0 with its 100 is valid. The check must therefore
    // pass over the first row and stop at this one.
    Type(grid, 1, 5, QStringLiteral("300"));
    EXPECT_FALSE(d->CheckSave());
    // A failed check leaves the faulty cell in edit mode: index 1 is the second row and column 5
    // the deduction.
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->FocusedNode(), grid->RootNode(1));
    EXPECT_EQ(grid->FocusedColumn(), 5);
    // The editor opened by the check is closed before the dialog is, and the check's own message
    // is dropped from the record.
    grid->CancelEditNode();
    recorder->ClearShown();
    // Closing with the edits asks; "不保存" closes.
    recorder->QueueAnswer(QStringLiteral("2"));
    TFormDriver::Click(d->btnCancel);
  });
  Select(form->VSTMain, 0);
  TFormDriver::Click(form->btnModify);
  TFormDriver::ProcessMessages();
  ASSERT_EQ(answer.Shown, 1);
  // Taken from the recorder and not through Infos, because the line looked for is a question.
  const QStringList shown = recorder->Shown();
  EXPECT_EQ(shown.filter(QStringLiteral("您的数据尚未保存,是否保存?")).size(), 1) << shown.join('\n').toStdString();
  // The typed policies existed in the dialog alone, so answering "不保存" leaves the table empty.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SYJKBXB")), 0);
}

// Runs the same steps on both sides of the cap: A with 200.01 is warned, B with exactly 200 is
// not. The row numbers in the table rely on the view listing A before B.
TEST_F(ScheduleFillTest, HealthWarnsAbovePremiumCapBeforeOpening) {
  AddWage(QStringLiteral("A"), {{QStringLiteral("BQQTKC.SYJKBX"), QStringLiteral("200.01")}});
  AddWage(QStringLiteral("B"), {{QStringLiteral("BQQTKC.SYJKBX"), QStringLiteral("200")}});
  auto* form = Open<Tfrm_YKYJFuBFill_SYJKBX>();
  Infos();
  const struct {
    int Row;
    const char* Warning;
  } cases[] = {{0, "您当前所得月份填写的商业健康保险费为【200.01】,已超上限【200.00】，请注意。"}, {1, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    QStringList before;
    TFormAnswer<Tfrm_YKYJSYJKBXEdit> answer([&](Tfrm_YKYJSYJKBXEdit* d) {
      // The messages are fetched as soon as the dialog is visible, so `before` holds what was
      // shown on the way to it and nothing from closing it.
      before = Infos();
      TFormDriver::Click(d->btnCancel);
    });
    // Without this the row chosen in the previous pass could stay selected beside the new one.
    form->VSTMain->ClearSelection();
    Select(form->VSTMain, c.Row);
    TFormDriver::Click(form->btnModify);
    TFormDriver::ProcessMessages();
    ASSERT_EQ(answer.Shown, 1);
    // A null warning stands for no message at all, so the second case also fails on an unexpected
    // message of another kind.
    EXPECT_EQ(before, c.Warning ? QStringList{QString::fromUtf8(c.Warning)} : QStringList{});
  }
}

// Empty export, the template copied from the installation, a declared month.
TEST_F(ScheduleFillTest, PensionFilesAndADeclaredMonth) {
  auto* form = Open<Tfrm_YKYJFuBFill_SYYLBX>();
  // No wage was added, so there is nothing to export. No path is queued either: the message has to
  // come without a file being asked for.
  TFormDriver::Click(form->btnExport);
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("您2024年03月无税延养老保险记录。")});
  // The installation's template, written at build time, is copied as it is.
  const QString source =
      QDir(GetSubAppInfo()->GetHelpPath()).filePath(QStringLiteral("zy/税延型商业养老保险税前扣除明细表.xls"));
  // Checked first, so that a template absent from the installation is not mistaken for a failed
  // download.
  ASSERT_TRUE(QFile::exists(source)) << source.toStdString();
  const QString copy = root.Path() + QStringLiteral("/模板");
  // The path is given without an ending; the download adds ".xls", as the file opened below shows.
  recorder->QueueAnswer(copy);
  form->DoDownloadTemplate();
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("模板下载成功！")});
  QFile copied(copy + QStringLiteral(".xls"));
  ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
  QFile original(source);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(copied.readAll(), original.readAll());
  EXPECT_TRUE(form->Editable());
  // Open overwrites `view`, so the first form is freed here. Clearing the pointer keeps TearDown
  // from freeing it twice if the test stops before the next Open.
  FreeObject(view);
  view = nullptr;
  SetDeclareFlags(2, 0);
  auto* declared = Open<Tfrm_YKYJFuBFill_SYYLBX>();
  EXPECT_FALSE(declared->btnModify->Enabled());
  // This differs from the relief view, which disables its import in a declared month; here just
  // the modify button is off.
  EXPECT_TRUE(declared->popImport->Enabled());
  TFormDriver::SavePng(declared, QStringLiteral("resident-schedule-pension.png"));
}

// --- the dialogs through the mouse, moving between summaries, the relief import

namespace {

// What the pointer finds along the middle of a row's image cell, left to
// right: "+" on the add image, "-" on the delete image, "." elsewhere, each
// run once; a hand cursor exactly on the images.
QString ImageRuns(TYKYJScheduleEdit* d, int row) {
  TVirtualStringTree* grid = d->Grid();
  // The images sit in the last column, whichever dialog is given, so the dialogs can differ in
  // their number of columns.
  const int column = grid->Header()->Columns()->Count() - 1;
  const TRect cell = grid->GetDisplayRect(grid->RootNode(row), column, false);
  QString runs;
  for (int x = cell.Left + 1; x < cell.Right - 1; ++x) {
    // OnAdd and OnDelete describe the last pointer position the grid was told of, so the move has
    // to come before they are read.
    TFormDriver::MouseMove(grid, TPoint(x, (cell.Top + cell.Bottom) / 2));
    const QChar state = d->OnAdd() ? u'+' : d->OnDelete() ? u'-' : u'.';
    EXPECT_EQ(grid->Cursor() == crHandPoint, state != u'.') << x;
    // A state is appended when it differs from the last one. Pixels reading "..+++..--." thus give
    // ".+.-.", which does not depend on how wide the images are drawn.
    if (!runs.endsWith(state)) runs += state;
  }
  return runs;
}

}  // namespace

// Each dialog's add and delete images light up under the pointer and act on a click there.
TEST_F(ScheduleFillTest, TheAddAndDeleteImagesFollowThePointer) {
  // One wage carries all three amounts, so A has a summary in each of the three views opened
  // below.
  AddWage(QStringLiteral("A"), {{QStringLiteral("JMSE"), QStringLiteral("100")},
                                {QStringLiteral("BQQTKC.SYJKBX"), QStringLiteral("200")},
                                {QStringLiteral("BQQTKC.SYYLBX"), QStringLiteral("200")}});
  // The steps shared by the three dialogs. Filling the first row is passed in, because each dialog
  // has its own columns and the relief dialog adds no row under an incomplete one.
  const auto drive = [&](TYKYJScheduleEdit* d, const std::function<void()>& completeFirstRow) {
    TVirtualStringTree* grid = d->Grid();
    EXPECT_EQ(ImageRuns(d, 0), QStringLiteral(".+.-."));
    completeFirstRow();
    // A click on the add image adds a row; one on the second row's delete image removes it.
    const int column = grid->Header()->Columns()->Count() - 1;
    TRect cell = grid->GetDisplayRect(grid->RootNode(0), column, false);
    const int y = (cell.Top + cell.Bottom) / 2;
    // The pointer is moved pixel by pixel until the dialog reports the image, so no coordinates
    // are fixed. If it is not found, x ends at the cell's right edge and the row count below
    // fails.
    int x = cell.Left + 1;
    while (x < cell.Right && (TFormDriver::MouseMove(grid, TPoint(x, y)), !d->OnAdd())) ++x;
    TFormDriver::ClickAt(grid, TPoint(x, y));
    ASSERT_EQ(grid->RootNodeCount(), 2u);
    // The rectangle is taken again, as the second row lies at another height than the first.
    cell = grid->GetDisplayRect(grid->RootNode(1), column, false);
    const int y2 = (cell.Top + cell.Bottom) / 2;
    x = cell.Left + 1;
    while (x < cell.Right && (TFormDriver::MouseMove(grid, TPoint(x, y2)), !d->OnDelete())) ++x;
    TFormDriver::ClickAt(grid, TPoint(x, y2));
    EXPECT_EQ(grid->RootNodeCount(), 1u);
    // Off the images the pointer is an arrow again.
    TFormDriver::MouseMove(grid, TPoint(cell.Left - 20, y2));
    EXPECT_FALSE(d->OnAdd() || d->OnDelete());
    EXPECT_NE(grid->Cursor(), crHandPoint);
    // The first row is filled but not saved, so closing asks; "2" declines to save and leaves the
    // tables as they were.
    recorder->QueueAnswer(QStringLiteral("2"));
    TFormDriver::Click(d->btnCancel);
  };
  {
    auto* form = Open<Tfrm_YKYJFuBFill_JMSE>();
    TFormAnswer<Tfrm_YKYJJMSEEdit> answer([&](Tfrm_YKYJJMSEEdit* d) {
      drive(d, [&] {
        Type(d->Grid(), 0, 1, {}, 1);
        Type(d->Grid(), 0, 2, {}, 1);
        Type(d->Grid(), 0, 3, QStringLiteral("100"));
      });
    });
    Select(form->VSTJMSE, 0);
    TFormDriver::Click(form->btnModify);
    TFormDriver::ProcessMessages();
    EXPECT_EQ(answer.Shown, 1);
    // Each block frees its view and clears the pointer before the next Open. The last one is left
    // to TearDown.
    FreeObject(view);
    view = nullptr;
  }
  {
    auto* form = Open<Tfrm_YKYJFuBFill_SYJKBX>();
    TFormAnswer<Tfrm_YKYJSYJKBXEdit> answer([&](Tfrm_YKYJSYJKBXEdit* d) {
      drive(d, [&] {
        Type(d->Grid(), 0, 1, QStringLiteral("Y1"));
        Type(d->Grid(), 0, 2, QStringLiteral("2024-01-01"));
        Type(d->Grid(), 0, 5, QStringLiteral("100"));
      });
    });
    Select(form->VSTMain, 0);
    TFormDriver::Click(form->btnModify);
    TFormDriver::ProcessMessages();
    EXPECT_EQ(answer.Shown, 1);
    FreeObject(view);
    view = nullptr;
  }
  {
    auto* form = Open<Tfrm_YKYJFuBFill_SYYLBX>();
    TFormAnswer<Tfrm_YKYJSYYLBXEdit> answer([&](Tfrm_YKYJSYYLBXEdit* d) {
      drive(d, [&] {
        // The pension dialog needs columns 1, 2, 3 and 6 here, where the health dialog gets by
        // with 1, 2 and 5.
        Type(d->Grid(), 0, 1, QStringLiteral("ZH01"));
        Type(d->Grid(), 0, 2, QStringLiteral("202403"));
        Type(d->Grid(), 0, 3, QStringLiteral("JY01"));
        Type(d->Grid(), 0, 6, QStringLiteral("100"));
      });
    });
    Select(form->VSTMain, 0);
    TFormDriver::Click(form->btnModify);
    TFormDriver::ProcessMessages();
    EXPECT_EQ(answer.Shown, 1);
  }
  Infos();
}

// "下一条" and "上一条" walk the view's summaries, each end disabling its button;
// the relief dialog asks about unsaved edits, the insurance dialog saves them.
TEST_F(ScheduleFillTest, TheDialogsMoveBetweenTheViewsSummaries) {
  AddWage(QStringLiteral("A"),
          {{QStringLiteral("JMSE"), QStringLiteral("100")}, {QStringLiteral("BQQTKC.SYJKBX"), QStringLiteral("200")}});
  AddWage(QStringLiteral("B"),
          {{QStringLiteral("JMSE"), QStringLiteral("50")}, {QStringLiteral("BQQTKC.SYJKBX"), QStringLiteral("100")}});
  // Steps forward and back, noting the name shown each time. With two summaries one step already
  // reaches an end, so both buttons are checked at their limits. The walk has to start at the
  // first summary.
  const auto walk = [](TYKYJScheduleEdit* d) {
    QStringList people{d->lblXM->Caption()};
    TFormDriver::Click(d->btnNext);
    people << d->lblXM->Caption();
    EXPECT_FALSE(d->btnNext->Enabled()) << "at the last summary";
    EXPECT_TRUE(d->btnPrior->Enabled());
    TFormDriver::Click(d->btnPrior);
    people << d->lblXM->Caption();
    EXPECT_FALSE(d->btnPrior->Enabled()) << "at the first summary";
    return people;
  };
  const QStringList expected{QStringLiteral("姓名：张三"), QStringLiteral("姓名：李四"), QStringLiteral("姓名：张三")};
  {
    auto* form = Open<Tfrm_YKYJFuBFill_JMSE>();
    Infos();
    TFormAnswer<Tfrm_YKYJJMSEEdit> answer([&](Tfrm_YKYJJMSEEdit* d) {
      // The walk makes no edits and has no answers queued, so moving between unedited summaries
      // must not ask anything. It ends on A, where the typing below starts.
      EXPECT_EQ(walk(d), expected);
      // An edit, then "下一条" answered "不保存": dropped, B is shown.
      Type(d->Grid(), 0, 1, {}, 1);
      // Queued before the click, because the question is asked while the dialog is moving on.
      recorder->QueueAnswer(QStringLiteral("2"));
      TFormDriver::Click(d->btnNext);
      EXPECT_EQ(recorder->Shown().filter(QStringLiteral("您的数据尚未保存,是否保存?")).size(), 1);
      EXPECT_EQ(d->lblXM->Caption(), QStringLiteral("姓名：李四"));
      // B was not edited, so this closes without a further question.
      TFormDriver::Click(d->btnCancel);
    });
    Select(form->VSTJMSE, 0);
    TFormDriver::Click(form->btnModify);
    TFormDriver::ProcessMessages();
    ASSERT_EQ(answer.Shown, 1);
    // Zero rows show that the edit of A was dropped and not saved on the way to B.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_JMSXB")), 0);
    FreeObject(view);
    view = nullptr;
  }
  auto* form = Open<Tfrm_YKYJFuBFill_SYJKBX>();
  Infos();
  TFormAnswer<Tfrm_YKYJSYJKBXEdit> answer([&](Tfrm_YKYJSYJKBXEdit* d) {
    EXPECT_EQ(walk(d), expected);
    // A's policy typed, then "下一条": saved without a question, B is shown.
    Type(d->Grid(), 0, 1, QStringLiteral("Y31000020240000123"));
    Type(d->Grid(), 0, 2, QStringLiteral("2024-01-01"));
    Type(d->Grid(), 0, 3, QStringLiteral("2400"));
    Type(d->Grid(), 0, 4, QStringLiteral("200"));
    Type(d->Grid(), 0, 5, QStringLiteral("200"));
    // Empties the record so that the next check sees just what the click on "下一条" causes.
    recorder->ClearShown();
    TFormDriver::Click(d->btnNext);
    // The filter uses only the beginning of the question, so any wording that starts this way
    // would be caught.
    EXPECT_TRUE(recorder->Shown().filter(QStringLiteral("您的数据尚未保存")).isEmpty());
    EXPECT_EQ(d->lblXM->Caption(), QStringLiteral("姓名：李四")) << recorder->Shown().join(u'\n').toStdString();
    TFormDriver::Click(d->btnCancel);
  });
  Select(form->VSTMain, 0);
  TFormDriver::Click(form->btnModify);
  TFormDriver::ProcessMessages();
  ASSERT_EQ(answer.Shown, 1);
  // The save button was not used, so this row can only come from the move to B.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SYJKBXB")), 1);
  EXPECT_EQ(Cell(form->VSTMain, 0, 5), QStringLiteral("已填写"));
}

// The relief export read back: the result asked about, "继续导入" saves and the view reloads.
TEST_F(ScheduleFillTest, AReliefImportAnsweredContinueSavesAndReloads) {
  AddWage(QStringLiteral("A"), {{QStringLiteral("JMSE"), QStringLiteral("100")}});
  auto* form = Open<Tfrm_YKYJFuBFill_JMSE>();
  Infos();
  const IntfPtr<IKel_YKYJ_JMSummary> copy = form->Manager()->NewJMSummary();
  // As in the search test, the item is added to a copy of the listed summary and saved through the
  // manager, which gives the export something to write.
  copy->Assign(form->DisplayList(form->VSTJMSE)->GetSummary(0).get());
  const IntfPtr<IKel_YKYJ_JMItem> item = form->Manager()->NewJMItem();
  item->SetJMSX(QStringLiteral("JS05-01"));
  item->SetJMXZ(QStringLiteral("JS05-01-1"));
  item->SetJMJE(Currency(100));
  copy->GetItems()->AddJMItem(item.get());
  ASSERT_EQ(form->Manager()->SaveJMSummary(copy.get(), nullptr), 0)
      << form->Manager()->GetErrorInfo()->GetText().toStdString();
  const QString file = root.Path() + QStringLiteral("/减免.xls");
  recorder->QueueAnswer(file);
  TFormDriver::Click(form->btnExport);
  ASSERT_EQ(Infos(), QStringList{QStringLiteral("导出成功。")});
  // The item is removed from the table behind the view, so that the exported file is the one place
  // it can come back from.
  Exec(QStringLiteral("DELETE FROM Kel_YKYJ_JMSXB"));
  form->Reload();
  Infos();
  // An ASSERT, because the "已填写" expected at the end would prove nothing if the row were still
  // filled here.
  ASSERT_EQ(Cell(form->VSTJMSE, 0, 6), QStringLiteral("未填写"));

  // The answers are taken in the order they are queued: first the path for the file prompt, then
  // "1" for the question about the result.
  recorder->QueueAnswer(file);
  recorder->QueueAnswer(QStringLiteral("1"));  // "继续导入"
  form->DoImport();
  const QStringList shown = recorder->Shown();
  EXPECT_EQ(shown.filter(QStringLiteral("继续导入;取消")).size(), 1) << shown.join(u'\n').toStdString();
  // The whole recorded line is compared: the caption is empty, hence the two bars in a row.
  EXPECT_TRUE(shown.contains(QStringLiteral("ShowInfo||导入成功"))) << shown.join(u'\n').toStdString();
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_JMSXB")), 1);
  // The test does not reload after the import, so the filled state and the person count show that
  // DoImport refreshed the view.
  EXPECT_EQ(Cell(form->VSTJMSE, 0, 6), QStringLiteral("已填写"));
  EXPECT_EQ(form->lblRS->Caption(), QStringLiteral("1 人"));
}
