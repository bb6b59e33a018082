// The login dialog against the real identity and operator managers and the
// tax office on a loopback port: the pages of the three login states, the
// local lock-out on a test clock, the account login's checks and the QR
// code's poll.

#include "Shell/LoginClock.h"
#include "Shell/LoginTipsDlg.h"
#include "Shell/LoginViewer.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Host/Services/RecordingUIService.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/DateTimeText.h"
#include "Platform/UI/ShellApi.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QSettings>

#include <atomic>

namespace {

// Runs the login dialog as a user would, with a clock the tests move and a tax office that answers
// on the loopback. LoginState and LocalPassword prepare the stored rules and the operator, and Run
// then shows the dialog and hands it to a script. One dialog object serves all Run calls of a
// test, so the lock-out, the tips and the remembered password can be followed from one showing to
// the next. Timers and polling are awaited by processing messages, within a bounded run.
const QString kPassword = QStringLiteral("abc12345!");
// How long one run of the dialog may take at most.
constexpr int kRunBoundMs = 30000;

class LoginViewer : public DunmereOfficeTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereOfficeTest::SetUp();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError();
    clock = EncodeDateTime(2026, 12, 28, 9, 0, 0, 0);
    // The dialog's time comes from this function, so Advance can pass minutes or days without
    // waiting. It refers to the fixture, which is why TearDown takes it out again.
    SetLoginClock([this] { return TDateTime(clock.load()); });
  }
  void TearDown() override {
    // The dialog is freed before the clock is reset and the base class takes down its services.
    FreeObject(dialog);
    SetLoginClock({});
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    DunmereOfficeTest::TearDown();
  }
  // The QR-code switch of the rule sets: none gives state 0, "Y" state 1, "N" state 2.
  void LoginState(const char* value) {
    // The value is placed in a JSON rule of the table. Tests call this before the dialog is shown,
    // so that the state is in place when the pages are chosen.
    Exec(QStringLiteral("INSERT INTO PZB_NEW(GZXX, MD5BM, KJYWRID, LXID, GXSJ) VALUES("
                        "'{\"gzLb\":[{\"dm\":\"smdlkg\",\"nr\":\"%1\"}]}', '', 1, 'xtcsGz', '')")
             .arg(QLatin1String(value)));
  }
  // Stores an operator with kPassword and switches the password on through SetSFQY. Remember sets
  // the flag behind the dialog's check box. Both save calls return 0 on success.
  void LocalPassword(bool remember = false) {
    const IntfPtr<ICZYManager> operators = CZYManager();
    operators->SetXM(QStringLiteral("张三"));
    ASSERT_EQ(operators->SavePassword(kPassword), 0);
    operators->SetSFQY(true);
    operators->SetSFJZMM(remember);
    ASSERT_EQ(operators->SaveUserInfo(), 0) << operators->GetLastError()->GetText();
  }
  // Takes the recorded messages and empties the record, so a later expectation does not see them
  // again.
  QStringList Shown() {
    const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
    QStringList shown = ui->Shown();
    ui->ClearShown();
    return shown;
  }
  // Shows the dialog and runs the script in it; the script's end cancels it.
  TModalResult Run(const std::function<void(Tfrm_LoginViewer*)>& script) {
    // An existing dialog is shown again instead of being replaced, which keeps its state between
    // two runs. Freeing it is left to TearDown.
    if (!dialog) dialog = CreateForm<Tfrm_LoginViewer>(nullptr);
    return TFormDriver::RunModal(
        dialog,
        [&] {
          TFormDriver::ProcessMessages();
          script(dialog);
          // Cancels just when nothing has ended the dialog yet, so an mrOk from a successful login
          // is not overwritten.
          if (dialog->Visible() && dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
        },
        kRunBoundMs);
  }
  // TDateTime counts in days, so 50 seconds add 50 / 86400. A negative number sets the clock back.
  void Advance(int seconds) { clock = clock.load() + double(seconds) / SecsPerDay; }
  // Counts the JSON requests that reached the tax office with this business code, which shows
  // whether the dialog asked again or reused what it had.
  int Requests(const char* code) {
    int n = 0;
    for (const TTaxRequest& r : office->Office().JsonRequests()) n += r.businessCode == QLatin1String(code);
    return n;
  }
  // Clicks the mode picture in its upper right corner.
  static void SwitchMode(Tfrm_LoginViewer* d) { TFormDriver::ClickAt(d->imgLogin, {28, 3}); }

  // Atomic, so the clock can be read on another thread while a test advances it.
  std::atomic<double> clock{0};
  Tfrm_LoginViewer* dialog = nullptr;
};

TEST(LoginViewerMode, OnlyTheUpperRightTriangleOfTheModePictureSwitches) {
  struct {
    // The diagonal from the upper left to the lower right belongs to the triangle: (16, 16) is in
    // and (16, 17) is out. In a 32 × 16 picture the line is scaled, so (30, 14) is in because
    // 30/32 is at least 14/16. Points outside the picture and a width of 0 give false.
    int x, y, width, height;
    bool in;
  } const cases[] = {{31, 0, 32, 32, true},  {16, 16, 32, 32, true},  {16, 17, 32, 32, false}, {0, 31, 32, 32, false},
                     {30, 14, 32, 16, true}, {30, 16, 32, 16, false}, {-1, 0, 32, 32, false},  {5, 5, 0, 32, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " in " << c.width << "x" << c.height);
    EXPECT_EQ(Tfrm_LoginViewer::InModeTriangle(c.x, c.y, c.width, c.height), c.in);
  }
}

TEST_F(LoginViewer, TheLoginStateChoosesThePagesAndTheirLinks) {
  // State 0: the local password only.
  LocalPassword();
  Run([](Tfrm_LoginViewer* d) {
    EXPECT_EQ(d->pgCtl_login->ActivePage(), d->spConvention);
    EXPECT_FALSE(d->lblIdentity->Visible());
    EXPECT_FALSE(d->imgLogin->Visible());
    EXPECT_EQ(d->edtConventionPassword->GetText(), QStringLiteral("请输入密码"));
    // The placeholder stands in the field as its text, so the password character has to be off
    // while it shows.
    EXPECT_EQ(d->edtConventionPassword->PasswordChar(), QChar()) << "the placeholder reads as text";
    TFormDriver::SavePng(d, QStringLiteral("shell-login-local.png"));
  });
}

TEST_F(LoginViewer, StateOneOffersTheRealNameWaysOnly) {
  LoginState("Y");
  Run([&](Tfrm_LoginViewer* d) {
    EXPECT_EQ(d->pgCtl_login->ActivePage(), d->spStatic);
    EXPECT_FALSE(d->lblConvention->Visible());
    EXPECT_EQ(d->lblTitle->Caption(), QStringLiteral("账号登录"));
    EXPECT_EQ(d->edtAccount->GetText(), QStringLiteral("身份证件号码/手机号码/用户名"));
    TFormDriver::SavePng(d, QStringLiteral("shell-login-account.png"));

    // The account's checks, then a wrong and a right password at the office.
    TFormDriver::Click(d->btnStatic);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowWarning||请输入登录账号。")});
    // Focusing the field clears the way for typing, as the placeholder is text in the same edit.
    d->edtAccount->SetFocus();
    TFormDriver::TypeText(QStringLiteral("wangbs"));
    TFormDriver::Click(d->btnStatic);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowWarning||请输入密码。")});
    d->edtPassword->SetFocus();
    // The dots are switched on by the focus, before a character has been typed.
    EXPECT_EQ(d->edtPassword->PasswordChar(), QChar(0x25CF)) << "typed text shows as dots";
    TFormDriver::TypeText(QStringLiteral("wrong"));
    TFormDriver::Click(d->btnStatic);
    // The office's refusal is the last message; others may have been recorded before it.
    EXPECT_EQ(Shown().last(), QStringLiteral("ShowWarning||登录账号或密码错误。"));
    EXPECT_EQ(d->ModalResult(), mrNone);
    d->edtPassword->SetText(QStringLiteral("Wang@2026"));
    TFormDriver::Click(d->btnStatic);
    EXPECT_EQ(d->ModalResult(), mrOk);
  });
}

TEST_F(LoginViewer, StateTwoShowsBothLinksAndTheTipsOnce) {
  LoginState("N");
  int tips = 0;
  TTimer press(nullptr);
  press.SetInterval(50);
  press.OnTimer = [&](TObject*) {
    for (int i = 0; i < dialog->ComponentCount(); ++i)
      if (auto* t = dynamic_cast<Tfrm_LoginTips*>(dialog->Components(i)); t && t->Visible()) {
        ++tips;
        TFormDriver::Click(t->btnOk);
      }
  };
  // Created ahead of Run because the timer's handler goes through the dialog's components and
  // needs the pointer.
  dialog = CreateForm<Tfrm_LoginViewer>(nullptr);
  press.SetEnabled(true);
  Run([&](Tfrm_LoginViewer* d) {
    // The tips must be closed by the press timer before the script clicks links in the dialog
    // beneath.
    TFormDriver::WaitFor([&] { return tips > 0; });
    EXPECT_EQ(d->pgCtl_login->ActivePage(), d->spStatic);
    EXPECT_TRUE(d->lblConvention->Visible());
    // No local password: the local way needs none.
    TFormDriver::Click(d->lblConvention);
    EXPECT_EQ(d->ModalResult(), mrOk);
  });
  // Shows the same dialog again and processes messages for 300 ms while the press timer still
  // runs, so tips appearing a second time would raise the count.
  Run([&](Tfrm_LoginViewer*) { TFormDriver::WaitFor([] { return false; }, 300); });
  EXPECT_EQ(tips, 1);
}

TEST_F(LoginViewer, FiveWrongPasswordsLockTheLocalLoginAcrossShowings) {
  LocalPassword();
  Run([&](Tfrm_LoginViewer* d) {
    for (int i = 4; i >= 1; --i) {
      d->edtConventionPassword->SetText(QStringLiteral("wrong%1").arg(i));
      TFormDriver::Click(d->btnConvention);
      EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowWarning||密码错误！您还有%1次机会。").arg(i)});
    }
    // The fifth click uses what the field still holds and starts the lock of 300 seconds.
    TFormDriver::Click(d->btnConvention);
    EXPECT_EQ(Shown(),
              QStringList{QStringLiteral("ShowWarning||抱歉，您的登录密码已输错5次，系统登录将锁定，请5分钟后重试")});
    EXPECT_FALSE(d->btnConvention->Enabled());
    ASSERT_TRUE(d->tmrLogin->Enabled());
    d->tmrLogin->SetEnabled(false);  // the test counts the seconds
    // Called directly, one call stands for one second: 300 becomes 299, shown as 4 minutes 59. The
    // 99 calls below bring it to 200, the number expected in the user's configuration.
    d->tmrLoginTimer(nullptr);
    EXPECT_EQ(d->btnConvention->Caption(), QStringLiteral("4分59秒后重新登录"));
    for (int i = 0; i < 99; ++i) d->tmrLoginTimer(nullptr);
    d->tmrLogin->SetEnabled(true);
    TFormDriver::SavePng(d, QStringLiteral("shell-login-locked.png"));
  });
  EXPECT_EQ(GetUserConfig()->ReadValue(QStringLiteral("PassWordWait"), QStringLiteral("LoginWaitSecond"), {}),
            QStringLiteral("200"));
  // On the next showing the time passed is taken off the stored rest: 200 - 50 = 150.
  Advance(50);
  Run([&](Tfrm_LoginViewer* d) {
    EXPECT_EQ(d->RemainingSeconds(), 150);
    EXPECT_FALSE(d->btnConvention->Enabled());
    EXPECT_TRUE(d->tmrLogin->Enabled());
  });
  // The clock set back a day: still locked, the stored seconds run again.
  Advance(-86400);
  Run([&](Tfrm_LoginViewer* d) {
    // 150 is the rest from the second showing, not the 200 of the first. Time running backwards
    // neither shortens nor lifts the lock.
    EXPECT_EQ(d->RemainingSeconds(), 150);
    EXPECT_FALSE(d->btnConvention->Enabled());
  });
  // Past the lock: five attempts again, and the right password logs in.
  Advance(86400 + 3600);
  Run([&](Tfrm_LoginViewer* d) {
    EXPECT_TRUE(d->btnConvention->Enabled());
    EXPECT_EQ(d->AttemptsLeft(), 5);
    d->edtConventionPassword->SetText(kPassword);
    TFormDriver::Click(d->btnConvention);
    EXPECT_EQ(d->ModalResult(), mrOk);
  });
}

TEST_F(LoginViewer, ARememberedPasswordIsAMaskThatStandsForIt) {
  LocalPassword(true);
  Run([&](Tfrm_LoginViewer* d) {
    EXPECT_TRUE(d->chkJZMM->Checked());
    EXPECT_EQ(d->edtConventionPassword->GetText(), Tfrm_LoginViewer::RememberedMask());
    EXPECT_NE(d->edtConventionPassword->GetText(), kPassword) << "the stored form is not turned back";
    // Nothing is typed, so the mask itself is submitted, and the dialog accepts it in place of the
    // password.
    TFormDriver::Click(d->btnConvention);
    EXPECT_EQ(d->ModalResult(), mrOk);
  });
  Run([&](Tfrm_LoginViewer* d) {
    // Text other than the mask is checked as a password of its own, and a wrong one uses up an
    // attempt even though the password is remembered.
    d->edtConventionPassword->SetText(QStringLiteral("typed-wrong"));
    TFormDriver::Click(d->btnConvention);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowWarning||密码错误！您还有4次机会。")});
  });
}

TEST_F(LoginViewer, TheQRCodeIsPolledUntilConfirmedOrTooOld) {
  // Makes the logged lines available through Counter(), which the last check of this test reads.
  UseCountingFactory();
  LoginState("Y");
  Run([&](Tfrm_LoginViewer* d) {
    SwitchMode(d);
    ASSERT_EQ(d->pgCtl_login->ActivePage(), d->spQRCode);
    // The code arrives after the page has opened, so the test waits for a picture with a width.
    // State 1 shows the code, state 2 the refresh picture.
    ASSERT_TRUE(TFormDriver::WaitFor([&] { return d->imgQRCode->PngState1()->Width() > 0; }, 5000));
    EXPECT_EQ(d->imgQRCode->StateIndex(), 1);
    TFormDriver::SavePng(d, QStringLiteral("shell-login-qrcode.png"));

    // The account page and back within the lifetime: the same code.
    SwitchMode(d);
    EXPECT_EQ(d->pgCtl_login->ActivePage(), d->spStatic);
    SwitchMode(d);
    // Gives a second request 300 ms to appear before the count is taken.
    TFormDriver::WaitFor([] { return false; }, 300);
    EXPECT_EQ(Requests("J071"), 1);

    // 900 seconds without an answer: the refresh picture; a click fetches anew.
    // The poll's events are counted as the dialog receives them, and the wait
    // for the new code is bounded by the run alone, not by how busy the
    // machine is.
    int fetched = 0;
    const TWndMethod original = d->WindowProc;
    // Counts the fetch events and passes every message on to the original procedure, so the dialog
    // works as before.
    d->WindowProc = [&](TMessage& m) {
      if (m.Msg == WM_QRCODE_EVENT && m.WParam == qeFetched) ++fetched;
      original(m);
    };
    // One second past the lifetime of 900.
    Advance(901);
    ASSERT_TRUE(TFormDriver::WaitFor([&] { return d->imgQRCode->StateIndex() == 2; }, 5000));
    TFormDriver::Click(d->imgQRCode);
    const bool arrived = TFormDriver::WaitFor([&] { return fetched == 1; }, kRunBoundMs);
    // Put back before the ASSERT, which may leave the script. The replacement refers to locals of
    // the script and must not outlive them.
    d->WindowProc = original;
    ASSERT_TRUE(arrived);
    EXPECT_EQ(Requests("J071"), 2);
    EXPECT_GT(d->imgQRCode->PngState1()->Width(), 0);
    EXPECT_EQ(d->imgQRCode->StateIndex(), 1);

    // The phone confirms.
    EXPECT_EQ(office->Office().AnswerQRCode(d->CurrentParam()->GetAccount(), true, QStringLiteral("110108198001010011"),
                                            QStringLiteral("Wang@2026")),
              TTaxOffice::TQRCodeAnswer::Confirmed);
    // The poll notices the answer by itself; no click is needed. The dialog may already be hidden
    // when the condition is tested, so either sign counts.
    EXPECT_TRUE(TFormDriver::WaitFor([&] { return d->ModalResult() == mrOk || !d->Visible(); }, 5000));
  });
  EXPECT_FALSE(dialog->Visible());
  EXPECT_EQ(Counter().Logged().filter(QStringLiteral("二维码扫码登录成功。")).size(), 1);
}

TEST_F(LoginViewer, TheWebLinksOpenTheSitesPagesOrSayTheAddressIsMissing) {
  LoginState("Y");
  QStringList opened;
  // Collects the addresses instead of starting a browser. The function refers to a local list, so
  // it is taken out at the end of the test.
  SetURLOpener([&](const QString& url) {
    opened << url;
    return true;
  });
  Run([&](Tfrm_LoginViewer* d) {
    TFormDriver::Click(d->lblResetIdentityPassword);
    TFormDriver::Click(d->lblRegiste);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("http://127.0.0.1:7301/wjmm.html"),
                                   QStringLiteral("http://127.0.0.1:7301/yhzc.html")}));
    QSettings user(root.Path() + QStringLiteral("/config/SysConfig.ini"), QSettings::IniFormat);
    user.setValue(QStringLiteral("SysConfig/WebSiteURL"), QStringLiteral(" "));
    user.sync();
    // Drops what the first two clicks may have recorded, so the comparison below holds the two
    // warnings alone.
    Shown();
    TFormDriver::Click(d->lblResetIdentityPassword);
    TFormDriver::Click(d->lblRegiste);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("ShowWarning||当前修改密码URL为空，无法打开对应网站。"),
                                    QStringLiteral("ShowWarning||当前注册URL为空，无法打开对应网站。")}));
    // Still the two addresses from before: with a blank site the opener is not called.
    EXPECT_EQ(opened.size(), 2);
  });
  SetURLOpener({});
}

}  // namespace
