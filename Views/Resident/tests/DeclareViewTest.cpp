// The declaration view from end to end: the workspace opened from the host's
// menu, its fourth step clicked, the real resident services and the tax
// office on a free loopback port. Each step reads the view as a user would:
// the head, the rows, the two buttons and the memo.

#include "ResidentTestHelpers.h"
#include "ResidentViewFixture.h"

#include "Views/Resident/f_YKYJReportDeclare.h"
#include "Views/Resident/f_YKYJView_Main.h"

#include "CONTROLS/vxControls/f_GuideButton.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/YKYJCalcManagerIntf.h"
#include "Host/Services/NetProtocol.h"
#include "Host/Services/RecordingUIService.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Memo.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QCryptographicHash>

#include <memory>

using namespace Wendle;

namespace {

// Resident identity numbers with their right check characters, and one without.
const QString kIdA = QStringLiteral("110105199003071239");
// Differs from kIdA only in the last character. The weighted sum of the first 17 digits is 190,
// 190 mod 11 is 3, and remainder 3 calls for check character 9, so the 0 here is wrong.
const QString kIdWrong = QStringLiteral("110105199003071230");

// Counts the refresh messages the view posts to its main view.
class TRefreshCounter : public TForm {
 public:
  using TForm::TForm;
  // Counts from the creation of the form and is not reset, so a test that wants one step's
  // messages compares with a value noted before it.
  int Refreshes = 0;

 protected:
  // The message is counted and still handed on, so the form handles it as usual.
  void WndProc(TMessage& message) override {
    if (message.Msg == CONST_UI_MSG_RefreshMain) ++Refreshes;
    TForm::WndProc(message);
  }
};

// Runs the declaration view against a tax office started for each test. SetUp makes the session
// and the office agree on company and password, the helpers open the view and press its buttons by
// caption, and the recorder supplies what the user was shown and takes the answers to questions in
// advance.
class DeclareViewTest : public ResidentViewTest {
 protected:
  void SetUp() override {
    ResidentViewTest::SetUp();
    // The base SetUp has to come first: the office keeps its data below the fixture's root folder,
    // and the lines after it use the session.
    office = StartResidentOffice(root.Path() + QStringLiteral("/taxoffice"));
    const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
    // The declaration password of the session passes the certificate check.
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    // Set before the office learns of the company, because AddCompany and SetDeclarePassword below
    // both read this number back from the agent.
    agent->SetDJXH(QStringLiteral("10113101000000012"));
    app->WriteConfigText(agent->GetKJYWRBM(), QStringLiteral("cryptType"), QStringLiteral("0006"));
    office->Office().AddCompany(agent->GetNSRSBH(), agent->GetDJXH(), agent->GetNSRMC());
    office->Office().SetDeclarePassword(agent->GetDJXH(), QStringLiteral("Sb-2024"));
    // The office is given the plain password, the session the MD5 hex of the same text. Changing
    // one without the other makes the office refuse the declaration.
    GetSessionInfo()->SetDeclarePassword(
        QString::fromLatin1(QCryptographicHash::hash(QByteArrayLiteral("Sb-2024"), QCryptographicHash::Md5).toHex()));
    recorder = GetUIService().As<IUIRecorder>();
  }
  // The recorder reference and the counter form go before the base class takes down the
  // application. The office stops last, so it is still there while the views close. The null
  // checks cover a SetUp that ended early and tests that never count refreshes.
  void TearDown() override {
    recorder = nullptr;
    if (counter) FreeObject(counter);
    ResidentViewTest::TearDown();
    if (office) office->Stop();
  }

  void Compute() {
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    // CalcTax reports success as 0; otherwise its error text is printed with the failure.
    ASSERT_EQ(calc->CalcTax(nullptr), 0) << calc->GetErrorInfo()->GetText().toStdString();
  }
  // Incomes of 20000 and 9000 for two reported people give the head count 2 and the total 29000.00
  // that the tests look for.
  void TwoComputedWages() {
    AddTwoReported();
    AddItems(Kel_YKYJ_CategoryManager()->GetGZXJManager().get(),
             {{QStringLiteral("A"), QStringLiteral("20000")}, {QStringLiteral("B"), QStringLiteral("9000")}});
    Compute();
  }

  // The workspace from the host's menu (once), on its fourth step, which makes the view anew.
  Tfrm_YKYJReportDeclare* OpenDeclaration() {
    // The workspace is looked up by component name, so a second call finds the open one and skips
    // the menu. The click still replaces the declaration view, so a caller must use the returned
    // pointer and drop any earlier one.
    auto* main =
        dynamic_cast<Tfrm_YKYJView_Main*>(UIApplication().Owner()->FindComponent(QStringLiteral("frm_YKYJView_Main")));
    if (!main) {
      EXPECT_TRUE(frame->RunFunction(QStringLiteral("M9300-06-01-00-00")));
      TFormDriver::ProcessMessages();
      main = dynamic_cast<Tfrm_YKYJView_Main*>(
          UIApplication().Owner()->FindComponent(QStringLiteral("frm_YKYJView_Main")));
    }
    if (!main) return nullptr;
    TFormDriver::Click(main->btnSBBBS);
    TFormDriver::ProcessMessages();
    return View();
  }
  // Searches the workspace's client panel afresh on each call and gives null if the workspace or
  // the view is not there.
  Tfrm_YKYJReportDeclare* View() {
    auto* main =
        dynamic_cast<Tfrm_YKYJView_Main*>(UIApplication().Owner()->FindComponent(QStringLiteral("frm_YKYJView_Main")));
    return main ? dynamic_cast<Tfrm_YKYJReportDeclare*>(
                      main->pnlClient->FindComponent(QStringLiteral("frm_YKYJReportDeclare")))
                : nullptr;
  }
  // The view's refresh messages go to a counter from now on.
  void CountRefreshes(Tfrm_YKYJReportDeclare* view) {
    // Call this once per test, since TearDown frees only the form that counter points to at the
    // end.
    counter = CreateForm<TRefreshCounter>(nullptr);
    view->SetMainView(counter->Handle());
  }
  static TControl* Part(Tfrm_YKYJReportDeclare* view, const char* name) {
    return dynamic_cast<TControl*>(view->FindComponent(QLatin1String(name)));
  }
  // The visible buttons, left to right: "作废申报/更正申报", "-/发送申报".
  static QString Buttons(Tfrm_YKYJReportDeclare* view) {
    // A hidden or absent button becomes "-". With btnOne hidden and btnTwo offering the send, the
    // result is "-/发送申报".
    QStringList captions;
    for (const char* name : {"btnOne", "btnTwo"}) {
      TControl* button = Part(view, name);
      captions << (button && button->Visible() ? button->Caption() : QStringLiteral("-"));
    }
    return captions.join(QLatin1Char('/'));
  }
  // Goes by caption because one button changes its meaning with the state: btnTwo is in turn send,
  // fetch, correct and revoke. Asking for a caption that is not on offer records a failure but
  // does not stop the test.
  void Press(Tfrm_YKYJReportDeclare* view, const QString& caption) {
    for (const char* name : {"btnOne", "btnTwo"}) {
      TControl* button = Part(view, name);
      if (!button || !button->Visible() || button->Caption() != caption) continue;
      TFormDriver::Click(button);
      TFormDriver::ProcessMessages();
      return;
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
  }
  static QString Memo(Tfrm_YKYJReportDeclare* view) { return view->mmoInfo->Lines()->Text().trimmed(); }
  // How often the manager fetched the feedback.
  int Fetches() {
    // Counts the progress lines recorded since the last ClearShown, so a test clears the recorder
    // before the step it measures.
    return static_cast<int>(recorder->Shown().filter(QStringLiteral("Progress.Start|正在获取反馈信息")).size());
  }

  std::unique_ptr<TTaxOfficeServer> office;
  IntfPtr<IUIRecorder> recorder;
  TRefreshCounter* counter = nullptr;
};

}  // namespace

// Follows one record through its states: unsent, sent, in processing, accepted, voided, sent
// again, under correction and back to accepted. Each step starts from the state the one before it
// left, so the steps cannot be reordered. After each press the pair of buttons tells which state
// the view is in.
TEST_F(DeclareViewTest, EveryStateOfTheRecordOffersItsButtonsFromSendToCorrection) {
  TwoComputedWages();
  Tfrm_YKYJReportDeclare* view = OpenDeclaration();
  ASSERT_TRUE(view);
  // Attached after opening, so messages posted while the view was being built are not counted.
  CountRefreshes(view);
  EXPECT_EQ(view->lbl_NY->Caption(), QStringLiteral("2024年03月"));
  EXPECT_EQ(view->lblRS->Caption(), QStringLiteral("2"));
  EXPECT_EQ(view->lblSRZE->Caption(), QStringLiteral("29000.00"));
  EXPECT_EQ(view->lblSBLX->Caption(), QStringLiteral("正常申报"));
  // Nothing has been sent yet, so the send is the only action on offer.
  EXPECT_EQ(Buttons(view), QStringLiteral("-/发送申报"));
  // The report row passes, its wage row under it.
  ASSERT_EQ(view->Items().size(), 1u);
  EXPECT_TRUE(view->Items()[0]->CanDeclare);
  ASSERT_EQ(view->Items()[0]->Children.size(), 1u);
  EXPECT_EQ(view->Items()[0]->Children[0]->Name, QStringLiteral("正常工资薪金所得"));
  EXPECT_TRUE(view->Items()[0]->Children[0]->CanDeclare);
  const QStringList rows = Rows(view->VSTMain);
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_TRUE(rows[0].startsWith(QStringLiteral("综合所得预扣预缴表|2|29000.00|"))) << rows[0].toStdString();

  // Sent: the feedback is next; the memo shows the send's result.
  view->mmoInfo->Lines()->Add(QStringLiteral("旧的提示"));
  // The old line added to the memo just before must be gone afterwards, which shows that the memo
  // is refilled and not appended to.
  Press(view, QStringLiteral("发送申报"));
  EXPECT_EQ(Buttons(view), QStringLiteral("-/获取反馈"));
  EXPECT_FALSE(Memo(view).contains(QStringLiteral("旧的提示"))) << "cleared under 申报结果";
  EXPECT_GE(counter->Refreshes, 1);
  EXPECT_FALSE(view->VSTMain->Expanded(view->VSTMain->GetFirst())) << "the kinds start collapsed";
  view->VSTMain->FullExpand();
  EXPECT_TRUE(Rows(view->VSTMain).contains(QStringLiteral("正常工资薪金所得|2|29000.00|--|--|--|")));
  TFormDriver::SavePng(view, QStringLiteral("resident-declare-sent.png"));

  // Held in processing by the office, then accepted.
  office->Office().SetResidentProcessingSeconds(60);
  Press(view, QStringLiteral("获取反馈"));
  EXPECT_EQ(Buttons(view), QStringLiteral("-/获取反馈"));
  office->Office().SetResidentProcessingSeconds(0);
  Press(view, QStringLiteral("获取反馈"));
  EXPECT_EQ(Buttons(view), QStringLiteral("作废申报/更正申报"));
  EXPECT_EQ(view->lblStatus->Caption(), QStringLiteral("申报成功,未扣款"));
  TFormDriver::SavePng(view, QStringLiteral("resident-declare-accepted.png"));

  // The void asks first: No sends nothing.
  const QString first = view->DeclareInfo()->GetWYSBH();
  recorder->ClearShown();
  // The answer is queued before the press because the question is asked while the press is being
  // handled. "0" stands for No and "1" for Yes.
  recorder->QueueAnswer(QStringLiteral("0"));
  Press(view, QStringLiteral("作废申报"));
  EXPECT_TRUE(recorder->Shown().contains(QStringLiteral("Confirm||确定要作废[2024年03月]的申报表吗？")));
  EXPECT_EQ(Buttons(view), QStringLiteral("作废申报/更正申报"));
  recorder->QueueAnswer(QStringLiteral("1"));
  Press(view, QStringLiteral("作废申报"));
  // A void is itself sent to the office, so its feedback has to be fetched before the send is
  // offered again.
  EXPECT_EQ(Buttons(view), QStringLiteral("-/获取反馈"));
  Press(view, QStringLiteral("获取反馈"));
  EXPECT_EQ(Buttons(view), QStringLiteral("-/发送申报"));
  EXPECT_NE(view->DeclareInfo()->GetWYSBH(), first) << "a new record";

  // Sent and accepted again; a correction started and revoked.
  Press(view, QStringLiteral("发送申报"));
  Press(view, QStringLiteral("获取反馈"));
  ASSERT_EQ(Buttons(view), QStringLiteral("作废申报/更正申报"));
  Press(view, QStringLiteral("更正申报"));
  // During a correction both buttons are used: the send moves to btnOne and btnTwo revokes.
  EXPECT_EQ(Buttons(view), QStringLiteral("发送申报/撤销更正"));
  EXPECT_EQ(view->lblSBLX->Caption(), QStringLiteral("更正申报"));
  EXPECT_EQ(Memo(view), QStringLiteral("更正操作执行成功。"));
  TFormDriver::SavePng(view, QStringLiteral("resident-declare-correction.png"));
  Press(view, QStringLiteral("撤销更正"));
  EXPECT_EQ(Memo(view), QStringLiteral("撤销更正操作执行成功。"));
  // Revoking leads back to the accepted state, with void and correction on offer again.
  EXPECT_EQ(Buttons(view), QStringLiteral("作废申报/更正申报"));

  // A record in no listed state offers nothing.
  Exec(QStringLiteral("UPDATE Kel_YKYJ_SBZB SET SBFKBZ = 9 WHERE KJYWRID = 12"));
  const int before = counter->Refreshes;
  view->Refresh();
  TFormDriver::ProcessMessages();
  EXPECT_EQ(Buttons(view), QStringLiteral("-/-"));
  EXPECT_EQ(counter->Refreshes, before + 1) << "every refresh tells the main view";
}

// One person has a right identity number and one a wrong check character. The send itself goes
// through; the refusal arrives only with the feedback, which names the wrong number in the memo
// and brings the send button back.
TEST_F(DeclareViewTest, ARefusedPersonComesBackWithItsMessageAndTheSendAgain) {
  AddReported(QStringLiteral("A"), QStringLiteral("张三"), kIdA);
  AddReported(QStringLiteral("C"), QStringLiteral("王五"), kIdWrong);
  AddItems(Kel_YKYJ_CategoryManager()->GetGZXJManager().get(),
           {{QStringLiteral("A"), QStringLiteral("20000")}, {QStringLiteral("C"), QStringLiteral("8000")}});
  Compute();
  Tfrm_YKYJReportDeclare* view = OpenDeclaration();
  ASSERT_TRUE(view);
  Press(view, QStringLiteral("发送申报"));
  Press(view, QStringLiteral("获取反馈"));
  EXPECT_EQ(Buttons(view), QStringLiteral("-/发送申报"));
  EXPECT_TRUE(Memo(view).contains(kIdWrong)) << Memo(view).toStdString();
}

// Opening a record that awaits feedback starts a fetch after about a second. The test checks that
// this fetch runs once, and that pressing the button first takes its place instead of adding a
// second one.
TEST_F(DeclareViewTest, ARecordAwaitingFeedbackIsFetchedOnceBySecondOrByButton) {
  TwoComputedWages();
  Tfrm_YKYJReportDeclare* view = OpenDeclaration();
  ASSERT_TRUE(view);
  Press(view, QStringLiteral("发送申报"));
  ASSERT_EQ(Buttons(view), QStringLiteral("-/获取反馈"));
  // Keeps the record awaiting feedback through all the fetches below; an accepted record would
  // offer other buttons when opened again.
  office->Office().SetResidentProcessingSeconds(60);

  // Opened again: one fetch about a second later, and no second.
  recorder->ClearShown();
  view = OpenDeclaration();
  ASSERT_TRUE(view);
  // Right after opening nothing may have been fetched yet, which shows that the fetch is delayed
  // and not part of opening.
  EXPECT_EQ(Fetches(), 0);
  TFormDriver::WaitFor([&] { return Fetches() == 1; }, 3000);
  EXPECT_EQ(Fetches(), 1);
  // The condition is never true, so this waits the full 1300 ms. That is longer than the
  // one-second delay, so a timer that kept running would show up as a second fetch.
  TFormDriver::WaitFor([] { return false; }, 1300);
  EXPECT_EQ(Fetches(), 1);

  // The button pressed before the second is the only fetch.
  recorder->ClearShown();
  view = OpenDeclaration();
  ASSERT_TRUE(view);
  Press(view, QStringLiteral("获取反馈"));
  // 1500 ms leaves time for the delayed fetch, had the press not cancelled it. The count would
  // then be 2.
  TFormDriver::WaitFor([] { return false; }, 1500);
  EXPECT_EQ(Fetches(), 1);
}

// Runs one arranged obstacle per round through the same press of the send button. All rounds share
// one fixture and one database, so each round must clear its data and restore the password at its
// end.
TEST_F(DeclareViewTest, EachRefusalSendsNothing) {
  enum TArrange { Nothing, Unreported, WrongPassword, UncomputedBeforeOpen, UncomputedAfterOpen };
  struct TCase {
    const char* Rule;
    TArrange Arrange;
    // Searched for as part of a recorded line. Some cases therefore give only the kind of message,
    // such as "ShowInfo||", and leave its wording open.
    QString Message;
  };
  const TCase cases[] = {
      {"nothing filled in: before any certificate check", Nothing, QStringLiteral("还未填写报表，请填写后再申报。")},
      {"a person not reported yet", Unreported, QStringLiteral("MessageDialog|结果|")},
      {"the declaration password is refused", WrongPassword, QStringLiteral("ShowInfo||")},
      // The declaration check names the wage kind: its row fails.
      {"a person's tax not computed when the view opened", UncomputedBeforeOpen, QStringLiteral("请先检查申报数据。")},
      {"a person's tax not computed since the checks ran", UncomputedAfterOpen,
       QStringLiteral("存在人员的税款未进行计算，不能申报，请重新进入[税款计算]进行计算。")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    if (c.Arrange != Nothing) TwoComputedWages();
    if (c.Arrange == Unreported) AddPerson(QStringLiteral("N"), QStringLiteral("未报送"));
    if (c.Arrange == WrongPassword)
      GetSessionInfo()->SetDeclarePassword(
          QString::fromLatin1(QCryptographicHash::hash(QByteArrayLiteral("wrong"), QCryptographicHash::Md5).toHex()));
    // Marking B alone is enough, though A stays computed. Run before opening, it is caught by the
    // view's own checks; run after opening, those have already passed and the check made during
    // the send must find it.
    const QString uncompute = QStringLiteral("UPDATE Kel_YKYJ_GZXJB SET GXBZ = 1 WHERE NSRID = 'B'");
    if (c.Arrange == UncomputedBeforeOpen) Exec(uncompute);
    Tfrm_YKYJReportDeclare* view = OpenDeclaration();
    ASSERT_TRUE(view);
    if (c.Arrange == UncomputedAfterOpen) Exec(uncompute);
    if (c.Arrange == UncomputedBeforeOpen) {
      EXPECT_FALSE(view->Flag(dfWage));
      // The failed wage kind takes the whole report down with it, so both flags are false.
      EXPECT_FALSE(view->Flag(dfReport));
      EXPECT_TRUE(Memo(view).contains(QStringLiteral("税款未计算"))) << Memo(view).toStdString();
      ASSERT_FALSE(view->Items().empty());
      EXPECT_FALSE(view->Items()[0]->CanDeclare);
    }
    // Drops what opening the view has shown, so that only messages from the press can match.
    recorder->ClearShown();
    Press(view, QStringLiteral("发送申报"));
    const QStringList shown = recorder->Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& line) { return line.contains(c.Message); }))
        << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Buttons(view), QStringLiteral("-/发送申报"));
    // No record may have reached SBBZ 2, the mark by which this test recognises a sent
    // declaration.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SBZB WHERE SBBZ = 2")), 0);
    Exec(QStringLiteral("DELETE FROM NSRJCXXZB"));
    Exec(QStringLiteral("DELETE FROM Kel_YKYJ_GZXJB"));
    Exec(QStringLiteral("DELETE FROM Kel_YKYJ_GZXJJSB"));
    // The tables were emptied by plain SQL, past the manager, so it is reset before the next round
    // adds its people.
    TaxNsrManager()->Reset();
    // Undoes the wrong password of its case; the rounds after it must fail for their own reason
    // and not at the certificate check.
    GetSessionInfo()->SetDeclarePassword(
        QString::fromLatin1(QCryptographicHash::hash(QByteArrayLiteral("Sb-2024"), QCryptographicHash::Md5).toHex()));
  }
}

// The office is stopped only once the view is open, so the failure comes from the send and not
// from opening. The record must stay unsent, with the send still on offer.
TEST_F(DeclareViewTest, AStoppedOfficeFailsTheSendAndLeavesTheRecord) {
  TwoComputedWages();
  Tfrm_YKYJReportDeclare* view = OpenDeclaration();
  ASSERT_TRUE(view);
  office->Stop();
  recorder->ClearShown();
  Press(view, QStringLiteral("发送申报"));
  EXPECT_EQ(Buttons(view), QStringLiteral("-/发送申报"));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SBZB WHERE SBBZ = 2")), 0);
  const QStringList shown = recorder->Shown();
  // Either wording is enough: a line with 申报失败 or some ShowInfo message. The check fails only when
  // both are missing.
  EXPECT_FALSE(shown.filter(QStringLiteral("申报失败")).isEmpty() &&
               shown.filter(QStringLiteral("ShowInfo|")).isEmpty())
      << shown.join(QLatin1Char('\n')).toStdString();
}

// The text of a refused declaration check, as the declaration manager or
// another service may word it.
TEST(DeclareCheckText, ARefusedCheckRefusesTheReportAndNamesItsKinds) {
  struct TCase {
    const char* Rule;
    QString Text;
    QList<TDeclareFlag> Failed;  // besides the report
    // Not in the order of the text: in the case with two kinds gqjl comes first in the input, yet
    // the line for JCHT is expected first.
    QStringList Lines;
  };
  const TCase cases[] = {
      {"a kind named",
       QStringLiteral(R"({"wage":"[工资]张三：税款未计算。"})"),
       {dfWage},
       {QStringLiteral("[工资]张三：税款未计算。")}},
      {"the bonus kind fails its row",
       QStringLiteral(R"({"qnj":"奖金有误"})"),
       {dfBonus},
       {QStringLiteral("奖金有误")}},
      {"equity and both spellings of the compensation kind",
       QStringLiteral(R"({"gqjl":"股权","JCHT":"补偿"})"),
       {dfEquity, dfTermination},
       {QStringLiteral("补偿"), QStringLiteral("股权")}},
      {"no named key: still refused", QStringLiteral(R"({"foo":"其他"})"), {}, {}},
      {"no JSON object: one line", QStringLiteral("服务端校验失败"), {}, {QStringLiteral("服务端校验失败")}},
      {"a JSON array is no object", QStringLiteral("[1]"), {}, {QStringLiteral("[1]")}},
      {"empty", QString(), {}, {QStringLiteral("预扣预缴报告表校验不通过。")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    bool flags[dfCount];
    // All flags start as passed, so one that is false afterwards was cleared by the call. The
    // function is expected to clear flags and leave the others alone.
    std::fill(std::begin(flags), std::end(flags), true);
    QStringList lines;
    ReadDeclareCheck(c.Text, flags, lines);
    EXPECT_EQ(lines, c.Lines);
    // The report flag must be false in each case, even where no known key is named. Any other flag
    // is false only if listed: for {dfWage} the report and wage flags are false and the rest stay
    // true.
    for (int f = 0; f < dfCount; ++f)
      EXPECT_EQ(flags[f], f != dfReport && !c.Failed.contains(static_cast<TDeclareFlag>(f))) << "flag " << f;
  }
}

TEST_F(DeclareViewTest, AnUnfilledReliefScheduleFailsItsRowAndTheSend) {
  TwoComputedWages();
  // A relief amount of 100 on A calls for a relief schedule, which the test leaves unfilled. It is
  // set before opening, because the view builds its rows and flags then.
  Exec(QStringLiteral("UPDATE Kel_YKYJ_GZXJB SET JMSE = 100 WHERE NSRID = 'A'"));
  Tfrm_YKYJReportDeclare* view = OpenDeclaration();
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->Flag(dfRelief));
  // The report row comes first and the relief schedule is added as a second row of its own.
  ASSERT_EQ(view->Items().size(), 2u);
  EXPECT_EQ(view->Items()[1]->Name, QStringLiteral("减免事项附表"));
  EXPECT_FALSE(view->Items()[1]->CanDeclare);
  EXPECT_FALSE(Memo(view).isEmpty());
  EXPECT_TRUE(Rows(view->VSTMain).contains(QStringLiteral("减免事项附表|1|--|--|--|--|")));
  recorder->ClearShown();
  Press(view, QStringLiteral("发送申报"));
  // The flags found at opening already stop the send, so the message asks the user to check the
  // data first and the button stays as it was.
  EXPECT_TRUE(recorder->Shown().contains(QStringLiteral("ShowInfo||请先检查申报数据。")))
      << recorder->Shown().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Buttons(view), QStringLiteral("-/发送申报"));
}
