// The special additional deduction checks over a fixture register and the
// downloaded table, with the special-deduction manager as a double that
// answers as each case asks; the monthly reminder and the declaration
// password dialog answered as a user would.

#include "ResidentTestHelpers.h"
#include "ResidentViewFixture.h"

#include "Views/Resident/f_FrmZxfjkcHint.h"
#include "Views/Resident/f_SBMMEdit.h"
#include "Views/Resident/f_YKYJViewManager.h"
#include "Views/Resident/f_ZXFJKCPublic.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/ZXFJKCCategoryManagerIntf.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <functional>
#include <memory>

using namespace Wendle;

namespace {

// The special-deduction manager: answers from the test, and what was asked.
class TZxfjkcDouble final : public TInterfaced<TBusinessObject, IKel_ZXFJKC_CategoryManager> {
 public:
  // One error list serves the double's whole life; messages added by one check stay until the test
  // clears them.
  TZxfjkcDouble() { CreateErrorInfo(FErrorInfo); }
  IntfPtr<IErrorInfo> GetErrorInfo() override { return FErrorInfo; }
  int32_t GetNsrReportState() override { return ReportState; }
  // Hands out a fresh list whatever the answer, so the code under test gets a valid list on
  // failure too. The list and the answer are set independently of each other.
  int32_t CheckUnreportedNsrs(const QString&, IntfPtr<INsrItems>& persons, IProgressView*) override {
    persons = TaxNsrManager()->NewNsrItems();
    const IntfPtr<INsrItems> all = TaxNsrManager()->GetNsrItems();
    // Takes the first persons of the register and stops at its end, so Listed = 50 over 51 persons
    // gives 50, while a number above 51 would still give 51.
    for (int i = 0; i < Listed && i < all->GetCount(); ++i) persons->Add(all->GetNsrItem(i).get());
    // Only the failing answer leaves a message, which the caller is expected to show to the user.
    if (CheckAnswer == -1) FErrorInfo->Add(kMessageErrorCode, QStringLiteral("读取人员信息失败。"));
    return CheckAnswer;
  }
  // Records the number of persons, not who they are, with null counted as 0: ten persons and no
  // option give "ByNsrs(10,)".
  int32_t DownloadZXFJKCByNsrs(INsrItems* persons, const QString& option, IProgressView*) override {
    Calls << QStringLiteral("ByNsrs(%1,%2)").arg(persons ? persons->GetCount() : 0).arg(option);
    return DownloadAnswer;
  }
  int32_t DownloadZXFJKC(const QString& option, IProgressView*) override {
    Calls << QStringLiteral("Full(%1)").arg(option);
    return DownloadAnswer;
  }
  bool CheckCanPrefill(int32_t, const QString&) override { return false; }
  int32_t PrefillZXFJKC(IInterface*, IProgressView*) override { return 0; }
  bool SaveZXFJKCInfos(const QString&, IInterface*) override { return false; }

  // The defaults describe the smooth case: a register ready for download, a check that passes with
  // nobody listed, and a download that succeeds.
  int32_t ReportState = 0;
  int32_t CheckAnswer = 0;
  int Listed = 0;
  int32_t DownloadAnswer = 0;
  // Calls in the order they came, so a comparison with a whole list also proves that nothing else
  // was downloaded.
  QStringList Calls;

 private:
  IntfPtr<IErrorInfo> FErrorInfo;
};

// A button of a dialog, by its name (the kit's buttons stay out of a unit that sees the grid).
TControl* Button(TComponent* form, const char* name) {
  return dynamic_cast<TControl*>(form->FindComponent(QLatin1String(name)));
}

// Puts the double in the place of the special-deduction manager, so the views' checks run on real
// tables and a real register while each test decides what the manager answers.
class ZxfjkcChecksTest : public ResidentViewTest {
 protected:
  void SetUp() override {
    ResidentViewTest::SetUp();
    // The fixture keeps its own typed reference, through which the tests set answers and read
    // calls; the factory is given the interface only.
    manager = IntfPtr<TZxfjkcDouble>(new TZxfjkcDouble());
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    factory->RegisterService(IKel_ZXFJKC_CategoryManager::IID,
                             static_cast<IKel_ZXFJKC_CategoryManager*>(manager.get()));
    // Messages from the set-up are read and dropped here, so that a test sees only its own.
    Shown();
  }
  void TearDown() override {
    manager = nullptr;
    ResidentViewTest::TearDown();
  }
  // Persons P1..Pn employed, each with a record number at the office unless told otherwise.
  void AddPersons(int count, bool numbered = true) {
    // Adds to what is there, so a caller that wants exactly this many persons must empty the table
    // first. With a count of 0 the update below simply matches no row.
    for (int i = 1; i <= count; ++i) AddPerson(QStringLiteral("P%1").arg(i), QStringLiteral("人员%1").arg(i));
    // Makes the number from the id, so P1 gets "DAP1".
    if (numbered) Exec(QStringLiteral("UPDATE NSRJCXXZB SET ZRRDAH = 'DA' || NSRID WHERE KJYWRID = 12"));
    // The manager has to read the persons again, as the numbers were set by SQL.
    TaxNsrManager()->Reset();
  }
  // Writes a row for P1 only. The check treats the year as downloaded on the strength of that one
  // row, even with P2 in the register.
  void AddDownloaded(const QString& year) {
    Exec(QStringLiteral(
             "INSERT INTO Kel_ZXFJKC_XZB (KJYWRID, ND, NSRID, KCLX, YKCJE) VALUES (12, '%1', 'P1', '1', 1000)")
             .arg(year));
  }
  // A month never written reads as "0", the same as one whose reminder is still to be shown.
  QString HintSetting(const QString& month) {
    return GetUserConfig()->ReadValue(QStringLiteral("ShowZxfjkcHintInZCGZXJ"), month, QStringLiteral("0"));
  }

  IntfPtr<TZxfjkcDouble> manager;
};

const QString kDelay = QStringLiteral("信息下载存在一至三天的延迟，如下载不到请隔天重试。");

}  // namespace

// Each case leaves one condition unmet, except the last, which meets all of them. A refusal is -1
// with no call to the manager; the year compared is 2024, from the fixture's income month.
TEST_F(ZxfjkcChecksTest, TheAutomaticDownloadRunsOnlyForAReadyRegisterWithoutTheYearsDeductions) {
  struct TCase {
    const char* Rule;
    int Persons;
    bool Numbered;
    const char* Downloaded;  // the year of a downloaded row; none when empty
    int Expected;
    QStringList Calls;
  };
  const TCase cases[] = {
      {"no person: nothing to download for", 0, true, "", -1, {}},
      {"a person in service without record number", 2, false, "", -1, {}},
      {"the year's deductions are there", 2, true, "2024", -1, {}},
      {"only last year's: the new year starts the download", 2, true, "2023", 0, {QStringLiteral("Full(QL=1;ZD=1;)")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    // The cases share one database, so each starts from an empty register and an empty download
    // table.
    Exec(QStringLiteral("DELETE FROM NSRJCXXZB"));
    Exec(QStringLiteral("DELETE FROM Kel_ZXFJKC_XZB"));
    AddPersons(c.Persons, c.Numbered);
    // An empty year has the terminating zero as its first character, so no row is written.
    if (*c.Downloaded) AddDownloaded(QString::fromLatin1(c.Downloaded));
    manager->Calls.clear();
    Shown();
    EXPECT_EQ(CheckZxfjkcXiazStatus(), c.Expected);
    EXPECT_EQ(manager->Calls, c.Calls);
    // The announcement is expected only with a download; for the refusals the table checks just
    // the result and the calls.
    if (c.Expected == 0) {
      EXPECT_TRUE(
          Shown().contains(QStringLiteral("当前扣除年度，系统还没有采集专项附加扣除信息，系统将自动从税务局端下载"
                                          "当前扣除年度的采集信息（含员工自行采集）。\r\n") +
                           kDelay));
    }
  }
  // A person out of service needs no record number.
  Exec(QStringLiteral("DELETE FROM Kel_ZXFJKC_XZB"));
  // P1 and P2 are left from the last case, both numbered. Now P2 loses the number and leaves
  // service, and the register must still count as ready.
  Exec(QStringLiteral("UPDATE NSRJCXXZB SET NSRZT = 1, ZRRDAH = NULL WHERE NSRID = 'P2'"));
  TaxNsrManager()->Reset();
  EXPECT_EQ(CheckAllNsrItemsStatus(), 0);
  // The download's own failure is no success.
  manager->DownloadAnswer = -1;
  // The register is ready and the year has no row, so this -1 can come only from the download, not
  // from an earlier condition.
  EXPECT_EQ(CheckZxfjkcXiazStatus(), -1);
}

// The cases follow the order of the decisions: the register's state may stop everything, then the
// user is asked, then the check runs, and its answer and the number of persons listed choose the
// kind of download.
TEST_F(ZxfjkcChecksTest, TheAskedDownloadFollowsTheRegistersStateAndTheCheck) {
  // One more than the 50 that are still downloaded by person, so both sides of that limit can be
  // listed.
  AddPersons(51);
  struct TCase {
    const char* Rule;
    int32_t State;
    QString Answer;  // to the confirmation; none asked when empty
    int32_t Check;
    int Listed;
    int Expected;
    QString Calls;
    // Compared only when it is not empty; an empty one does not claim that nothing was shown.
    QString Message;
  };
  // States 1 and 2 end without a question, while 3 and 0 ask first. After a yes, check answer 0
  // downloads the listed persons, 2 sends the user for feedback, 6 downloads everything without
  // options, -1 shows the manager's error, and an unknown 7 gives -999.
  const TCase cases[] = {
      {"state 1: persons first",
       1,
       {},
       0,
       0,
       -1,
       {},
       QStringLiteral("请先从【人员信息采集】中维护人员信息，并进行【报送】和【获取反馈】。")},
      {"state 2: report first",
       2,
       {},
       0,
       0,
       -1,
       {},
       QStringLiteral("请先从【人员信息采集】中报送人员信息，报送成功后再进行下载更新。")},
      {"state 3 declined", 3, QStringLiteral("0"), 0, 10, -1, {}, {}},
      {"state 3 accepted", 3, QStringLiteral("1"), 0, 10, 0, QStringLiteral("ByNsrs(10,)"), kDelay},
      {"ready, declined", 0, QStringLiteral("0"), 0, 10, -1, {}, {}},
      {"records await feedback",
       0,
       QStringLiteral("1"),
       2,
       0,
       -1,
       {},
       QStringLiteral(
           "系统存在【待反馈】记录，请先通过【获取反馈】按钮获取报送结果，按钮获取报送结果，确保各采集项目下均无"
           "【待反馈】记录后，再进行下载。")},
      {"the check failed", 0, QStringLiteral("1"), -1, 0, -1, {}, QStringLiteral("读取人员信息失败。")},
      {"50 persons: by person", 0, QStringLiteral("1"), 0, 50, 0, QStringLiteral("ByNsrs(50,)"), {}},
      {"51 persons: all at once", 0, QStringLiteral("1"), 0, 51, 0, QStringLiteral("Full(QL=1;)"), {}},
      {"all persons ready: the full download without options",
       0,
       QStringLiteral("1"),
       6,
       0,
       0,
       QStringLiteral("Full()"),
       {}},
      {"an answer of no meaning", 0, QStringLiteral("1"), 7, 0, -999, {}, {}},
  };
  const IntfPtr<IUIRecorder> recorder = GetUIService().As<IUIRecorder>();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    manager->ReportState = c.State;
    manager->CheckAnswer = c.Check;
    manager->Listed = c.Listed;
    manager->Calls.clear();
    // Otherwise the message of the failed check would still be in the list for the cases after it.
    manager->GetErrorInfo()->Clear();
    // Queued only where a question is expected, because an unused answer would be taken by a later
    // case's confirmation.
    if (!c.Answer.isEmpty()) recorder->QueueAnswer(c.Answer);
    Shown();
    EXPECT_EQ(ShowXiaZZxfjkc(), c.Expected);
    EXPECT_EQ(manager->Calls.join(QLatin1Char(' ')), c.Calls);
    // Kept in a variable because reading the messages also empties them, and two checks need them.
    const QStringList shown = Shown();
    if (!c.Message.isEmpty()) {
      EXPECT_TRUE(shown.contains(c.Message)) << shown.join(QLatin1Char('\n')).toStdString();
    }
    const bool confirmed = std::any_of(shown.begin(), shown.end(),
                                       [](const QString& s) { return s.startsWith(QLatin1String("Confirm|")); });
    // The question must appear exactly when an answer was queued, which also proves that states 1
    // and 2 never reach it.
    EXPECT_EQ(confirmed, !c.Answer.isEmpty());
  }
}

// The setting is kept by month, so the test goes through closing, confirming and a change of month
// in turn, each step starting from the setting the one before left.
TEST_F(ZxfjkcChecksTest, TheReminderStaysAwayForTheMonthOnlyWhenTickedAndConfirmed) {
  GetUserConfig()->WriteValue(QStringLiteral("ShowZxfjkcHintInZCGZXJ"), QStringLiteral("2024-03"), QStringLiteral("0"));
  {
    // Closed otherwise: shown again next time.
    TFormAnswer<Tfrm_ZxfjkcHint> answer([](Tfrm_ZxfjkcHint* d) {
      EXPECT_EQ(d->lblSysTitle->Caption(), QStringLiteral("提示"));
      EXPECT_FALSE(d->pnlSysTools->Visible());
      EXPECT_FALSE(d->chk1->Checked());
      EXPECT_EQ(d->chk1->Caption(), QStringLiteral("本月不再提示"));
      EXPECT_TRUE(d->lbl_SRE->Caption().endsWith(QStringLiteral("确实无需下载更新的，请忽略本提示。")));
      TFormDriver::SavePng(d, QStringLiteral("resident-zxfjkc-hint.png"));
      // Ticked but closed without the button: the tick alone must not be stored.
      d->chk1->SetChecked(true);
      d->Close();
    });
    ShowZxfjkcHintInZCGZXJ();
    // The checks on the dialog run inside the callback, so without this count they would be
    // skipped unnoticed if it never opened.
    EXPECT_EQ(answer.Shown, 1);
  }
  EXPECT_EQ(HintSetting(QStringLiteral("2024-03")), QStringLiteral("0"));
  {
    // The same tick, now confirmed with the button, stores "1" for 2024-03.
    TFormAnswer<Tfrm_ZxfjkcHint> answer([](Tfrm_ZxfjkcHint* d) {
      d->chk1->SetChecked(true);
      TFormDriver::Click(Button(d, "btnSave"));
    });
    ShowZxfjkcHintInZCGZXJ();
    EXPECT_EQ(answer.Shown, 1);
  }
  EXPECT_EQ(HintSetting(QStringLiteral("2024-03")), QStringLiteral("1"));
  {
    TFormAnswer<Tfrm_ZxfjkcHint> answer([](Tfrm_ZxfjkcHint* d) { TFormDriver::Click(Button(d, "btnSave")); });
    ShowZxfjkcHintInZCGZXJ();
    // Gives a dialog that opens late the chance to appear before the count of 0 is trusted.
    TFormDriver::ProcessMessages();
    EXPECT_EQ(answer.Shown, 0) << "not again in 2024-03";
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202404"), 0, nullptr));
    ShowZxfjkcHintInZCGZXJ();
    // The counter runs on through the block: 0 after March, 1 after April.
    EXPECT_EQ(answer.Shown, 1) << "shown in 2024-04";
  }
  // Confirmed without the tick, so April stays open for the next reminder.
  EXPECT_EQ(HintSetting(QStringLiteral("2024-04")), QStringLiteral("0"));
}

// The result is 1 for OK and 2 for cancel, and the password goes in and out through the same
// reference.
TEST_F(ZxfjkcChecksTest, ThePasswordDialogGivesTheTrimmedTextOnlyWhenConfirmed) {
  struct TCase {
    const char* Rule;
    QString Typed;
    bool Confirm;
    int Expected;
    QString Password;
  };
  const TCase cases[] = {
      {"an empty edit confirmed", QString(), true, 1, QString()},
      {"blanks around the text", QStringLiteral("  abc  "), true, 1, QStringLiteral("abc")},
      {"blanks only", QStringLiteral("   "), true, 1, QString()},
      {"cancelled: the caller's text stays", QStringLiteral("secret"), false, 2, QStringLiteral("before")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    // The callback runs while ShowSBMMEdit is waiting on its dialog, so it must be in place before
    // that call.
    TFormAnswer<TFrm_SBMMEdit> answer([&](TFrm_SBMMEdit* d) {
      EXPECT_EQ(d->ClientWidth(), 425);
      EXPECT_EQ(d->ClientHeight(), 196);
      EXPECT_EQ(d->lblSysTitle->Caption(), QStringLiteral("请输入申报密码"));
      EXPECT_EQ(d->edtSbmm->MaxLength(), 20);
      d->edtSbmm->SetText(c.Typed);
      // One case is enough for the picture; the others would overwrite the same file.
      if (c.Typed == QLatin1String("  abc  ")) TFormDriver::SavePng(d, QStringLiteral("resident-sbmm-edit.png"));
      TFormDriver::Click(Button(d, c.Confirm ? "btnOk" : "btnCancel"));
    });
    // A start value that no case types, so a confirmed empty text, which must replace it, can be
    // told from a cancel, which must leave it.
    QString password = QStringLiteral("before");
    EXPECT_EQ(ShowSBMMEdit(password), c.Expected);
    EXPECT_EQ(password, c.Password);
    EXPECT_EQ(answer.Shown, 1);
  }
}

TEST_F(ZxfjkcChecksTest, TheWorkspaceDownloadsOnItsFirstSecondAndTheWageListReminds) {
  // Two numbered persons and no downloaded row: the conditions under which the automatic download
  // starts.
  AddPersons(2);
  EXPECT_TRUE(frame->RunFunction(QStringLiteral("M9300-06-01-00-00")));
  // The download starts some time after the workspace opens, so the test waits up to three seconds
  // for the first call.
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return !manager->Calls.isEmpty(); }, 3000));
  EXPECT_EQ(manager->Calls, QStringList{QStringLiteral("Full(QL=1;ZD=1;)")});

  GetUserConfig()->WriteValue(QStringLiteral("ShowZxfjkcHintInZCGZXJ"), QStringLiteral("2024-03"), QStringLiteral("0"));
  // Set up before the fill view opens, since the reminder appears without further action and
  // somebody has to close it.
  TFormAnswer<Tfrm_ZxfjkcHint> answer([](Tfrm_ZxfjkcHint* d) { d->Close(); });
  // A positive result is the view's window; a failure would give -1.
  EXPECT_GT(YKYJViewCenter(0, QStringLiteral("06-02-01-00"), QStringLiteral("SDXM=0101;")), 0);
  auto* fill =
      dynamic_cast<TCustomForm*>(UIApplication().Owner()->FindComponent(QStringLiteral("Frm_YKYJView_ReportFill")));
  ASSERT_TRUE(fill);
  fill->SetBounds(0, 0, 1240, 700);
  TFormDriver::Show(fill);
  // The reminder follows the showing of the view with a delay, so it is awaited rather than
  // checked at once.
  EXPECT_TRUE(TFormDriver::WaitFor([&] { return answer.Shown == 1; }, 3000));
}
