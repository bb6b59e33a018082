// The login's side dialogs against the host's services and the real
// Dunmere: the password reset on a fixture register, the tips shown once,
// and the app download's QR code.

#include "Shell/DownloadAppDlg.h"
#include "Shell/LoginTipsDlg.h"
#include "Shell/QRCodeBitmap.h"
#include "Shell/ResetPasswordDlg.h"

#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Host/Caddow/CaddowHost.h"
#include "Host/Services/RecordingUIService.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"

#include <QFile>
#include <QSettings>

#include <qrencode.h>

namespace {

// Drives the dialogs beside the login through their real controls, with the host's services and
// Dunmere loaded. Messages go to a recording UI service, and Shown() hands over what has gathered
// since its last call. The reset dialog is either run by RunReset with a script or opened through
// the shell's own routine. In the second case a timer must find the dialog among the owner's
// components and close it, because the call blocks until then. The QR code tests compare the
// bitmap file with a matrix encoded here.
class LoginDialogs : public DunmereOfficeTest {
 protected:
  // The application must exist before forms are created. The owner is shown because the dialogs
  // are opened over it, and the tests search its component list for them.
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereOfficeTest::SetUp();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError();
    owner = CreateForm<TForm>(nullptr);
    owner->SetBounds(100, 60, 900, 600);
    TFormDriver::Show(owner);
  }
  // The forms go first, and pending messages are processed, while the host that the base class set
  // up is still there.
  void TearDown() override {
    FreeObject(owner);
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    DunmereOfficeTest::TearDown();
  }
  // Reading also clears the record, so an expectation covers just the messages since the previous
  // call. An entry reads as the kind of message, "||", then the text.
  QStringList Shown() {
    const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
    QStringList shown = ui->Shown();
    ui->ClearShown();
    return shown;
  }
  // The certificate number fills both NSRID and ZZHM, so persons with different numbers get
  // different ids. All rows belong to KJYWRID 5, the company the tests insert.
  void AddPerson(const QString& xm, const QString& zzlx, const QString& zzhm) {
    Exec(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, XM, ZZLX, ZZHM) VALUES (5, '%1', '%2', '%3', '%4')")
             .arg(zzhm, xm, zzlx, zzhm));
  }
  // Runs the reset dialog as ShowResetPassword does, with a script once its persons are loaded.
  void RunReset(const std::function<void(TfrmResetPassword*)>& script) {
    auto* dialog = CreateForm<TfrmResetPassword>(owner);
    TFormDriver::RunModal(dialog, [&] {
      // Loading runs on a timer that is disabled once it is done. The script waits for that, since
      // the rows it reads depend on the loaded persons.
      TFormDriver::WaitFor([&] { return !dialog->tmrLoadData->Enabled(); });
      TFormDriver::ProcessMessages();
      script(dialog);
      // A failed ASSERT in the script returns from the script alone, so this line still runs and
      // ends the modal loop.
      dialog->SetModalResult(mrCancel);
    });
    FreeObject(dialog);
  }
  TForm* owner = nullptr;
};

// The certificate type stored with the persons. The caption to choose in the combo box is looked
// up in the code dictionary rather than written out here.
const QString kID = QStringLiteral("201");

TEST_F(LoginDialogs, ThePersonsOfTheRegisterProveTheIdentity) {
  Exec(QStringLiteral(
      "INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, YXBZ, KJYWRMC) VALUES (5, '91310000MA1FL0AB12', 1, '测试公司')"));
  // Gives 张三1 to 张三4, whose numbers differ in the last digit alone. With 李四 the register holds
  // five persons, more than the dialog has rows.
  for (const char* n : {"1", "2", "3", "4"})
    AddPerson(QStringLiteral("张三") + QLatin1String(n), kID, QStringLiteral("11010819800101001") + QLatin1String(n));
  AddPerson(QStringLiteral("李四"), kID, QStringLiteral("110108199001010022"));
  const QString idName = GetZZLXCodeDict()->GetCaption(kID);
  // The rows select their type by this caption, so an empty one would make the later checks
  // meaningless.
  ASSERT_FALSE(idName.isEmpty());

  RunReset([&](TfrmResetPassword* d) {
    EXPECT_TRUE(d->pnlNsr[0]->Visible() && d->pnlNsr[1]->Visible() && d->pnlNsr[2]->Visible())
        << "three rows for five persons";
    // The first entry is a prompt, so a row left at it has no certificate type chosen.
    EXPECT_EQ(d->cboZZLX[0]->Items()->Strings(0), QStringLiteral("－请选择－"));
    EXPECT_EQ(GetCurrentKjywr()->GetKJYWRID(), 5) << "the first valid company is current";
    TFormDriver::SavePng(d, QStringLiteral("shell-reset-password-step1.png"));

    const auto fill = [&](int row, const QString& xm, const QString& zzhm) {
      d->edtXM[row]->SetText(xm);
      d->cboZZLX[row]->SetItemIndex(d->cboZZLX[row]->Items()->IndexOf(idName));
      d->edtZZHM[row]->SetText(zzhm);
    };
    // An empty row stops the check.
    TFormDriver::Click(d->btnNext);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowWarning||姓名、证照类型、证照号码不能为空！")});
    // Two identical rows cannot both match the one person.
    fill(0, QStringLiteral("张三1"), QStringLiteral("110108198001010011"));
    fill(1, QStringLiteral("张三1"), QStringLiteral("110108198001010011"));
    fill(2, QStringLiteral("李四"), QStringLiteral("110108199001010022"));
    TFormDriver::Click(d->btnNext);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowWarning||姓名：张三1 证照类型：") + idName +
                                   QStringLiteral(" 证照号码：110108198001010011\n在系统中不存在，请重新输入！")});
    EXPECT_EQ(d->pgcStep->ActivePage(), d->tsStep1);
    // Three different persons pass.
    fill(1, QStringLiteral("张三2"), QStringLiteral("110108198001010012"));
    TFormDriver::Click(d->btnNext);
    EXPECT_TRUE(Shown().isEmpty());
    ASSERT_EQ(d->pgcStep->ActivePage(), d->tsStep2);
    TFormDriver::SavePng(d, QStringLiteral("shell-reset-password-step2.png"));

    // The password rule of the operator manager, then a good password.
    const QString rule = QStringLiteral("ShowWarning||密码8-20位，由字母、数字和符号中的至少两种组成。");
    const struct {
      const char* password;
      const char* confirmation;
      // The first two tries stop before the rule: an empty password, then two that differ in the
      // last character though both would satisfy it. "1234567" has 7 characters and digits alone,
      // while "abcdefgh" is long enough but has a single kind of character.
      QString shown;
    } tries[] = {{"", "", QStringLiteral("ShowWarning||请输入登录密码。")},
                 {"abc12345", "abc12346", QStringLiteral("ShowWarning||两次输入的密码不一致。")},
                 {"1234567", "1234567", rule},
                 {"abcdefgh", "abcdefgh", rule}};
    for (const auto& t : tries) {
      SCOPED_TRACE(t.password);
      d->edtXMM->SetText(QString::fromLatin1(t.password));
      d->edtQRMM->SetText(QString::fromLatin1(t.confirmation));
      TFormDriver::Click(d->btnNext);
      EXPECT_EQ(Shown(), QStringList{t.shown});
      EXPECT_EQ(d->pgcStep->ActivePage(), d->tsStep2);
    }
    // Nine characters with letters, digits and a symbol, so the rule is met and the next click
    // leads to the last step.
    d->edtXMM->SetText(QStringLiteral("abc12345!"));
    d->edtQRMM->SetText(QStringLiteral("abc12345!"));
    TFormDriver::Click(d->btnNext);
    EXPECT_EQ(d->pgcStep->ActivePage(), d->tsStep3);
    EXPECT_TRUE(d->btnOk->Visible());
    EXPECT_FALSE(d->btnNext->Visible());
    TFormDriver::SavePng(d, QStringLiteral("shell-reset-password-step3.png"));
  });
  // The script cancels the dialog without clicking btnOk, yet the password is stored: the step
  // from page 2 to page 3 saves it. A result of 0 means a match.
  EXPECT_EQ(CZYManager()->CheckPassword(QStringLiteral("abc12345!")), 0) << "the operator record holds it";
}

TEST_F(LoginDialogs, TheResetGivesBackTheAgentAndTheCompanyContext) {
  Exec(QStringLiteral("INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, YXBZ) VALUES (5, '91310000MA1FL0AB12', 1)"));
  AddPerson(QStringLiteral("张三"), kID, QStringLiteral("110108198001010011"));
  SwitchCompanyContext(QStringLiteral("BEFORE"), QStringLiteral("UseCache=0"));
  // 77 and "BEFORE" differ from what the dialog sets, which is 5 and the inserted company's
  // number, so a missing restore would show.
  GetCurrentKjywr()->SetKJYWRID(77);
  QString during;
  int32_t agentDuring = 0;
  // Through the shell's own routine: its script cancels the dialog after loading.
  TTimer cancel(nullptr);
  cancel.SetInterval(200);
  cancel.OnTimer = [&](TObject*) {
    // Disabled first, so the values are taken once and not overwritten by a later tick.
    cancel.SetEnabled(false);
    during = CaddowCurrentCompany();
    agentDuring = GetCurrentKjywr()->GetKJYWRID();
    for (int i = 0; i < owner->ComponentCount(); ++i)
      if (auto* d = dynamic_cast<TfrmResetPassword*>(owner->Components(i))) d->SetModalResult(mrCancel);
  };
  cancel.SetEnabled(true);
  ShowResetPassword(owner);
  EXPECT_EQ(during, QStringLiteral("91310000MA1FL0AB12"));
  EXPECT_EQ(agentDuring, 5);
  EXPECT_EQ(CaddowCurrentCompany(), QStringLiteral("BEFORE"));
  EXPECT_EQ(GetCurrentKjywr()->GetKJYWRID(), 77);
}

TEST_F(LoginDialogs, WithoutPersonsTheRealNameAccountProvesTheIdentity) {
  RunReset([&](TfrmResetPassword* d) {
    // No AddPerson call precedes this, so the register has nobody to compare with, and the dialog
    // asks for a real-name account instead of showing the rows.
    ASSERT_TRUE(d->ChecksRealName());
    EXPECT_TRUE(d->pnlIdentity->Visible());
    EXPECT_FALSE(d->pnlNsr[0]->Visible());
    EXPECT_EQ(d->pgcStep->ActivePage(), d->tsStep1) << "no way round the check";
    TFormDriver::SavePng(d, QStringLiteral("shell-reset-password-real-name.png"));
    d->edtAccount->SetText(QStringLiteral("wangbs"));
    d->edtAccountPassword->SetText(QStringLiteral("wrong-password"));
    TFormDriver::Click(d->btnNext);
    const QStringList refused = Shown();
    ASSERT_FALSE(refused.isEmpty());
    // Other messages may come before the warning, so the last one is checked. The page must stay
    // at step 1.
    EXPECT_TRUE(refused.last().startsWith(QStringLiteral("ShowWarning||"))) << refused.join(QLatin1Char('\n'));
    EXPECT_EQ(d->pgcStep->ActivePage(), d->tsStep1);
    d->edtAccountPassword->SetText(QStringLiteral("Wang@2026"));
    TFormDriver::Click(d->btnNext);
    EXPECT_EQ(d->pgcStep->ActivePage(), d->tsStep2) << Shown().join(QLatin1Char('\n'));
  });
}

TEST_F(LoginDialogs, TheTipsShowOnce) {
  int shown = 0;
  TTimer press(nullptr);
  press.SetInterval(100);
  // The timer keeps running after the click, so a second showing would be counted and closed as
  // well.
  press.OnTimer = [&](TObject*) {
    for (int i = 0; i < owner->ComponentCount(); ++i)
      if (auto* tips = dynamic_cast<Tfrm_LoginTips*>(owner->Components(i)); tips && tips->Visible()) {
        ++shown;
        TFormDriver::SavePng(tips, QStringLiteral("shell-login-tips.png"));
        TFormDriver::Click(tips->btnOk);
      }
  };
  press.SetEnabled(true);
  ShowLoginTips(owner);
  EXPECT_EQ(shown, 1);
  // Having been seen is remembered in the user's configuration, and that value keeps the second
  // call from showing the tips.
  EXPECT_EQ(GetUserConfig()->ReadValue(QStringLiteral("LoginTips"), QStringLiteral("TypeChange"), QString()),
            QStringLiteral("1"));
  ShowLoginTips(owner);
  // The condition cannot become true, so this processes messages for 300 ms, about three periods
  // of the press timer.
  TFormDriver::WaitFor([] { return false; }, 300);
  EXPECT_EQ(shown, 1) << "seen: not again";
}

// --- the download's QR code

// The bitmap's pixel at (x, y) from the top: true for black.
bool Dark(const QByteArray& bmp, int side, int x, int y) {
  // Bitmap rows are padded to a multiple of 4 bytes. With a side of 165 pixels a row has 495 bytes
  // of colour and takes 496.
  const int stride = (side * 3 + 3) / 4 * 4;
  // Pixels start after a 14-byte file header and a 40-byte info header. Rows are stored from the
  // bottom up, so the top row y = 0 is the last one in the file.
  const auto* pixel = reinterpret_cast<const uint8_t*>(bmp.constData()) + 54 + (side - 1 - y) * stride + x * 3;
  return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
}

TEST_F(LoginDialogs, TheDownloadCodeIsLibqrencodesMatrixAsABitmap) {
  QSettings user(root.Path() + QStringLiteral("/config/SysConfig.ini"), QSettings::IniFormat);
  // A blank address in the user's file overrides the installation's, and counts as having no web
  // site. The sync writes it out before the services read the setting.
  user.setValue(QStringLiteral("SysConfig/WebSiteURL"), QStringLiteral(" "));
  user.sync();
  QString file;
  EXPECT_FALSE(GenerateQRCode(file)) << "no web site, no code";
  ShowDownloadAppView(owner);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("ShowInfo||加载APP二维码失败，请联系服务提供商。")});

  // The installation's own setting: the tax office stand-in.
  user.remove(QStringLiteral("SysConfig/WebSiteURL"));
  user.sync();
  ASSERT_TRUE(GenerateQRCode(file));
  EXPECT_EQ(file, GetSubAppInfo()->GetWorkPath() + QStringLiteral("ewm.bmp"));
  QFile bitmap(file);
  ASSERT_TRUE(bitmap.open(QIODevice::ReadOnly));
  const QByteArray bmp = bitmap.readAll();
  // Version 0 lets the library take the smallest symbol that fits. The address has 35 bytes, which
  // at level L needs version 3 with 29 modules a side.
  QRcode* code = QRcode_encodeString8bit("http://127.0.0.1:7301/download.html", 0, QR_ECLEVEL_L);
  ASSERT_NE(code, nullptr);
  const int n = code->width;
  // A module is 5 pixels wide and the margin is 2 modules on both sides: (29 + 4) × 5 = 165.
  const int side = (n + 4) * 5;
  // The header fields below are read by offset, so the array must hold the whole header first.
  ASSERT_GE(bmp.size(), 54);
  EXPECT_EQ(bmp.left(2), QByteArray("BM"));
  // Header numbers are little-endian. Bits per pixel stand at offset 28, the width at 18 and the
  // height at 22; the low 16 bits are enough for these sizes.
  const auto word = [&](int at) { return static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8; };
  EXPECT_EQ(word(28), 24) << "24 bits a pixel";
  EXPECT_EQ(word(18), side);
  EXPECT_EQ(word(22), side);
  bool same = true;
  for (int y = 0; y < n && same; ++y)
    for (int x = 0; x < n && same; ++x)
      same = Dark(bmp, side, (x + 2) * 5 + 2, (y + 2) * 5 + 2) == bool(code->data[y * n + x] & 1);
  EXPECT_TRUE(same) << "the module grid is libqrencode's";
  // The quiet zone, then the finder pattern's dark corner 2 modules in.
  EXPECT_FALSE(Dark(bmp, side, 9, 9));
  EXPECT_TRUE(Dark(bmp, side, 10, 10));
  // The last symbol pixel is side - 11, here 154, just inside the 10-pixel margin. The three
  // corners tested carry finder patterns; the lower right one has none.
  EXPECT_TRUE(Dark(bmp, side, side - 11, 10));
  EXPECT_TRUE(Dark(bmp, side, 10, side - 11));
  QRcode_free(code);

  TTimer close(nullptr);
  close.SetInterval(100);
  close.OnTimer = [&](TObject*) {
    for (int i = 0; i < owner->ComponentCount(); ++i)
      if (auto* d = dynamic_cast<Tfrm_DownloadApp*>(owner->Components(i)); d && d->Visible()) {
        // Switched off once the dialog is visible, which also serves as proof after the call that
        // it was shown.
        close.SetEnabled(false);
        TFormDriver::SavePng(d, QStringLiteral("shell-download-app.png"));
        d->SetModalResult(mrOk);
      }
  };
  close.SetEnabled(true);
  ShowDownloadAppView(owner);
  EXPECT_FALSE(close.Enabled()) << "the dialog was shown";
}

}  // namespace
