// The dynamic-password road as the host's certificate manager takes it for
// a company of the dynamic-password type: the Vessick plug-in shows its
// dialog, the user requests a code from the tax office (on a free port),
// types it with the filing password, and the file is encrypted. The dialog
// lives in the plug-in, so it is found and driven by its components' names.

#include "DynamicPassword/DynamicPasswordRequests.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/UI/Edit.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TestDriver/ContactSheet.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QImage>

#include <deque>
#include <functional>
#include <memory>

namespace {

const QString kDjxh = QStringLiteral("10111010800000001");
const QString kNsrsbh = QStringLiteral("110108000000001");
const QString kPassword = QStringLiteral("Pass1234");
// The hints are written out again here, so a change of wording in the dialog makes the hint test
// fail.
const QString kFirstHint = QStringLiteral(
    "温馨提示：您的网报密码为办理营业执照时，回执上纳税人须知中的密码，密码校验通过后退出系统时才会失效，不使用时请及时"
    "退"
    "出。");
const QString kSecondHint = QStringLiteral(
    "温馨提示：您的网报密码与电子税务局税号登录密码相同，若您未注册电子税务局可尝试使用原Brevik网报密码。");

using TStep = std::function<void(TCustomForm*)>;

// Drives a modal dialog from inside its own event loop. EncryptFile does not return while the
// dialog is open, so a test queues its steps beforehand; the watcher timer then finds the dialog
// and runs one step at a time. The office, the agent and the recorder of messages are set up anew
// for each test.
class DynamicPasswordDialog : public HostTest {
 protected:
  void SetUp() override {
    // The application object has to exist before the timer and any form.
    TFormDriver::EnsureApplication();
    HostTest::SetUp();
    office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
    // Port 0 lets the system pick a free port; the requests are then pointed at the one Start
    // returns.
    UseTaxOfficePort(office->Start(0));
    // The last argument says whether the filing password is still the initial one, which decides
    // the dialog's hint.
    office->Office().SetFilingPassword(kDjxh, kPassword, false);
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    agent->SetKJYWRID(7);
    agent->SetDJXH(kDjxh);
    agent->SetNSRSBH(kNsrsbh);
    agent->SetKJYWRBM(kNsrsbh);
    agent->SetNSRMC(QStringLiteral("北京甲科技有限公司"));
    GetSubAppInfo()->WriteConfigText(kNsrsbh, QStringLiteral("cryptType"), QStringLiteral("0021"));
    recorder = GetUIService().As<IUIRecorder>();
    ASSERT_TRUE(recorder);
    watcher = std::make_unique<TTimer>(nullptr);
    watcher->SetInterval(30);
    watcher->OnTimer = [this](TObject*) { Step(); };
    watcher->SetEnabled(true);
  }
  void TearDown() override {
    // The watcher goes first, so no step can start while the office and the services are being
    // taken down.
    watcher.reset();
    TFormDriver::ProcessMessages();
    recorder = nullptr;
    if (office) office->Stop();
    office.reset();
    HostTest::TearDown();
  }

  // Runs the next step on the dialog once it is on the screen; a dialog
  // with no step left is cancelled.
  void Step() {
    // Steps process messages while they click and wait, so the timer can fire in the middle of
    // one; without this guard the next step would start inside it.
    if (busy) return;
    TCustomForm* dialog = nullptr;
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (Screen().Forms(i)->Visible() && Screen().Forms(i)->Name() == QLatin1String("frm_SetDTMMNew"))
        dialog = Screen().Forms(i);
    if (!dialog) return;
    busy = true;
    // Counts dialogs and not steps: several steps on the same form add only one.
    if (dialog != lastDialog) ++dialogsShown;
    lastDialog = dialog;
    if (steps.empty()) {
      // A dialog nobody expected is closed this way, since otherwise EncryptFile would wait for
      // input that never comes.
      dialog->SetModalResult(mrCancel);
    } else {
      // A copy is taken because pop_front destroys the queued function, which has to stay alive
      // while it runs.
      const TStep step = steps.front();
      steps.pop_front();
      step(dialog);
    }
    busy = false;
  }

  bool Encrypt(QString& message, const QByteArray& text = "<declare>申报数据</declare>") {
    const QString source = WriteFile(root.Path() + QStringLiteral("/in/declare.xml"), text);
    target = root.Path() + QStringLiteral("/out/declare.dat");
    WriteFile(target, QByteArray());
    return GetCAManager()->EncryptFile(source, target, message);
  }

  // Callers name the platform's base classes, such as TCustomEdit for a TKelEdit, so the test
  // needs none of the plug-in's own control types.
  template <class T = TControl>
  static T* Part(TCustomForm* dialog, const char* name) {
    T* part = dynamic_cast<T*>(dialog->FindComponent(QLatin1String(name)));
    EXPECT_TRUE(part) << name;
    return part;
  }
  static void Fill(TCustomForm* dialog, const QString& code, const QString& password) {
    Part<TCustomEdit>(dialog, "edtDtmm")->SetText(code);
    Part<TCustomEdit>(dialog, "edtNetPassWord")->SetText(password);
  }
  static void Click(TCustomForm* dialog, const char* name) {
    TFormDriver::Click(Part(dialog, name));
    // Lets the work the click has queued finish before the caller checks the result.
    TFormDriver::ProcessMessages();
  }
  QString Last(const char* kind) const {
    QString last;
    // A recorded line has its kind first and its text from the third field on. Taking everything
    // from there keeps a text whole even if it contains a bar, and the last match wins.
    for (const QString& line : recorder->Shown())
      if (line.startsWith(QLatin1String(kind) + QLatin1Char('|'))) last = line.section(QLatin1Char('|'), 2);
    return last;
  }
  // Answers an empty string while no code has been sent, because value() falls back to a default.
  QString SentCode() const { return office->Office().DynamicPasswordOutbox(kNsrsbh).value(0); }
  int Requests(const char* code) const {
    int count = 0;
    for (const TTaxRequest& request : office->Office().JsonRequests())
      count += request.businessCode == QLatin1String(code);
    return count;
  }

  std::unique_ptr<TTaxOfficeServer> office;
  IntfPtr<IUIRecorder> recorder;
  std::unique_ptr<TTimer> watcher;
  std::deque<TStep> steps;
  bool busy = false;
  TCustomForm* lastDialog = nullptr;
  int dialogsShown = 0;
  QString target;
};

}  // namespace

TEST_F(DynamicPasswordDialog, TheCodeAndTheFilingPasswordLetTheFileBeEncryptedOnce) {
  // Has to come before the encryption, so that the log lines checked at the end of the test are
  // collected.
  UseCountingFactory();
  steps = {
      [&](TCustomForm* dialog) {
        EXPECT_EQ(Part<TLabel>(dialog, "lblNsrsbh")->Caption(), kNsrsbh);
        EXPECT_EQ(Part<TLabel>(dialog, "lblQYNAME")->Caption(), QStringLiteral("北京甲科技有限公司"));
        // The filing password comes first.
        EXPECT_EQ(dialog->ActiveControl(), Part(dialog, "edtNetPassWord"));
        EXPECT_EQ(Part<TWinControl>(dialog, "edtNetPassWord")->TabOrder(), 0);
        EXPECT_EQ(Part<TWinControl>(dialog, "edtDtmm")->TabOrder(), 1);
        // Both fields are filled, so the warning below can only come from the missing request and
        // not from an empty field.
        Fill(dialog, QStringLiteral("123456"), kPassword);
        Click(dialog, "btnOK");
        EXPECT_EQ(Last("ShowWarning"), QStringLiteral("请先点击获取动态密码"));
      },
      [&](TCustomForm* dialog) {
        Click(dialog, "btnGetDtmm");
        EXPECT_EQ(Last("ShowInfo"), QStringLiteral("成功获取动态密码！"));
        TControl* button = Part(dialog, "btnGetDtmm");
        EXPECT_EQ(button->Caption(), QStringLiteral("60"));
        // The button stays disabled during the countdown, so a second code cannot be requested by
        // clicking again; 60 is the length when no setting gives another.
        EXPECT_FALSE(button->Enabled());
        EXPECT_EQ(SentCode().size(), 6);
      },
      [&](TCustomForm* dialog) {
        // The code is right and only the filing password is wrong: the dialog must stay open and
        // keep both entries, so that the user can correct one of them.
        Fill(dialog, SentCode(), QStringLiteral("wrong"));
        Click(dialog, "btnOK");
        EXPECT_EQ(Last("ShowWarning"), QStringLiteral("网报密码错误。"));
        EXPECT_TRUE(dialog->Visible());
        EXPECT_EQ(Part<TCustomEdit>(dialog, "edtDtmm")->GetText(), SentCode());
        EXPECT_EQ(Part<TCustomEdit>(dialog, "edtNetPassWord")->GetText(), QStringLiteral("wrong"));
      },
      [&](TCustomForm* dialog) {
        // Three blanks count as no password. The warning then also puts the focus into the field
        // that needs input.
        Fill(dialog, SentCode(), QStringLiteral("   "));
        Click(dialog, "btnOK");
        EXPECT_EQ(Last("ShowWarning"), QStringLiteral("请输入网报密码。"));
        EXPECT_EQ(TFormDriver::Focused(), Part(dialog, "edtNetPassWord"));
      },
      [&](TCustomForm* dialog) {
        // This is the code already sent with the wrong password, so a failed check does not use it
        // up.
        Fill(dialog, SentCode(), kPassword);
        Click(dialog, "btnOK");
      },
  };
  const QByteArray plain = "<declare>申报数据</declare>";
  QString message;
  ASSERT_TRUE(Encrypt(message, plain)) << message.toStdString();
  // All five steps ran on one dialog, so none of the refused attempts closed and reopened it.
  EXPECT_EQ(dialogsShown, 1);
  EXPECT_TRUE(steps.empty());
  const QString back = root.Path() + QStringLiteral("/back.xml");
  // The file key alone opens the target, so it is the enciphered file itself and not a zip
  // package.
  ASSERT_TRUE(GetBaseFuncs()->DecryptFile(target, back, 0, GlobalVars()->GetFileCryptKey()));
  EXPECT_EQ(ReadFile(back), plain);
  EXPECT_EQ(GetCAManager()->IsReady(), 1);
  EXPECT_EQ(GetCAManager()->GetAccessToken().size(), 32);

  // Verified once in this run: no dialog again.
  ASSERT_TRUE(Encrypt(message)) << message.toStdString();
  EXPECT_EQ(dialogsShown, 1);
  // Neither password reached a log.
  for (const QString& line : Counter().Logged()) {
    EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
    EXPECT_FALSE(line.contains(SentCode())) << line.toStdString();
  }

  // Another company forgets the session.
  GetCurrentKjywr()->SetKJYWRID(8);
  EXPECT_EQ(GetCAManager()->IsReady(), 0);
  EXPECT_TRUE(GetCAManager()->GetAccessToken().isEmpty());
}

TEST_F(DynamicPasswordDialog, TheCountdownEndsAndCancellingFailsWithoutAMessage) {
  // Three seconds instead of 60 keep the test short; the setting is written before the dialog
  // opens.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("DynamicPasswordSeconds"),
                                   QStringLiteral("3"));
  steps = {[&](TCustomForm* dialog) {
    Click(dialog, "btnGetDtmm");
    TControl* button = Part(dialog, "btnGetDtmm");
    EXPECT_EQ(button->Caption(), QStringLiteral("3"));
    EXPECT_FALSE(button->Enabled());
    // WaitFor has to keep the events running, since the dialog's own timer changes the caption;
    // the limit leaves room for a late tick.
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return button->Caption() == QStringLiteral("2"); }, 2500));
    EXPECT_TRUE(TFormDriver::WaitFor(
        [&] { return button->Enabled() && button->Caption() == QStringLiteral("获取动态密码"); }, 4000));
    // A code was asked for: the check now reaches the office.
    Fill(dialog, QStringLiteral("000000"), kPassword);
    // The end of the countdown only frees the button. The request still counts, so the answer is
    // about the code and not the warning to request one first.
    Click(dialog, "btnOK");
    EXPECT_EQ(Last("ShowWarning"), QStringLiteral("动态密码错误或已过期。"));
    Click(dialog, "btnCancel1");
  }};
  // The old text shows that a cancelled dialog clears the message, so the caller has nothing to
  // display.
  QString message = QStringLiteral("old");
  EXPECT_FALSE(Encrypt(message));
  EXPECT_TRUE(message.isEmpty());
  EXPECT_TRUE(steps.empty());
}

TEST_F(DynamicPasswordDialog, TheHintFollowsTheFilingPasswordAndTheStoredAnswer) {
  QList<QImage> looks;
  const auto look = [&](const QString& hint) {
    // The returned step runs long after look has returned, so hint is copied into it; the other
    // captures refer to locals of the test, which live until its end.
    return [&, hint](TCustomForm* dialog) {
      EXPECT_EQ(Part<TLabel>(dialog, "lblHit")->Caption(), hint);
      // The picture is taken before the click, because the dialog is gone afterwards.
      looks << TFormDriver::Grab(dialog);
      Click(dialog, "btnArea_Close");
    };
  };
  QString message;
  office->Office().SetFilingPassword(kDjxh, kPassword, true);
  steps = {look(kFirstHint)};
  EXPECT_FALSE(Encrypt(message));
  // An initial password can still be changed, so this answer is not stored and the next dialog has
  // to ask again.
  EXPECT_EQ(GetUserConfig()->ReadValue(kNsrsbh, QStringLiteral("DTMM"), QStringLiteral("0")), QStringLiteral("0"));

  // "N" is stored for the agent, and then no more asked.
  office->Office().SetFilingPassword(kDjxh, kPassword, false);
  steps = {look(kSecondHint)};
  EXPECT_FALSE(Encrypt(message));
  EXPECT_EQ(GetUserConfig()->ReadValue(kNsrsbh, QStringLiteral("DTMM"), QStringLiteral("0")), QStringLiteral("1"));
  steps = {look(kSecondHint)};
  EXPECT_FALSE(Encrypt(message));
  // Three dialogs but two requests: the third one found the stored "1" and took its hint from
  // there.
  EXPECT_EQ(Requests("J076"), 2);
  EXPECT_EQ(dialogsShown, 3);

  // The TVR look.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Type"), QStringLiteral("TVR2"));
  // Resets the stored answer; with "1" still there the dialog would not ask the office and would
  // show the second hint.
  GetUserConfig()->WriteValue(kNsrsbh, QStringLiteral("DTMM"), QStringLiteral("0"));
  office->Office().SetFilingPassword(kDjxh, kPassword, true);
  steps = {look(kFirstHint)};
  EXPECT_FALSE(Encrypt(message));
  // Writing the answer directly gives the second hint, although the office would still report an
  // initial password.
  GetUserConfig()->WriteValue(kNsrsbh, QStringLiteral("DTMM"), QStringLiteral("1"));
  steps = {look(kSecondHint)};
  EXPECT_FALSE(Encrypt(message));
  // Guards the indexes below. Of the five pictures, looks[2] shows the same hint and platform as
  // looks[1], so the sheet leaves it out.
  ASSERT_EQ(looks.size(), 5);
  TContactSheet sheet(QStringLiteral("vessick"), QStringLiteral("dynamic-password"),
                      {QStringLiteral("初始网报密码"), QStringLiteral("电子税务局密码")});
  sheet.AddRow(QStringLiteral("M9"), {looks[0], looks[1]});
  sheet.AddRow(QStringLiteral("TVR2"), {looks[3], looks[4]});
  TFormDriver::SavePng(sheet.Image(), QStringLiteral("vessick-dynamic-password.png"));
}

TEST_F(DynamicPasswordDialog, AStoppedOfficeShowsTheChannelsText) {
  // Stopped before the dialog opens, so the request finds nobody listening.
  office->Stop();
  steps = {[&](TCustomForm* dialog) {
    Click(dialog, "btnGetDtmm");
    const QString warning = Last("ShowWarning");
    EXPECT_FALSE(warning.isEmpty());
    // The text must differ from the dialog's general failure message, which shows that the cause
    // reported by the channel reaches the user.
    EXPECT_NE(warning, QStringLiteral("获取动态密码失败！"));
    // A failed request starts no countdown, so the user can try again at once.
    EXPECT_TRUE(Part(dialog, "btnGetDtmm")->Enabled());
    Click(dialog, "btnCancel1");
  }};
  QString message;
  EXPECT_FALSE(Encrypt(message));
  EXPECT_TRUE(steps.empty());
}

// The countdown on the 32-bit tick count.
TEST(DynamicPasswordCountdown, TheElapsedTimeIsTheUnsignedDifferenceAndHalvesGoToEven) {
  // The count runs 256 ms up to the wrap and 255 ms after it, 511 in all; a signed or wider
  // subtraction would not give that.
  EXPECT_EQ(DtmmElapsedMs(0xFFFFFF00u, 0x000000FFu), 511u);
  EXPECT_EQ(DtmmElapsedMs(1000u, 1500u), 500u);
  // seconds, stored, current, remaining
  const struct {
    int32_t seconds;
    uint32_t stored;
    uint32_t current;
    int32_t remaining;
  } rows[] = {
      {60, 0, 500, 60},            // 59.5 goes to 60
      {60, 0, 1500, 58},           // 58.5 goes to 58
      {60, 0, 2400, 58},           // 57.6
      {60, 0xFFFFFC18u, 500, 58},  // across the wrap: 1,500 ms
      {3, 0, 3000, 0},
      {3, 0, 9000, -6},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.current);
    // In the wrap row 0xFFFFFC18 lies 1,000 ms before zero, so 1,500 ms have passed and 58.5 goes
    // to the even 58. The last row, 3 - 9 = -6, shows that the result is not held at zero: a
    // caller has to treat anything at or below 0 as the end.
    EXPECT_EQ(DtmmRemainingSeconds(row.seconds, row.stored, row.current), row.remaining);
  }
}
