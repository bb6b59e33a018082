// The login password page and its cancel dialog against the real operator
// manager: the set and the change layout, the checks of a new password, the
// password switched off only after it was given again, and the login's
// check of the password afterwards.

#include "Shell/ShellEdit.h"
#include "Shell/f_FrmLogPwdMgr.h"
#include "Shell/f_frmCancelLogSet.h"
#include "Shell/tests/SettingsPageTestSupport.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/RecordingUIService.h"

#include "Platform/UI/Clipboard.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <functional>
#include <memory>

namespace {

const QString kPassword = QStringLiteral("Abc12345");

// Hosts the password page in a panel of a plain form and reads the outcome from the messages the
// recording UI service kept. The cancel dialog holds up the click that opens it, so a timer finds
// it among the screen's forms and runs the test's script on it.
class LogPwdMgr : public DunmereTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereTest::SetUp();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError();
    ui = GetUIService().As<IUIRecorder>();
    // Drops whatever was recorded while setting up, so that the first Shown() of a test starts
    // empty.
    ui->ClearShown();
    hostForm = CreateForm<TForm>(nullptr);
    hostForm->SetBounds(0, 0, 900, 500);
    parent = new TPanel(hostForm);
    parent->SetParent(hostForm);
    parent->SetAlign(alClient);
    TFormDriver::Show(hostForm);
    // The cancel dialog is answered by the test's script once it shows.
    watcher = std::make_unique<TTimer>(nullptr);
    watcher->SetInterval(30);
    watcher->OnTimer = [this](TObject*) {
      for (int i = 0; i < Screen().FormCount(); ++i)
        if (auto* dialog = dynamic_cast<Tfrm_CancelLogSet*>(Screen().Forms(i)); dialog && dialog->Visible()) {
          ++dialogs;
          if (answer) answer(dialog);
          // A script that leaves the dialog open, or no script at all, ends in a cancel. Without
          // it the click that opened the dialog would not return.
          if (dialog->Visible() && dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
        }
    };
    watcher->SetEnabled(true);
  }
  void TearDown() override {
    // The timer goes first because its handler captures this fixture and walks the forms that are
    // about to be destroyed.
    watcher.reset();
    FreeObject(hostForm);
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    ui = nullptr;
    DunmereTest::TearDown();
  }
  // The page is not returned by the call that shows it but looked up afterwards, so callers assert
  // the pointer before using it.
  Tfrm_LogPwdMgr* Open() {
    ShowLogPwdMgr(UIApplication().Handle(), parent->Handle(), 0, 0, 0, 0, 0, 0, 0);
    TFormDriver::ProcessMessages();
    return ShownSettingsPage<Tfrm_LogPwdMgr>();
  }
  // Reading also empties the record: each call gives only what was shown since the one before. A
  // test must therefore read after every step, or the next comparison finds older messages too.
  QStringList Shown() { return ShownToUser(ui.get()); }
  static QString Info(const QString& text) { return QStringLiteral("ShowInfo||") + text; }

  IntfPtr<IUIRecorder> ui;
  TForm* hostForm = nullptr;
  TPanel* parent = nullptr;
  std::unique_ptr<TTimer> watcher;
  // Runs inside the timer while the dialog is visible, so it must be set before the click that
  // opens the dialog.
  std::function<void(Tfrm_CancelLogSet*)> answer;
  int dialogs = 0;
};

TEST_F(LogPwdMgr, APasswordIsSetInTheSetLayoutAndThenChanged) {
  Tfrm_LogPwdMgr* page = Open();
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->ChangeLayout());
  EXPECT_FALSE(page->edtYMM->Visible());
  EXPECT_EQ(page->lbl2->Caption(), QStringLiteral("请输入登录密码："));
  EXPECT_FALSE(page->edtXMM->Enabled());
  EXPECT_FALSE(page->btnSave->Enabled());
  EXPECT_FALSE(page->chkLogPwd->Checked());
  // Kept to measure the shift: the change layout adds the row for the old password and moves this
  // field down by 32.
  const int setTop = page->edtXMM->Top();
  TFormDriver::SavePng(hostForm, QStringLiteral("Shell-LogPwdMgr-Set.png"));

  TFormDriver::Click(page->chkLogPwd);
  // Ticking the box shows one message. Reading it here keeps it out of the list compared after the
  // save.
  EXPECT_EQ(Shown().size(), 1);
  EXPECT_TRUE(page->edtXMM->Enabled());
  EXPECT_TRUE(page->btnSave->Enabled());
  // Nothing typed: the caption of the row asks for it.
  TFormDriver::Click(page->btnSave);
  EXPECT_EQ(Shown(), QStringList({Info(QStringLiteral("请输入登录密码。"))}));
  // The old password stays empty because its field is hidden in the set layout.
  TypePasswords(page, QString(), kPassword, kPassword);
  TFormDriver::Click(page->btnSave);
  EXPECT_EQ(Shown(), QStringList({Info(QStringLiteral("保存密码成功。"))}));
  // The same page changes its layout after the save, without being opened again.
  EXPECT_TRUE(page->ChangeLayout());
  EXPECT_TRUE(page->edtYMM->Visible());
  EXPECT_EQ(page->edtXMM->Top(), setTop + 32);
  EXPECT_EQ(page->lbl2->Caption(), QStringLiteral("请输入新密码："));
  EXPECT_TRUE(CZYManager()->GetSFQY());
  TFormDriver::ProcessMessages();
  TFormDriver::SavePng(hostForm, QStringLiteral("Shell-LogPwdMgr-Change.png"));

  // Every row is refused, so kPassword stays the stored password for all of them. The rows also
  // fix the order of the checks: with a wrong old password and the stored one as the new, the
  // complaint is about the new one. "abcdefgh" is long enough with 8 characters but has letters
  // only, one kind where two are needed.
  const struct {
    const char* rule;
    QString old, fresh, again, shown;
  } cases[] = {
      {"the old one must be given", QString(), QStringLiteral("Xyz98765"), QStringLiteral("Xyz98765"),
       QStringLiteral("请输入原密码。")},
      {"the two new ones agree exactly", kPassword, QStringLiteral("Xyz98765"), QStringLiteral("xyz98765"),
       QStringLiteral("两次输入的密码不一致。")},
      {"the stored one is refused before the old one is checked", QStringLiteral("Wrong-111"), kPassword, kPassword,
       QStringLiteral("新密码不能等于原密码。")},
      {"the rule", kPassword, QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh"),
       QStringLiteral("密码8-20位，由字母、数字和符号中的至少两种组成。")},
      {"a wrong old one", QStringLiteral("Wrong-111"), QStringLiteral("Xyz98765"), QStringLiteral("Xyz98765"),
       QStringLiteral("原密码错误。")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    TypePasswords(page, c.old, c.fresh, c.again);
    TFormDriver::Click(page->btnSave);
    EXPECT_EQ(Shown(), QStringList({Info(c.shown)}));
  }
  TypePasswords(page, kPassword, QStringLiteral("Xyz98765"), QStringLiteral("Xyz98765"));
  TFormDriver::Click(page->btnSave);
  EXPECT_EQ(Shown(), QStringList({Info(QStringLiteral("修改密码成功。"))}));
  // The login's check takes the new password and refuses the old one.
  EXPECT_EQ(CZYManager()->CheckPassword(QStringLiteral("Xyz98765")), 0);
  EXPECT_EQ(CZYManager()->CheckPassword(kPassword), -1);
}

TEST_F(LogPwdMgr, ThePasswordGoesOffOnlyAfterItWasGivenAgain) {
  const IntfPtr<ICZYManager> operators = CZYManager();
  // The password and its switch must be saved before the page opens, since the page is expected to
  // start ticked and in the change layout.
  ASSERT_EQ(operators->SavePassword(kPassword), 0);
  operators->SetSFQY(true);
  ASSERT_EQ(operators->SaveUserInfo(), 0);
  Tfrm_LogPwdMgr* page = Open();
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->ChangeLayout());
  EXPECT_TRUE(page->chkLogPwd->Checked());

  // The row that succeeds has to stay last, because it switches the password off and the other
  // rows need it on.
  const struct {
    const char* rule;
    std::function<void(Tfrm_CancelLogSet*)> script;
    QStringList shown;
    bool off;
  } cases[] = {
      {"an empty password is asked for, closing keeps it on",
       [](Tfrm_CancelLogSet* d) {
         TFormDriver::SavePng(d, QStringLiteral("Shell-CancelLogSet.png"));
         // Saving with nothing typed shows the message and leaves the dialog open, so the second
         // click is what closes it. With an empty field, cancelling asks no question.
         TFormDriver::Click(d->btnSave);
         TFormDriver::Click(d->btnCancel);
       },
       {Info(QStringLiteral("登录密码不能为空！"))},
       false},
      {"closing with a wrong password asks whether to save, yes checks it",
       [this](Tfrm_CancelLogSet* d) {
         d->edtPwd->SetTypedText(QStringLiteral("Wrong-111"));
         // The answer is queued before the click because the question comes up, and is answered,
         // while the click is still running.
         ui->QueueAnswer(QStringLiteral("1"));
         TFormDriver::Click(d->btnCancel);
       },
       {QStringLiteral("Confirm||界面数据有修改，是否需要保存？"), Info(QStringLiteral("密码错误！"))},
       false},
      {"the right password switches it off",
       [](Tfrm_CancelLogSet* d) {
         d->edtPwd->SetTypedText(kPassword);
         TFormDriver::Click(d->btnSave);
       },
       {Info(QStringLiteral("登录密码验证功能已取消，请注意系统使用安全！"))},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    answer = c.script;
    // The click unticks the box and returns after the dialog has closed. On a refusal the box is
    // ticked again and the operator's switch stays on.
    TFormDriver::Click(page->chkLogPwd);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(page->chkLogPwd->Checked(), !c.off);
    EXPECT_EQ(operators->GetSFQY(), !c.off);
    EXPECT_EQ(page->ChangeLayout(), !c.off);
  }
  // One dialog for each row, so the timer met none of them twice.
  EXPECT_EQ(dialogs, 3);
}

TEST_F(LogPwdMgr, TheConfirmationFieldEmptiesTheClipboard) {
  Tfrm_LogPwdMgr* page = Open();
  ASSERT_TRUE(page);
  Clipboard()->SetAsText(QStringLiteral("copied"));
  // The handler is called directly instead of moving the mouse. Emptying the clipboard leaves
  // nothing to paste, so the confirmation has to be typed.
  page->edtQRMMMouseMoveIn(page->edtQRMM);
  EXPECT_TRUE(Clipboard()->AsText().isEmpty());
}

}  // namespace
