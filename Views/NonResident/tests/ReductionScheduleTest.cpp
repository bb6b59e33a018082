// The reduction and treaty schedule opened from the declaration centre's
// second step as a user opens it, with its two editors driven inside their
// modal loops: the tabs, totals and leaving of the view, the invalid-data
// question, the reduction editor's rows and saving, and the treaty editor's
// search, checks and save.

#include "CentreFixture.h"

#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Platform/Fennick/FennickComboBox.h"
#include "Platform/UI/ComboBox.h"
#include "Platform/UI/Edit.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/ListBox.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <functional>

namespace {

// The navigator entry through which OpenView reaches the declaration centre.
const QString kCentreCode = QStringLiteral("M9300-09-01-00-00");

TPoint CellCentre(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  // The false asks for the whole cell rather than its text alone, so the point also lies inside a
  // cell with little or no text. A cell from 100 to 180 gives x 140.
  const TRect r = tree->GetDisplayRect(node, column, false);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TComponent* Owned(const QString& name) {
  TComponent* owner = UIApplication().Owner();
  // The views and editors are looked up by name among the application's components; null means
  // that the form does not exist at the moment.
  return owner ? owner->FindComponent(name) : nullptr;
}

// Runs the script once the form of the name shows (inside its modal loop);
// a form the script leaves open is aborted.
void WhenShown(const QString& name, std::function<void(TCustomForm*)> script) {
  // Polls every 20 ms, because the click that opens a modal form does not return until the form is
  // closed. Name and script are copied into the handler, which runs after this function has
  // returned. The script may refer to the test's locals, as the test is still waiting in its
  // click.
  auto* timer = new QTimer();
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, name, script] {
    auto* form = dynamic_cast<TCustomForm*>(Owned(name));
    // A form that exists but does not show yet is left for the next tick.
    if (!form || !form->Visible()) return;
    // Stopped before the script runs: the script pumps messages, and a running timer would start
    // it a second time. deleteLater is used because the timer is still inside its own signal here.
    timer->stop();
    timer->deleteLater();
    TFormDriver::ProcessMessages();
    script(form);
    // A hidden form or one with a modal result is already on its way out and needs no help.
    if (!form->Visible() || form->ModalResult() != mrNone) return;
    ADD_FAILURE() << name.toStdString() << " stays open";
    // Without its close query the form cannot ask about unsaved input, so the abort ends the modal
    // loop and the test fails instead of hanging.
    form->OnCloseQuery = nullptr;
    form->SetModalResult(mrAbort);
  });
  timer->start();
}

// The grid viewer's main tree inside the control.
TVirtualStringTree* TreeIn(TWinControl* control) {
  // A null control ends the search, so the recursion can pass on the cast of a child that is no
  // container.
  for (int i = 0; control && i < control->ControlCount(); ++i) {
    if (auto* tree = dynamic_cast<TVirtualStringTree*>(control->Controls(i));
        tree && tree->Name() == QLatin1String("vstMain"))
      return tree;
    if (TVirtualStringTree* tree = TreeIn(dynamic_cast<TWinControl*>(control->Controls(i)))) return tree;
  }
  return nullptr;
}

template <class T>
T* In(TComponent* form, const char* name) {
  // Null when the form is null, the name is unknown or the component is of another type.
  return form ? dynamic_cast<T*>(form->FindComponent(QString::fromLatin1(name))) : nullptr;
}

class ReductionScheduleTest : public CentreTest {
 protected:
  void SetUp() override {
    CentreTest::SetUp();
    // The shipped dictionaries with two reduction matters of wages.
    const QString install = root.Path() + QStringLiteral("/install");
    CopyStage(StageDir(), install);
    const QString dict = install + QStringLiteral("/Config/CodeDict/JMXX.txt");
    QString text = QString::fromUtf8(ReadFile(dict));
    // The entries go right below their section headings. Wages 0102 get two matters with one
    // nature each, SX01 with XZ01 and SX02 with XZ02, so a test can tell whether the natures
    // follow the chosen matter.
    text.replace(QStringLiteral("[JMSX]\n"), QStringLiteral("[JMSX]\n0102 | SX01 | 事项一\n0102 | SX02 | 事项二\n"));
    text.replace(QStringLiteral("[JMXZ]\n"),
                 QStringLiteral("[JMXZ]\n0 | 0102 | SX01 | XZ01 | 性质一\n0 | 0102 | SX02 | XZ02 | 性质二\n"));
    // Removed first, so that the write creates a new file instead of changing an existing one in
    // place.
    QFile::remove(dict);
    WriteFile(dict, text.toUtf8());
    UseInstallDir(install);
    // The dictionaries are read again only after the install directory has been switched; before
    // that the added matters would be missed.
    ASSERT_EQ(CodeDictManager()->Refresh(), 0);
    // P1's wages claim a reduction of 200.00; P2 has interest under a treaty.
    Exec(QStringLiteral("UPDATE Kel_FJM_LDSDB SET JMSE = 200 WHERE NSRID = 'P1'"));
    AddRow(QStringLiteral("Kel_FJM_FLDSDB"), QStringLiteral("P2"), QStringLiteral("0700"), 1000, 100);
    // This reduction of 50 is the 50.00 that the treaty tab and the treaty editor show.
    Exec(QStringLiteral("UPDATE Kel_FJM_FLDSDB SET JMSE = 50 WHERE SDXM = '0700'"));
  }
  void TearDown() override {
    // The directory is put back before the base tears down, so the next test does not look into
    // this one's install folder.
    UseInstallDir(QString());
    CentreTest::TearDown();
  }

  // The stage's configuration copied (to be changed), the rest linked.
  static void CopyStage(const QString& stage, const QString& install) {
    QDir().mkpath(install);
    for (const QFileInfo& entry : QDir(stage).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
      const QString target = install + QLatin1Char('/') + entry.fileName();
      if (entry.fileName() != QLatin1String("Config")) {
        // A link leads to the stage's own entry, so tests must not write through it; only what
        // lies under Config may be changed.
        QFile::link(entry.absoluteFilePath(), target);
        continue;
      }
      // Takes the files directly in Config and no subfolders; the code dictionaries are brought in
      // by the call after the loop.
      for (const QString& file : QDir(entry.absoluteFilePath()).entryList(QDir::Files))
        WriteFile(target + QLatin1Char('/') + file, ReadFile(entry.absoluteFilePath() + QLatin1Char('/') + file));
      CopyShippedCodeDicts(install);
    }
  }

  // Opens the schedule from the centre's second step and waits for its first load.
  TCustomForm* OpenView() {
    ClickEntry(kCentreCode);
    TFormDriver::Click(Part<TControl>(QStringLiteral("btnTXFB")));
    auto* schedules = Part<TVirtualStringTree>(QStringLiteral("VSTFLSDFBGrd"));
    // Null tells the caller that the view did not open. A fatal assertion cannot be used in a
    // function that returns a value, so the tests assert on the result.
    if (!schedules || !schedules->GetFirst()) return nullptr;
    TFormDriver::ClickAt(schedules, CellCentre(schedules, schedules->GetFirst(), 3));
    TFormDriver::ProcessMessages();
    auto* view = dynamic_cast<TCustomForm*>(Owned(QStringLiteral("frmFJMJMSXMgr")));
    if (!view) return nullptr;
    auto* tree = In<TVirtualStringTree>(view, "VSTJMSX");
    auto* treaties = In<TVirtualStringTree>(view, "VSTSSXD");
    // Either tree will do, since a month may have only reductions or only treaties. The result of
    // the wait is not used: in a month with neither it runs out and the view is still returned,
    // which the export test needs.
    TFormDriver::WaitFor([&] { return tree->RootNodeCount() > 0 || treaties->RootNodeCount() > 0; });
    return view;
  }
};

}  // namespace

TEST_F(ReductionScheduleTest, TheViewOpensOnTheReductionsWithTheMonthsTotalsAndLeadsToSending) {
  TCustomForm* view = OpenView();
  ASSERT_TRUE(view) << "the schedule opens from the centre";
  auto* grid = In<TVirtualStringTree>(view, "VSTJMSX");
  // Both persons claim a reduction, but P2's falls under a treaty and is listed on the other tab.
  ASSERT_EQ(grid->RootNodeCount(), 1u);
  // Column 6 holds the state and column 7 the action; the other tests read and click these two.
  EXPECT_EQ(RowTexts(grid, grid->GetFirst()),
            (QStringList{"", "张伟", "外国护照", "EP1", "外籍人员正常工资薪金所得", "200.00", "未填写", "填写"}));
  // Rows not filled in add neither persons nor amounts.
  EXPECT_EQ(In<TControl>(view, "lblRS")->Caption(), QStringLiteral("0"));
  EXPECT_EQ(In<TControl>(view, "lblJMSE")->Caption(), QStringLiteral("0.00"));
  TFormDriver::SavePng(frame, QStringLiteral("nonresident-reduction-schedule.png"));

  TFormDriver::Click(In<TControl>(view, "btnSSXD"));
  auto* treaties = In<TVirtualStringTree>(view, "VSTSSXD");
  ASSERT_EQ(treaties->RootNodeCount(), 1u);
  const QStringList row = RowTexts(treaties, treaties->GetFirst());
  // value gives an empty text for a missing column, so a shorter row fails the comparison instead
  // of stopping the program.
  EXPECT_EQ(row.value(1), QStringLiteral("李娜"));
  EXPECT_EQ(row.value(6), QStringLiteral("美国"));
  EXPECT_EQ(row.value(9), QStringLiteral("50.00"));
  EXPECT_EQ(row.value(10), QStringLiteral("未填写"));
  EXPECT_FALSE(In<TControl>(view, "pc_Import")->Visible()) << "the treaties take no import";

  // The centre is on its sending step before the view closes.
  TFormDriver::Click(In<TControl>(view, "KelSpeedButton1"));
  TFormDriver::ProcessMessages();
  EXPECT_TRUE(Part<TControl>(QStringLiteral("pnlSent"))->Visible());
}

TEST_F(ReductionScheduleTest, TheReductionEditorAddsDeletesAndSavesMatters) {
  TCustomForm* view = OpenView();
  ASSERT_TRUE(view);
  auto* grid = In<TVirtualStringTree>(view, "VSTJMSX");
  Shown();
  // Shows that the editor really opened; otherwise the checks inside the script would be skipped
  // without a failure.
  bool ran = false;
  WhenShown(QStringLiteral("frmFJMJMSXEdit"), [&](TCustomForm* dialog) {
    ran = true;
    auto* matters = TreeIn(In<TWinControl>(dialog, "pnlMain"));
    ASSERT_TRUE(matters);
    // A failed assertion leaves only this script. WhenShown then aborts the open dialog, so that
    // the click that opened it can return.
    ASSERT_EQ(matters->RootNodeCount(), 1u) << "one empty row to fill in";
    EXPECT_EQ(matters->Text(matters->GetFirst(), 4), QStringLiteral("增加  删除"));
    // The month has a single reduction summary, so there is nothing to step to in either
    // direction.
    EXPECT_FALSE(In<TControl>(dialog, "btnPrev")->Enabled());
    EXPECT_FALSE(In<TControl>(dialog, "btnNext")->Enabled());
    TFormDriver::SavePng(dialog, QStringLiteral("nonresident-reduction-editor.png"));
    // The left half of the words adds a row; the right half deletes after the question.
    const TRect cell = matters->GetDisplayRect(matters->GetFirst(), 4, false);
    const int y = (cell.Top + cell.Bottom) / 2, middle = (cell.Left + cell.Right) / 2;
    // For a cell from 100 to 180 the middle is 140: a click at 130 adds and one at 150 deletes.
    TFormDriver::ClickAt(matters, {middle - 10, y});
    EXPECT_EQ(matters->RootNodeCount(), 2u);
    // Adding is offered on the last row only, so the first row keeps just the delete word.
    EXPECT_EQ(matters->Text(matters->GetFirst(), 4), QStringLiteral("删除"));
    Answer(QStringLiteral("1"));
    // The new last row is measured for its height position; the middle from before still holds, as
    // both cells are in the same column.
    const TRect last = matters->GetDisplayRect(matters->GetLast(), 4, false);
    TFormDriver::ClickAt(matters, {middle + 10, (last.Top + last.Bottom) / 2});
    EXPECT_EQ(matters->RootNodeCount(), 1u);
    EXPECT_TRUE(Shown().contains(QStringLiteral("Confirm||确认要删除第2条减免事项吗？")));
    // The remaining row filled in through its cells' editors and saved.
    const auto edit = [&](int column) -> TWinControl* {
      // The click opens an editor as a child control of the tree, and the first visible one is
      // returned. Null means that the cell did not open for editing.
      TFormDriver::ClickAt(matters, CellCentre(matters, matters->GetFirst(), column));
      TFormDriver::ProcessMessages();
      for (int i = 0; i < matters->ControlCount(); ++i)
        if (auto* editor = dynamic_cast<TWinControl*>(matters->Controls(i)); editor && editor->Visible()) return editor;
      return nullptr;
    };
    auto* matter = dynamic_cast<TFennickComboBox*>(edit(1));
    ASSERT_TRUE(matter) << "the matter cell opens a choice";
    // Index 2 is the second added matter, so the choice has one entry ahead of the two from the
    // dictionary.
    matter->SetItemIndex(2);
    // Return takes the choice over into the row, which the text check below reads from the tree.
    TFormDriver::KeyDown(VK_RETURN);
    EXPECT_EQ(matters->Text(matters->GetFirst(), 1), QStringLiteral("事项二"));
    auto* nature = dynamic_cast<TFennickComboBox*>(edit(2));
    ASSERT_TRUE(nature);
    // Index 1 is already the second nature: the list holds only the natures of the chosen matter,
    // or this would be the first one.
    nature->SetItemIndex(1);
    TFormDriver::KeyDown(VK_RETURN);
    EXPECT_EQ(matters->Text(matters->GetFirst(), 2), QStringLiteral("性质二"));
    auto* amount = dynamic_cast<TCustomEdit*>(edit(3));
    ASSERT_TRUE(amount);
    // Whatever the editor holds is selected, so that the typed amount replaces it. 200 is what
    // P1's wages claim.
    amount->SelectAll();
    TFormDriver::TypeText(QStringLiteral("200"));
    TFormDriver::KeyDown(VK_RETURN);
    EXPECT_EQ(matters->Text(matters->GetFirst(), 3), QStringLiteral("200.00"));
    Shown();
    TFormDriver::Click(In<TControl>(dialog, "btnSave"));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||保存成功。")});
    // Leaving after the save must bring no question about unsaved changes.
    TFormDriver::Click(In<TControl>(dialog, "btnBack"));
    EXPECT_TRUE(Shown().filter(QStringLiteral("AskButtons")).isEmpty()) << "nothing left to save";
  });
  // Opens the editor from the action column. The call returns after the script has closed the
  // dialog, so the grid below is read after the save.
  TFormDriver::ClickAt(grid, CellCentre(grid, grid->GetFirst(), 7));
  TFormDriver::ProcessMessages();
  EXPECT_TRUE(ran);
  EXPECT_EQ(grid->Text(grid->GetFirst(), 6), QStringLiteral("已填写"));
  EXPECT_EQ(grid->Text(grid->GetFirst(), 7), QStringLiteral("查看"));
  // The table holds the codes, not the captions shown in the grid.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB WHERE NSRID = 'P1' AND JMSX = 'SX02' AND "
                                 "JMXZ = 'XZ02'")),
            1);
}

// A summary without matters is shown with an empty row that is no change:
// leaving asks nothing and "保存" writes nothing.
TEST_F(ReductionScheduleTest, TheEmptyRowOfASummaryWithoutMattersIsNoChange) {
  TCustomForm* view = OpenView();
  ASSERT_TRUE(view);
  auto* grid = In<TVirtualStringTree>(view, "VSTJMSX");
  Shown();
  WhenShown(QStringLiteral("frmFJMJMSXEdit"), [&](TCustomForm* dialog) {
    // Saved without touching the empty row. No flag is needed here, as the message expected below
    // appears only if this script has run.
    TFormDriver::Click(In<TControl>(dialog, "btnSave"));
    TFormDriver::Click(In<TControl>(dialog, "btnBack"));
  });
  TFormDriver::ClickAt(grid, CellCentre(grid, grid->GetFirst(), 7));
  TFormDriver::ProcessMessages();
  // This text lacks the full stop of the message shown after matters were really saved, so the
  // exact comparison tells the two apart.
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||保存成功")});
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB")), 0);
}

TEST_F(ReductionScheduleTest, TheTreatyEditorSearchesChecksAndSavesThenTheViewShowsTheMatter) {
  TCustomForm* view = OpenView();
  ASSERT_TRUE(view);
  TFormDriver::Click(In<TControl>(view, "btnSSXD"));
  auto* treaties = In<TVirtualStringTree>(view, "VSTSSXD");
  ASSERT_EQ(treaties->RootNodeCount(), 1u);
  Shown();
  bool ran = false;
  WhenShown(QStringLiteral("frmSSXDEdit"), [&](TCustomForm* dialog) {
    ran = true;
    EXPECT_FALSE(In<TControl>(dialog, "btnPrev")->Enabled());
    EXPECT_FALSE(In<TControl>(dialog, "btnNext")->Enabled());
    EXPECT_EQ(In<TControl>(dialog, "lblJMSE")->Caption(), QStringLiteral("50.00"));
    // Without a treaty the save stops at the first check.
    TFormDriver::Click(In<TControl>(dialog, "btnSave"));
    // The save reports one missing input at a time, in a fixed order, and the script fills them in
    // that order.
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||请选择所得类型。")});
    auto* type = In<TCustomComboBox>(dialog, "cbxSDLX");
    type->SetItemIndex(2);
    // Setting the index from code does not raise the change event, so the handler is called by
    // hand as a user's choice would do.
    if (type->OnChange) type->OnChange(type);
    // Typing part of a name lists the treaties that contain it, in order.
    auto* name = In<TCustomEdit>(dialog, "edtSSXDMC");
    // TypeText sends its keys to the focused control, so the box needs the focus first.
    name->SetFocus();
    TFormDriver::ProcessMessages();
    TFormDriver::TypeText(QStringLiteral("日本"));
    auto* list = In<TListBox>(dialog, "lstSearch");
    ASSERT_TRUE(list);
    EXPECT_TRUE(In<TControl>(dialog, "pnlSearch")->Visible());
    ASSERT_EQ(list->Count(), 3);
    EXPECT_TRUE(list->Items()->Strings(0).endsWith(QStringLiteral("第十条")));
    TFormDriver::SavePng(dialog, QStringLiteral("nonresident-treaty-editor.png"));
    // Down moves from no selection to the first entry and Return takes it, so the name must equal
    // entry 0 of the list.
    TFormDriver::KeyDown(VK_DOWN);
    TFormDriver::KeyDown(VK_RETURN);
    EXPECT_FALSE(In<TControl>(dialog, "pnlSearch")->Visible());
    EXPECT_EQ(name->GetText(), list->Items()->Strings(0));
    // The article's placeholder counts as empty.
    TFormDriver::Click(In<TControl>(dialog, "btnSave"));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||请填写税收协定条款。")});
    auto* article = In<TCustomEdit>(dialog, "edtSSXDTK");
    article->SetFocus();
    TFormDriver::ProcessMessages();
    // The view later shows exactly this text, so nothing of the placeholder is mixed into what is
    // saved.
    TFormDriver::TypeText(QStringLiteral("第十一条"));
    TFormDriver::Click(In<TControl>(dialog, "btnSave"));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||保存成功")});
    TFormDriver::Click(In<TControl>(dialog, "btnBack"));
  });
  // The row is clicked first and then double-clicked; the double click opens the editor.
  TFormDriver::ClickAt(treaties, CellCentre(treaties, treaties->GetFirst(), 1));
  TFormDriver::DoubleClick(treaties, CellCentre(treaties, treaties->GetFirst(), 1));
  TFormDriver::ProcessMessages();
  EXPECT_TRUE(ran);
  // The view reads the month anew once the editor is gone, on the treaty tab.
  ASSERT_TRUE(TFormDriver::WaitFor([&] {
    // The row count is tested first, because the tree can be empty while it is being reloaded and
    // there is then no first node to read.
    return treaties->RootNodeCount() == 1 && treaties->Text(treaties->GetFirst(), 10) == QStringLiteral("已填写");
  }));
  const QStringList row = RowTexts(treaties, treaties->GetFirst());
  EXPECT_EQ(row.value(5), QStringLiteral("利息"));
  EXPECT_EQ(row.value(8), QStringLiteral("第十一条"));
  // Looks for the codes behind the chosen treaty and income type; the grid shows only their texts.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_SSXDSXB WHERE SSXDDM = '392-10' AND XDNRDM = '11' "
                                 "AND SSXDJMSXDM = 'SXA031999999' AND SSXDJMXZDM = 'XD11'")),
            1);
}

// Matters stored for a person whose rows claim no reduction: the question
// comes once; in a declared month nothing is asked or deleted.
TEST_F(ReductionScheduleTest, InvalidMattersAreClearedOnlyAfterTheQuestionInAnEditableMonth) {
  // P2's only reduction is claimed under 0700, so this matter for wages 0102 has no row behind it.
  // It is written straight into the table.
  Exec(
      QStringLiteral("INSERT INTO Kel_FJM_JMMXB (KJYWRID, NSRID, SDYF, SDXM, JMSX, JMXZ, JMJE, JMFS, SJLY) "
                     "VALUES (7, 'P2', '202401', '0102', 'SX01', 'XZ01', 10, 0, 0)"));
  // Emptied before the view opens, because the question is asked during the opening.
  Shown();
  TCustomForm* view = OpenView();
  ASSERT_TRUE(view);
  // No answer is queued, which counts as No: the row is still there below.
  EXPECT_EQ(Shown().filter(QStringLiteral("Confirm")),
            QStringList{QStringLiteral("Confirm||您本月存在无效数据，是否立即清除？")});
  // Going to the other tab and back must not bring the question up again.
  TFormDriver::Click(In<TControl>(view, "btnSSXD"));
  TFormDriver::Click(In<TControl>(view, "btnJSSX"));
  EXPECT_TRUE(Shown().filter(QStringLiteral("Confirm")).isEmpty()) << "asked once while the view is open";
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB")), 1) << "No keeps them";
  // Having asked is remembered only while the view is open, so after closing it the next opening
  // asks once more.
  TFormDriver::Click(In<TControl>(view, "btnBack"));
  TFormDriver::ProcessMessages();

  // The Yes has to wait in the queue before OpenView, which does not return until the question is
  // dealt with.
  Answer(QStringLiteral("1"));
  view = OpenView();
  ASSERT_TRUE(view);
  EXPECT_TRUE(Shown().contains(QStringLiteral("ShowInfo||您本月存在无效数据，已经自动清除。")));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB")), 0);
}

TEST_F(ReductionScheduleTest, ADeclaredMonthIsReadOnly) {
  // The same orphaned matter as in the test before; here it must survive without any question.
  Exec(
      QStringLiteral("INSERT INTO Kel_FJM_JMMXB (KJYWRID, NSRID, SDYF, SDXM, JMSX, JMXZ, JMJE, JMFS, SJLY) "
                     "VALUES (7, 'P2', '202401', '0102', 'SX01', 'XZ01', 10, 0, 0)"));
  // Declared before the view opens, since the view settles what may be edited when it loads.
  DeclareMonth(2);
  Shown();
  TCustomForm* view = OpenView();
  ASSERT_TRUE(view);
  EXPECT_TRUE(Shown().filter(QStringLiteral("Confirm")).isEmpty());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB")), 1);
  auto* grid = In<TVirtualStringTree>(view, "VSTJMSX");
  // The row is not filled in, yet it offers viewing; in an editable month it would offer filling
  // in.
  EXPECT_EQ(grid->Text(grid->GetFirst(), 7), QStringLiteral("查看"));
  EXPECT_FALSE(In<TControl>(view, "pc_Import")->Enabled());
  WhenShown(QStringLiteral("frmFJMJMSXEdit"), [&](TCustomForm* dialog) {
    auto* matters = TreeIn(In<TWinControl>(dialog, "pnlMain"));
    // An editable month shows one empty row here. The texts in the message are read only if the
    // check fails, so there is no access to a first row when there is none.
    EXPECT_EQ(matters->RootNodeCount(), 0u)
        << "no empty row to fill in" << RowTexts(matters, matters->GetFirst()).join('|').toStdString();
    EXPECT_FALSE(In<TControl>(dialog, "btnSave")->Enabled());
    TFormDriver::Click(In<TControl>(dialog, "btnBack"));
  });
  // The editor still opens in a declared month, but only for viewing.
  TFormDriver::ClickAt(grid, CellCentre(grid, grid->GetFirst(), 7));
  TFormDriver::ProcessMessages();
  EXPECT_TRUE(Shown().filter(QStringLiteral("AskButtons")).isEmpty());
}

TEST_F(ReductionScheduleTest, TheExportNamesItsFileAsAWorkbookAndRefusesAnEmptyMonth) {
  TCustomForm* view = OpenView();
  ASSERT_TRUE(view);
  const QString folder = root.Path() + QStringLiteral("/export/");
  QDir().mkpath(folder);
  Shown();
  // The file dialog's answer has to be set before the click that opens it.
  TFormDriver::AnswerNextFileDialog(folder + QStringLiteral("x.xlsx"));
  TFormDriver::Click(In<TControl>(view, "btnExport"));
  // Checks the suggested name, which starts with the agent's name and the month; the rest of it is
  // left open.
  EXPECT_TRUE(TFormDriver::LastFileDialog().FileName.startsWith(QStringLiteral("申城贸易有限公司_2024年01月_")));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||导出成功")});
  // Only the ending .xls counts as a workbook name, so x.xlsx gets it appended.
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("x.xlsx.xls")));
  TFormDriver::AnswerNextFileDialog(folder + QStringLiteral("y.XLS"));
  TFormDriver::Click(In<TControl>(view, "btnExport"));
  // The ending is compared without regard to case: y.XLS stays as it is.
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("y.XLS")));
  TFormDriver::Click(In<TControl>(view, "btnBack"));
  TFormDriver::ProcessMessages();

  // With no claims left in either table the month has neither reductions nor treaties.
  Exec(QStringLiteral("UPDATE Kel_FJM_LDSDB SET JMSE = 0"));
  Exec(QStringLiteral("UPDATE Kel_FJM_FLDSDB SET JMSE = 0"));
  // The tables were changed behind the manager's back, so it is made to read the month again
  // before the view opens.
  Kel_FJM_JMXXManager()->Init(QStringLiteral("202401"), QStringLiteral("FORCEUPDATE"));
  view = OpenView();
  ASSERT_TRUE(view);
  Shown();
  // An answer is ready although no dialog is expected: an export that went ahead would leave z.xls
  // for the last check to find.
  TFormDriver::AnswerNextFileDialog(folder + QStringLiteral("z.xls"));
  TFormDriver::Click(In<TControl>(view, "btnExport"));
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||您在[2024年01月]没有可导出的事项。")});
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("z.xls")));
}

// Stored codes select their own entries: a known pair saves unchanged, an
// unknown matter selects nothing and the save stops there.
TEST_F(ReductionScheduleTest, TheTreatyEditorSelectsTheStoredCodesByValue) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  ASSERT_TRUE(query->OpenSQL(QStringLiteral("SELECT WYID FROM Kel_FJM_FLDSDB WHERE SDXM = '0700'")));
  // The treaty record refers to its income row through FLDBID, and AddRow does not hand that id
  // out, so it is read back.
  const QString row = query->Fields(0)->AsString();
  const auto store = [&](const char* matter) {
    // Leaves one treaty record that differs between the two cases in its matter code alone.
    Exec(QStringLiteral("DELETE FROM Kel_FJM_SSXDSXB"));
    Exec(QStringLiteral("INSERT INTO Kel_FJM_SSXDSXB (KJYWRID, NSRID, SDYF, SDXM, FLDBID, XDNRDM, SSXDMCJTK, SSXDDM, "
                        "SSXDTK, SSXDJMSXDM, SSXDJMXZDM) VALUES (7, 'P2', '202401', '0700', :P0, '11', '', '840-10', "
                        "'第十条', :P1, 'XD11')"),
         {row, QString::fromLatin1(matter)});
    Kel_FJM_JMXXManager()->Init(QStringLiteral("202401"), QStringLiteral("FORCEUPDATE"));
  };
  const auto saveInEditor = [&] {
    TCustomForm* view = OpenView();
    // Null cannot be asserted in a lambda that returns a value, so a readable entry makes the
    // comparison fail instead.
    if (!view) return QStringList{QStringLiteral("no view")};
    TFormDriver::Click(In<TControl>(view, "btnSSXD"));
    auto* treaties = In<TVirtualStringTree>(view, "VSTSSXD");
    Shown();
    WhenShown(QStringLiteral("frmSSXDEdit"), [&](TCustomForm* dialog) {
      // Saved without touching anything, so the result depends only on what the editor selected
      // from the stored codes.
      TFormDriver::Click(In<TControl>(dialog, "btnSave"));
      // A refused save could make the editor ask on leaving; without the close query Back closes
      // it in both cases.
      dialog->OnCloseQuery = nullptr;
      TFormDriver::Click(In<TControl>(dialog, "btnBack"));
    });
    TFormDriver::ClickAt(treaties, CellCentre(treaties, treaties->GetFirst(), 1));
    TFormDriver::DoubleClick(treaties, CellCentre(treaties, treaties->GetFirst(), 1));
    TFormDriver::ProcessMessages();
    // Reduced to the messages, so that a question asked along the way does not disturb the
    // comparison.
    const QStringList shown = Shown().filter(QStringLiteral("ShowInfo"));
    // The view is closed so that the second case opens a new one on the newly stored record.
    TFormDriver::Click(In<TControl>(view, "btnBack"));
    TFormDriver::ProcessMessages();
    return shown;
  };
  store("SXA031999999");
  EXPECT_EQ(saveInEditor(), QStringList{QStringLiteral("ShowInfo||保存成功")});
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_SSXDSXB WHERE SSXDJMSXDM = 'SXA031999999' AND "
                                 "SSXDJMXZDM = 'XD11' AND SSXDDM = '840-10'")),
            1);
  store("JMSX1");
  // The unknown code must not fall back to the first entry, which would be saved without notice.
  // The stored record then still has the old code.
  EXPECT_EQ(saveInEditor(), QStringList{QStringLiteral("ShowInfo||请选择减免事项。")});
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_SSXDSXB WHERE SSXDJMSXDM = 'JMSX1'")), 1);
}

// "取消" in the import's report saves nothing; "继续导入" saves and reloads.
TEST_F(ReductionScheduleTest, AnImportSavesOnlyAfterContinue) {
  const IntfPtr<IExcelService> excel = GetExcelService();
  excel->NewWorkBook();
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  // The job number is left empty in the data row, so the person has to be found by name and
  // document.
  const QStringList rows = {
      QStringLiteral("工号|姓名|*证照类型|*证照号码|*所得项目|*减免方式|*减免事项|*减免性质|*减免税额"),
      QStringLiteral("|张伟|外国护照|EP1|外籍人员正常工资薪金所得|减免税额|SX01|XZ01|200")};
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList cells = rows[r].split(QLatin1Char('|'));
    // Splitting keeps empty parts: the data row starts with an empty text at column 0, which is
    // skipped, and the name stays in column 1.
    for (int c = 0; c < cells.size(); ++c)
      if (!cells[c].isEmpty()) sheet->SetCellText(c, r, cells[c]);
  }
  const QString workbook = root.Path() + QStringLiteral("/import.xls");
  ASSERT_TRUE(excel->SaveFile(workbook)) << excel->GetLastError().toStdString();

  TCustomForm* view = OpenView();
  ASSERT_TRUE(view);
  auto* grid = In<TVirtualStringTree>(view, "VSTJMSX");
  auto* pop = In<TMenuItem>(view, "N_Import");
  ASSERT_TRUE(pop);
  const auto import = [&](const char* button) {
    // Clears old messages, then queues the answers in the order they are asked for: first the
    // file, then the report's button.
    Shown();
    Answer(workbook);
    Answer(QString::fromLatin1(button));
    // The menu item's handler is called directly instead of opening the drop-down.
    if (pop->OnClick) pop->OnClick(pop);
    TFormDriver::ProcessMessages();
    return Shown();
  };
  // The report comes once and is answered with cancel, so neither the table nor the grid may
  // change.
  EXPECT_TRUE(import("2").filter(QStringLiteral("MessageDialog|结果")).size() == 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB")), 0);
  EXPECT_EQ(grid->Text(grid->GetFirst(), 6), QStringLiteral("未填写"));
  // The same workbook is imported again, so the button in the report is the only difference
  // between the two runs.
  EXPECT_TRUE(import("1").contains(QStringLiteral("ShowInfo||导入成功")));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB WHERE NSRID = 'P1' AND JMSX = 'SX01'")), 1);
  // The grid is read without reopening the view, which shows that the import itself reloads it.
  EXPECT_EQ(grid->Text(grid->GetFirst(), 6), QStringLiteral("已填写"));
}
