// The declaration security page embedded in the host's settings window, with
// the real Dunmere and the tax office on a loopback port: the password panel
// of the declaration password type, the forced verification, the online
// change of the declaration password with its lock-out on a test clock, and
// region "31"'s online tax account.

#include "Shell/LoginClock.h"
#include "Shell/ShellEdit.h"
#include "Shell/f_FrmDeclareSecuritySet.h"
#include "Shell/tests/SettingsPageTestSupport.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/tests/DunmereTestSupport.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Host/Frame/SystemSettingsWindow.h"
#include "Host/Services/RecordingUIService.h"
#include "TaxOffice/TaxOfficeServer.h"

#include "Platform/DateTimeText.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

#include <QCryptographicHash>
#include <QDir>

#include <atomic>

namespace {

// Eighteen characters, used below as both KJYWRBM and NSRSBH. Its last six, "L8AB3X", and its full
// length matter to the password and account checks further down.
const QString kCode = QStringLiteral("91310000MA1FL8AB3X");
const QString kDjxh = QStringLiteral("10113101000000077");
const QString kOld = QStringLiteral("Old-2024a");
// Holds a capital letter on purpose: kNew.toLower() is then a different text, which the
// exact-agreement rule has to notice.
const QString kNew = QStringLiteral("New-2025b");

// Fixture that opens the page inside a host settings window for a company whose declaration
// password the office knows as kOld. Time comes from the fixture's own clock, so lock-out periods
// pass only by Advance(). A page obtained from Open() stays valid until Close() or the window's
// end; after Close() a test has to take the new pointer from Open().
class DeclareSecuritySet : public DunmereOfficeTest {
 protected:
  void SetUp() override {
    TFormDriver::EnsureApplication();
    DunmereOfficeTest::SetUp();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Dunmere"))) << host.LastError();
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    // The same code and DJXH go to the current company and to the office's record below; if they
    // differed, the office would hold kOld for a company other than the one the page works on.
    agent->SetKJYWRBM(kCode);
    agent->SetNSRSBH(kCode);
    agent->SetDJXH(kDjxh);
    office->Office().AddCompany(kCode, kDjxh, QStringLiteral("申报安全测试企业"));
    office->Office().SetDeclarePassword(kDjxh, kOld);
    // The company's declarations are protected by the declaration password.
    PlatformManager()->SetCryptType(GetSubAppInfo()->GetAppCode(), QStringLiteral("0006"));
    clock = EncodeDateTime(2026, 12, 28, 9, 0, 0, 0);
    // The lambda captures the fixture, so TearDown() has to replace it before the fixture is
    // destroyed.
    SetLoginClock([this] { return TDateTime(clock.load()); });
    ui = GetUIService().As<IUIRecorder>();
    // Drops what loading the library and setting up may have shown, as the tests compare whole
    // message lists.
    ui->ClearShown();
    window = CreateForm<THostSettingsWindow>(
        nullptr,
        [](const QString& name) -> TSettingsPageProc {
          return name == QLatin1String("ShowDeclareSecuritySet") ? &ShowDeclareSecuritySet : nullptr;
        },
        QString());
    window->SetBounds(0, 0, 1000, 640);
  }
  void TearDown() override {
    // The window was created without an owner, so it is freed here, and it goes first, while the
    // library and the services its page uses are still present. The recorder reference is dropped
    // before the base class takes the host down.
    FreeObject(window);
    SetLoginClock({});
    UIApplication().DestroyComponents();
    TFormDriver::ProcessMessages();
    ui = nullptr;
    DunmereOfficeTest::TearDown();
  }
  // The page shown in the window.
  Tfrm_DeclareSecuritySet* Open() {
    // The window is shown only once, but ShowPage(0) runs at each call, which is how a page comes
    // back after Close() freed the previous one.
    if (!window->Visible()) TFormDriver::Show(window);
    window->ShowPage(0);
    TFormDriver::ProcessMessages();
    return ShownSettingsPage<Tfrm_DeclareSecuritySet>();
  }
  // Frees the page alone and leaves the window standing. The lock-out test depends on this: the
  // next page has to learn of the lock from what was stored, not from a living object.
  void Close(Tfrm_DeclareSecuritySet* page) {
    FreeObject(page);
    TFormDriver::ProcessMessages();
  }
  static void Choose(Tfrm_DeclareSecuritySet* page, const char* type) {
    // RelateItems() holds the type codes in the same order as the visible captions, so a code's
    // index there is also the index to select.
    page->cbbCertType->SetItemIndex(page->cbbCertType->RelateItems()->IndexOf(QString::fromLatin1(type)));
    // The select handler is called directly, so the panel and the height have followed the new
    // type when this returns.
    page->cbbCertTypeSelect(page->cbbCertType);
  }
  QStringList Shown() { return ShownToUser(ui.get()); }
  // The default is empty, so a key that was never written cannot pass for a stored "0" or "1".
  QString UserValue(const QString& section, const QString& key) {
    return GetUserConfig()->ReadValue(section, key, QString());
  }
  // The clock counts in days: 100 seconds add 100/86400, about 0.00116, and a negative number sets
  // it back. Load and store are two steps, which is enough while only the test's thread writes.
  void Advance(int seconds) { clock = clock.load() + double(seconds) / SecsPerDay; }

  std::atomic<double> clock{0};
  IntfPtr<IUIRecorder> ui;
  THostSettingsWindow* window = nullptr;
};

TEST_F(DeclareSecuritySet, ThePasswordPanelShowsForTheDeclarationPasswordOnly) {
  Tfrm_DeclareSecuritySet* page = Open();
  ASSERT_TRUE(page);
  // The page has to be a child of the window's panel, without a border and filling it, not a
  // window of its own.
  EXPECT_EQ(GetParent(page->Handle()), window->pnlPage->Handle());
  EXPECT_EQ(page->BorderStyle(), bsNone);
  EXPECT_EQ(page->Align(), alClient);
  EXPECT_EQ(page->WindowState(), wsMaximized);
  EXPECT_EQ(page->cbbCertType->GetText(), QStringLiteral("申报密码"));
  EXPECT_TRUE(page->vandlepnlModifyPwd->Visible());
  // The password panel accounts for 88 pixels: 244 with it and 156 once a type without it is
  // chosen.
  EXPECT_EQ(page->pgConfig->Height(), 244);
  TFormDriver::SavePng(window, QStringLiteral("Shell-DeclareSecuritySet-Password.png"));
  Choose(page, "0021");
  EXPECT_FALSE(page->vandlepnlModifyPwd->Visible());
  EXPECT_EQ(page->pgConfig->Height(), 156);
  TFormDriver::ProcessMessages();
  TFormDriver::SavePng(window, QStringLiteral("Shell-DeclareSecuritySet-Type.png"));

  // The type as it was and blank password fields: only the forced verification is stored.
  Choose(page, "0006");
  TFormDriver::Click(page->chkQZAQYZ);
  TFormDriver::Click(page->btnSave);
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("ShowInfo||申报安全设置保存成功。")}));
  EXPECT_EQ(GetSubAppInfo()->ReadUserConfigText(kCode, QStringLiteral("qzaqyz"), QString()), QStringLiteral("1"));
  // Blank password fields mean that no change is wanted, so saving succeeds without a request to
  // the office.
  EXPECT_TRUE(office->Office().JsonRequests().empty());
  EXPECT_TRUE(page->btnSave->Enabled());
}

TEST_F(DeclareSecuritySet, TheNewPasswordIsCheckedBeforeItIsSent) {
  Tfrm_DeclareSecuritySet* page = Open();
  ASSERT_TRUE(page);
  // Each row breaks one rule and satisfies those listed before it, so its message can come from
  // that rule only. The last row types "l8ab3x" in both new fields: they agree exactly, and only a
  // comparison with "L8AB3X" that ignores case refuses it.
  const struct {
    const char* rule;
    QString old, fresh, again, shown;
  } cases[] = {
      {"the old one is asked first", QString(), kNew, kNew, QStringLiteral("请输入原密码。")},
      {"the confirmation must be given", kOld, kNew, QString(), QStringLiteral("请确认新密码。")},
      {"the two new ones must agree exactly", kOld, kNew, kNew.toLower(), QStringLiteral("两次输入的新密码不一致。")},
      {"the tax number's last six, in any case", kOld, kCode.right(6).toLower(), kCode.right(6).toLower(),
       QStringLiteral("新密码不能为您企业税号后六位，请重新设置！")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    TypePasswords(page, c.old, c.fresh, c.again);
    TFormDriver::Click(page->btnSave);
    EXPECT_EQ(Shown(), QStringList({QStringLiteral("ShowInfo||") + c.shown}));
  }
  // With the rule switched on, a password of one kind is refused by the certificate manager's rule.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("CheckPasswordRule"),
                                   QStringLiteral("1"));
  // Eight letters meet the length of 8 to 20, so only the demand for two kinds of characters can
  // refuse them.
  TypePasswords(page, kOld, QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh"));
  TFormDriver::Click(page->btnSave);
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("ShowInfo||密码8-20位，由字母、数字和符号中的至少两种组成。")}));
  // None of the five refused attempts, four rows and the one-kind password, may have reached the
  // office.
  EXPECT_TRUE(office->Office().JsonRequests().empty());
}

TEST_F(DeclareSecuritySet, AGoodChangeIsKeptByTheOfficeAndTheSessionAndAnUnknownAnswerIsNoChange) {
  Tfrm_DeclareSecuritySet* page = Open();
  ASSERT_TRUE(page);
  TypePasswords(page, kOld, kNew, kNew);
  TFormDriver::Click(page->btnSave);
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("ShowInfo||申报安全设置保存成功。")}));
  QString message;
  // Asks for a check of the new password, where 0 means accepted; this shows the change took hold
  // beyond the page's own message.
  EXPECT_EQ(GetCAManager()->CheckDeclarePassword(kNew, message), 0) << message;
  EXPECT_EQ(
      UserValue(QStringLiteral("SysConfig"), QStringLiteral("ResetedSBMM_%1").arg(GetCurrentKjywr()->GetKJYWRID())),
      QStringLiteral("1"));
  QString encoded;
  // The session keeps the password encoded. Encoding kNew again and comparing works because the
  // same input gives the same text.
  PlatformManager()->EncodeDeclarePassword(kNew, encoded);
  EXPECT_FALSE(encoded.isEmpty());
  EXPECT_NE(encoded, kNew);
  EXPECT_EQ(GetSessionInfo()->GetDeclarePassword(), encoded);
  const QString log = QString::fromUtf8(ReadFile(root.Path() + QStringLiteral("/logs/operation.log")));
  EXPECT_TRUE(log.contains(QStringLiteral("用户设置申报安全类型为[0006]"))) << log;
  // Neither the passwords nor their digests reach a log.
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(kNew.toUtf8(), QCryptographicHash::Md5).toHex());
  for (const QString& file : QDir(root.Path() + QStringLiteral("/logs")).entryList(QDir::Files)) {
    const QString text = QString::fromUtf8(ReadFile(root.Path() + QStringLiteral("/logs/") + file));
    EXPECT_FALSE(text.contains(kNew) || text.contains(digest) || text.contains(kOld)) << file;
  }

  // An answer the page does not know is a failure with the channel's text.
  office->Office().InjectFailure(QStringLiteral("6029"), 7, QStringLiteral("系统繁忙。"));
  // kNew is the current password by now, so it goes in the old field and the attempt is to return
  // to kOld.
  TypePasswords(page, kNew, kOld, kOld);
  TFormDriver::Click(page->btnSave);
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("ShowInfo||系统繁忙。")}));
  // kNew still being accepted proves that the failed request changed nothing.
  EXPECT_EQ(GetCAManager()->CheckDeclarePassword(kNew, message), 0) << message;
}

TEST_F(DeclareSecuritySet, FiveWrongOldPasswordsLockThePageAcrossReopeningAndAClockSetBack) {
  Tfrm_DeclareSecuritySet* page = Open();
  ASSERT_TRUE(page);
  // Five attempts: the first four announce 4, 3, 2 and 1 remaining chances, the fifth locks. The
  // new password is a valid one, so the page's local checks let each attempt through to the test
  // of the old one.
  for (int left = 4; left >= 0; --left) {
    TypePasswords(page, QStringLiteral("Wrong-1234"), kNew, kNew);
    TFormDriver::Click(page->btnSave);
    const QString text = left > 0
                             ? QStringLiteral("原密码错误！您还有%1次机会。").arg(left)
                             : QStringLiteral("抱歉，您的原密码已输错5次，申报密码修改功能将锁定，请5分钟后再试。");
    EXPECT_EQ(Shown(), QStringList({QStringLiteral("ShowInfo||") + text}));
  }
  EXPECT_FALSE(page->btnSave->Enabled());
  EXPECT_TRUE(page->pnlTime->Visible());
  EXPECT_EQ(page->WaitSecond(), 300);
  // The tick is called by hand instead of waiting a second: 300 becomes 299, shown as 4 minutes 59
  // seconds.
  page->tmrSBMMTimer(nullptr);
  EXPECT_EQ(page->lblTime->Caption(), QStringLiteral("4分59秒"));
  TFormDriver::ProcessMessages();
  TFormDriver::SavePng(window, QStringLiteral("Shell-DeclareSecuritySet-Locked.png"));

  // Closed after 100 seconds and opened again: about 200 left.
  for (int i = 0; i < 99; ++i) page->tmrSBMMTimer(nullptr);
  // The clock catches up with the ticks, 1 + 99 = 100, before the page is closed. Reopened at the
  // same clock time, the page has 300 - 100 = 200 seconds left.
  Advance(100);
  Close(page);
  page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->WaitSecond(), 200);
  EXPECT_FALSE(page->btnSave->Enabled());
  EXPECT_TRUE(page->pnlTime->Visible());

  // The clock set back before the closing time keeps the lock.
  Close(page);
  Advance(-3600);
  page = Open();
  ASSERT_TRUE(page);
  // An hour backwards must neither shorten the wait nor stretch it to 200 + 3600.
  EXPECT_EQ(page->WaitSecond(), 200);
  EXPECT_FALSE(page->btnSave->Enabled());

  // The countdown's end frees the page.
  while (page->tmrSBMM->Enabled()) page->tmrSBMMTimer(nullptr);
  EXPECT_TRUE(page->btnSave->Enabled());
  EXPECT_FALSE(page->pnlTime->Visible());
  // The five chances are given afresh once the wait is over.
  EXPECT_EQ(page->Times(), 5);
  // The stored wait has to be zero as well, or the next page opened would lock again. The key
  // begins with the company's code, so the wait belongs to one company.
  EXPECT_EQ(UserValue(QStringLiteral("PassWordWait"), kCode + QStringLiteral("SBMMWaitSecond")), QStringLiteral("0"));
}

TEST_F(DeclareSecuritySet, TheRegionalCertificateAsksForAMatchingOnlineTaxAccount) {
  // Region, switch and the blank account are set before Open(), so the page finds them in place
  // however early it reads them.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("Platform"), QStringLiteral("Region"), QStringLiteral("3100"));
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("AskOnlineTaxAccount"),
                                   QStringLiteral("1"));
  GetCurrentKjywr()->SetDZBSZH(QString());
  Tfrm_DeclareSecuritySet* page = Open();
  ASSERT_TRUE(page);
  Choose(page, "0013");
  // An empty answer asks again; one whose front is another number is refused.
  ui->QueueAnswer(QString());
  // Differs from kCode in the 18th character only, Y for X; the "-01" lies beyond the part
  // compared.
  ui->QueueAnswer(QStringLiteral("91310000MA1FL8AB3Y-01"));
  TFormDriver::Click(page->btnSave);
  // Two questions and one refusal: a mismatch ends the save and does not ask a third time.
  EXPECT_EQ(Shown(),
            QStringList(
                {QStringLiteral("InputQuery|请输入网上报税账号|"), QStringLiteral("InputQuery|请输入网上报税账号|"),
                 QStringLiteral("ShowInfo||网上报税账号前18位应与当前企业纳税人识别号[%1]一致，请检查！").arg(kCode)}));
  EXPECT_TRUE(GetCurrentKjywr()->GetDZBSZH().isEmpty());
  // The refused save must leave the type as it was, although the box already shows "0013".
  EXPECT_EQ(PlatformManager()->GetCryptType(GetSubAppInfo()->GetAppCode()), QStringLiteral("0006"));
}

}  // namespace
