// The certificate dialogs and the certificate check before a declaration,
// end to end with the host's certificate manager over PKCS#12 fixtures and
// the recording user-interface service; the dialogs are answered as a user
// would, by a script per dialog.

#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_FrmSHCAPrivateKeyInput.h"
#include "CONTROLS/vxControls/f_frmCAErr_Number.h"
#include "CONTROLS/vxControls/f_frmSHCANoDriver.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Host/Certificates/tests/Pkcs12Fixture.h"
#include "Host/Services/RecordingUIService.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "Platform/UI/ShellApi.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UIApplication.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <deque>
#include <functional>

namespace {

const QString kCompany = QStringLiteral("91310000MA1FL00001");
// The password a default specification gives its certificate, so Insert() and Type(kGood) match
// without further setup.
const QString kGood = TPkcs12Spec().Password;

// The user's answer to one dialog: the password dialog's edit and buttons.
using TAnswer = std::function<void(Tfrm_PrivateKeyInput*)>;

// The password is captured by value, since the answer runs later, when the timer meets the dialog.
TAnswer Type(const QString& password) {
  return [password](Tfrm_PrivateKeyInput* d) {
    d->edtPrivateKey->SetText(password);
    TFormDriver::Click(d->btnOk);
  };
}
TAnswer Cancel() {
  return [](Tfrm_PrivateKeyInput* d) { TFormDriver::Click(d->btnCancel); };
}

// The checks block inside modal dialogs, so a test queues its answers first and then calls the
// check. The timer keeps firing in the modal loop and runs Answer, which notes each dialog in
// dialogs and takes the next answer for a password dialog. Afterwards the test compares the noted
// dialogs and the recorded messages with what it expects.
class CertificateDialogs : public HostTest {
 public:
  void SetUp() override {
    // The debugger's log is on, so that the checks below also cover what it writes.
    qputenv("BREVIK_DEBUG", "1");
    HostTest::SetUp();
    TFormDriver::EnsureApplication();
    recorder = GetUIService().As<IUIRecorder>();
    ASSERT_TRUE(recorder);
    // Messages recorded up to here must not count in a test that expects none.
    recorder->ClearShown();
    agent = GetCurrentKjywr();
    agent->SetKJYWRID(7);
    agent->SetKJYWRBM(kCompany);
    agent->SetNSRSBH(kCompany);
    agent->SetDZBSZH(QStringLiteral("310000WS001"));
    agent->SetNSRMC(QStringLiteral("测试单位"));
    // This type makes the certificate check run; AnotherTypeNeedsNoCheck sets a different one and
    // gets by without it.
    GetSubAppInfo()->WriteConfigText(kCompany, QStringLiteral("cryptType"), QStringLiteral("0013"));
    Exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS PZB_NEW (GZXX TEXT, MD5BM TEXT, KJYWRID INTEGER NOT NULL, "
                       "LXID TEXT NOT NULL, GXSJ TEXT, UNIQUE (KJYWRID, LXID))"));
    // The rule row belongs to id 7, the one given to the agent above. Tests about a missing rule
    // delete this row or drop the table.
    Exec(QStringLiteral("INSERT INTO PZB_NEW (GZXX, KJYWRID, LXID) VALUES ('{}', 7, 'shcaGz')"));
    SHCAManager()->ResetCA();
    // Every dialog the check opens is met by the next answer.
    watcher = std::make_unique<TTimer>(nullptr);
    watcher->SetInterval(30);
    watcher->OnTimer = [this](TObject*) { Answer(); };
    watcher->SetEnabled(true);
  }
  void TearDown() override {
    // The timer goes before the messages are processed, so Answer cannot run again while the
    // fixture is being taken down.
    watcher.reset();
    TFormDriver::ProcessMessages();
    // The interfaces are released before the base tears down the services they came from.
    recorder = nullptr;
    agent = nullptr;
    HostTest::TearDown();
    // The environment belongs to the whole process, so the setting would otherwise reach later
    // tests.
    qunsetenv("BREVIK_DEBUG");
  }

  // A failed assertion in here ends only this helper, not the calling test, which goes on with the
  // failure recorded.
  void Exec(const QString& sql) const {
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString();
  }
  QString Inserted(const QString& name = QStringLiteral("ca.p12")) const {
    return QDir(root.Path()).filePath(QStringLiteral("certs/inserted/") + name);
  }
  void Insert(const TPkcs12Spec& spec = {}, const QString& name = QStringLiteral("ca.p12")) const {
    ASSERT_TRUE(WritePkcs12(Inserted(name), spec));
  }
  void SetRemember(const QString& flag) const {
    // The key ends in 7, the agent's id from SetUp.
    GetUserConfig()->WriteValue(QStringLiteral("SysConfig"), QStringLiteral("SHCARember7"), flag);
  }
  QString Remember() const {
    return GetUserConfig()->ReadValue(QStringLiteral("SysConfig"), QStringLiteral("SHCARember7"), QString());
  }
  // A remembered password and the company's recorded certificate.
  void RememberAndBind(const QString& password) const {
    // The flag is set before the password is checked, so that it is in force when the check
    // succeeds. VerifyIdentity then records the certificate, and the reset makes the next check
    // start from what was kept.
    SetRemember(QStringLiteral("1"));
    ASSERT_EQ(SHCAManager()->CheckPassword(password), 0);
    ASSERT_TRUE(SHCAManager()->VerifyIdentity(agent.get(), 0));
    SHCAManager()->ResetCA();
  }

  // Answers the dialog on the screen, noting which it was.
  void Answer() {
    for (int i = 0; i < Screen().FormCount(); ++i) {
      TCustomForm* form = Screen().Forms(i);
      if (!form->Visible() || form == handled) continue;
      if (auto* key = dynamic_cast<Tfrm_PrivateKeyInput*>(form)) {
        // Marked before the answer runs: a timer tick during the answer then passes over this form
        // instead of answering it twice.
        handled = form;
        dialogs << (key->UsesRemembered() ? QStringLiteral("Key(remembered)") : QStringLiteral("Key"));
        if (answers.empty()) {
          // With no answer left the dialog is aborted, so a test that meets an unexpected dialog
          // fails on its list instead of hanging.
          key->SetModalResult(mrAbort);
        } else {
          // Copied and removed before it is called, because removing it would destroy the function
          // a reference pointed to.
          const TAnswer answer = answers.front();
          answers.pop_front();
          answer(key);
        }
        if (key->Visible()) handled = nullptr;  // still open: the next answer takes it
      } else if (auto* err = dynamic_cast<Tfrm_CANumberErr*>(form)) {
        handled = form;
        // The kind is read from the visible panel: the second means 1, the third 2, and neither
        // means 0.
        const int kind = err->pnlDlgClient2->Visible() ? 1 : err->pnlDlgClient3->Visible() ? 2 : 0;
        dialogs << QStringLiteral("CANumberErr(%1)").arg(kind);
        TFormDriver::Click(err->btnSaveSBMS);
      } else if (auto* noDriver = dynamic_cast<Tfrm_NoDriver*>(form)) {
        handled = form;
        dialogs << QStringLiteral("NoDriver");
        TFormDriver::Click(noDriver->btnSaveSBMS);
      }
      return;
    }
    // Reached when no other visible form was found. Forgetting the pointer lets a new dialog be
    // answered even if it has the address of the last one.
    handled = nullptr;
  }

  // A recorded line has the form ShowInfo|title|text. The section from field 2 to the end keeps
  // the text whole, even if it contains a bar itself.
  QStringList Infos() const {
    QStringList texts;
    for (const QString& line : recorder->Shown())
      if (line.startsWith(QLatin1String("ShowInfo|"))) texts << line.section(QLatin1Char('|'), 2);
    return texts;
  }

  IntfPtr<IUIRecorder> recorder;
  IntfPtr<IKjywrInfo> agent;
  std::unique_ptr<TTimer> watcher;
  std::deque<TAnswer> answers;
  QStringList dialogs;
  // Only compared with other pointers and never followed, so it may outlive its form.
  TCustomForm* handled = nullptr;
};

}  // namespace

TEST_F(CertificateDialogs, AnotherTypeNeedsNoCheck) {
  GetSubAppInfo()->WriteConfigText(kCompany, QStringLiteral("cryptType"), QStringLiteral("0006"));
  // The rule table is removed to show that the check passes without reading it; with the checked
  // type, a missing table makes it fail.
  Exec(QStringLiteral("DROP TABLE PZB_NEW"));
  EXPECT_TRUE(DoCaVerify());
  EXPECT_TRUE(dialogs.isEmpty());
  EXPECT_TRUE(recorder->Shown().isEmpty());
}

TEST_F(CertificateDialogs, ARememberedPasswordAndTheCompanysCertificatePassWithoutAnyDialog) {
  Insert();
  RememberAndBind(kGood);
  EXPECT_TRUE(DoCaVerify());
  EXPECT_TRUE(dialogs.isEmpty());
  EXPECT_TRUE(Infos().isEmpty());
}

TEST_F(CertificateDialogs, EachWrongPasswordIsExplainedThenAskedForAgain) {
  Insert();
  RememberAndBind(kGood);
  // The certificate's password changed: the remembered one no longer opens it.
  TPkcs12Spec changed;
  changed.Password = QStringLiteral("Changed#1");
  Insert(changed);
  // The remembered password fails first, then the two typed ones, so three explanations appear
  // before the cancel. That gives three pairs of explanation and question, but only one message,
  // for the cancelling.
  answers = {Type(QStringLiteral("wrong1")), Type(QStringLiteral("wrong2")), Cancel()};
  EXPECT_FALSE(DoCaVerify());
  EXPECT_EQ(dialogs, (QStringList{"CANumberErr(1)", "Key", "CANumberErr(1)", "Key", "CANumberErr(1)", "Key"}));
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("因取消输入密码，申报失败。")});
}

TEST_F(CertificateDialogs, AMissingRuleIsToldAndTheCheckGoesOn) {
  Insert();
  RememberAndBind(kGood);
  // The table stays and only its row goes. This case is told and still passes, unlike a missing
  // table, which fails the check.
  Exec(QStringLiteral("DELETE FROM PZB_NEW"));
  EXPECT_TRUE(DoCaVerify());
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("请在申报设置信息获取中获取最新规则文件。")});
  // The shipped public certificate stands for the rule.
  recorder->ClearShown();
  // The content is just the text cer: that the file exists is enough to silence the message here.
  WriteFile(GetSubAppInfo()->GetModulePath() + QStringLiteral("AppComs/Difference/31/SHPub.cer"), "cer");
  EXPECT_TRUE(DoCaVerify());
  QFile::remove(GetSubAppInfo()->GetModulePath() + QStringLiteral("AppComs/Difference/31/SHPub.cer"));
  EXPECT_TRUE(Infos().isEmpty());
}

TEST_F(CertificateDialogs, TheTypedPasswordPassesTheIdentityCheckAndIsNeverStoredInTheClear) {
  Insert();
  const QString password = QStringLiteral("Ca#2024pass");
  // OK on the empty edit keeps the dialog open; then the password, not remembered.
  answers = {[](Tfrm_PrivateKeyInput* d) { TFormDriver::Click(d->btnOk); },
             [&](Tfrm_PrivateKeyInput* d) {
               EXPECT_TRUE(d->Visible());
               // Clearing the box is what makes the stored flag 0, as checked below.
               d->ckPSD->SetChecked(false);
               Type(password)(d);
             }};
  EXPECT_TRUE(DoCaVerify());
  EXPECT_EQ(dialogs, (QStringList{"Key", "Key"}));
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("请输入CA密码。")});
  EXPECT_EQ(Remember(), QStringLiteral("0"));
  EXPECT_TRUE(SHCAManager()->HasCompanyCertCode()) << "the company's certificate is recorded";

  // Remembered this time: the next check asks nothing.
  dialogs.clear();
  // Same order as in RememberAndBind: first the flag, then a successful check, after which no
  // dialog is needed.
  SetRemember(QStringLiteral("1"));
  SHCAManager()->CheckPassword(password);
  EXPECT_TRUE(DoCaVerify());
  EXPECT_TRUE(dialogs.isEmpty());
  // Without this the search below could pass simply because no log had been written.
  EXPECT_TRUE(QFile::exists(QDir(root.Path()).filePath(QStringLiteral("logs/debug.log")))) << "the traces were written";
  // Searches each file under the root for the password in both encodings, as 11 bytes of UTF-8 and
  // as 22 bytes of UTF-16, so neither text files nor wide strings can hide it.
  for (QDirIterator it(root.Path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QByteArray bytes = ReadFile(it.next());
    EXPECT_FALSE(bytes.contains(password.toUtf8())) << it.filePath().toStdString();
    EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2)))
        << it.filePath().toStdString();
  }
}

TEST_F(CertificateDialogs, TheCertificatesConditionChoosesTheExplanation) {
  // Each case prepares the inserted certificates, types one password and lists the dialogs and
  // messages expected. No password is remembered, so every case begins with Key.
  const struct {
    const char* name;
    std::function<void(CertificateDialogs&)> arrange;
    QStringList dialogs;
    QStringList infos;
    // The default is wrong on purpose: the certificate's condition must decide the explanation,
    // and kind 1 for a wrong password must not appear.
    QString password = QStringLiteral("wrong");
  } cases[] = {
      {"no certificate", [](CertificateDialogs&) {}, {"Key", "CANumberErr(0)"}, {}},
      {"two certificates",
       [](CertificateDialogs& t) {
         t.Insert();
         t.Insert({}, QStringLiteral("second.p12"));
       },
       {"Key", "CANumberErr(0)"},
       {}},
      {"no PKCS#12",
       [](CertificateDialogs& t) { WriteFile(t.Inserted(), "not a certificate"); },
       {"Key", "NoDriver"},
       {}},
      {"expired",
       [](CertificateDialogs& t) {
         TPkcs12Spec spec;
         // Valid from 30 days ago until yesterday. This case types the right password, so the
         // expiry is what fails.
         spec.NotBeforeDays = -30;
         spec.NotAfterDays = -1;
         t.Insert(spec);
       },
       {"Key", "CANumberErr(2)"},
       {},
       kGood},
      {"the sixth wrong password",
       [](CertificateDialogs& t) {
         t.Insert();
         // Five failed tries are already on record, so the one wrong password typed here is the
         // sixth. It locks the certificate, which is told by a message without an explanation
         // panel.
         WriteFile(t.Inserted(QStringLiteral("ca.p12.tries")), "5");
       },
       {"Key"},
       {QStringLiteral("密码输入错误次数超限，当前CA已锁定，请至上海CA中心办理解锁业务。")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the certificates and try counts of the previous case; otherwise the second
    // certificate would still be there for the cases after it.
    QDir(QDir(root.Path()).filePath(QStringLiteral("certs"))).removeRecursively();
    dialogs.clear();
    recorder->ClearShown();
    c.arrange(*this);
    answers = {Type(c.password)};
    EXPECT_FALSE(DoCaVerify());
    EXPECT_EQ(dialogs, c.dialogs);
    EXPECT_EQ(Infos(), c.infos);
  }
}

TEST_F(CertificateDialogs, OnlyTheCompanysOwnCertificatePasses) {
  // Bound to another certificate: the inserted one is refused.
  Insert();
  // The password is right, so the refusal comes from the recorded certificate code, which the
  // inserted one does not match.
  Exec(QStringLiteral("INSERT INTO SHCAXXB (KJYWRID, ZSBM) VALUES (7, 'FFFF')"));
  answers = {Type(kGood)};
  EXPECT_FALSE(DoCaVerify());
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("请插入当前企业对应的CA。")});

  // Without a binding, another company's certificate fails the identity check.
  Exec(QStringLiteral("DELETE FROM SHCAXXB"));
  TPkcs12Spec other;
  // Differs from kCompany only in the last digit, 9 instead of 1.
  other.SubjectSerial = QStringLiteral("91310000MA1FL00009");
  Insert(other);
  recorder->ClearShown();
  answers = {Type(kGood)};
  EXPECT_FALSE(DoCaVerify());
  ASSERT_FALSE(recorder->Shown().isEmpty());
  // The whole line is compared here, because the title matters too and Infos() leaves it out.
  EXPECT_EQ(recorder->Shown().last(), QStringLiteral("ShowInfo|验证失败|当前CA证书不属于扣缴义务人[测试单位]。"));
  EXPECT_EQ(Infos().size(), 1);
  // A failed identity check must not bind the foreign certificate to the company.
  EXPECT_FALSE(SHCAManager()->HasCompanyCertCode());
}

TEST_F(CertificateDialogs, TheProviderNeverShowsTheRememberedPassword) {
  Insert();
  RememberAndBind(kGood);
  auto* dialog = CreateForm<Tfrm_PrivateKeyInput>(nullptr);
  // The manager now asks for passwords through this dialog, which RegisterCompany uses further
  // down.
  SHCAManager()->SetKeyInputView(dialog->Provider().get());
  QString password;
  answers = {[&](Tfrm_PrivateKeyInput* d) {
    EXPECT_TRUE(d->UsesRemembered());
    EXPECT_TRUE(d->edtPrivateKey->GetText().isEmpty());
    EXPECT_TRUE(d->lblRemembered->Visible());
    EXPECT_EQ(d->edtKJYWRBM->GetText(), QStringLiteral("310000WS001"));
    TFormDriver::SavePng(d, QStringLiteral("ca-private-key.png"));
    // Showing the password reveals only what was typed here: nothing.
    d->ckShowPsd->SetChecked(true);
    // The handler is called directly, so the test does not depend on whether setting the box in
    // code fires it.
    d->ckShowPsdClick(nullptr);
    EXPECT_TRUE(d->edtPrivateKey->GetText().isEmpty());
    TFormDriver::Click(d->btnOk);
  }};
  EXPECT_EQ(dialog->ShowViewer(agent.get(), password), 0);
  EXPECT_EQ(password, kGood) << "OK on the empty edit takes the remembered password";
  // Without an agent the viewer gives -1.
  EXPECT_EQ(dialog->ShowViewer(nullptr, password), -1);
  // Registering a company asks through the provider, then checks the certificate.
  Exec(QStringLiteral("DELETE FROM SHCAXXB"));
  answers = {Type(kGood)};
  EXPECT_EQ(SHCAManager()->RegisterCompany(agent.get(), nullptr), 0);
  EXPECT_TRUE(SHCAManager()->HasCompanyCertCode());
  // Cancelling the password makes the same registration give -1, where the right password gave 0.
  answers = {Cancel()};
  EXPECT_EQ(SHCAManager()->RegisterCompany(agent.get(), nullptr), -1);
  // The provider is withdrawn before the dialog is freed, so the manager keeps no view that
  // belongs to a deleted form.
  SHCAManager()->SetKeyInputView(nullptr);
  FreeObject(dialog);
}

TEST_F(CertificateDialogs, PicturesAndLinks) {
  // These dialogs are shown without a modal loop and examined here; the timer would click them
  // away.
  watcher->SetEnabled(false);
  QStringList opened;
  // The opener records the address instead of starting a browser. It refers to the local list, so
  // it must be replaced before the test ends.
  SetURLOpener([&](const QString& url) {
    opened << url;
    return true;
  });
  for (int kind = 0; kind < 3; ++kind) {
    auto* d = CreateForm<Tfrm_CANumberErr>(nullptr);
    d->ShowKind(kind);
    TFormDriver::Show(d);
    EXPECT_EQ(d->ClientWidth(), 612);
    EXPECT_EQ(d->ClientHeight(), 301);
    TFormDriver::SavePng(d, QStringLiteral("ca-number-err-%1.png").arg(kind));
    // Kind 1 has no link; the other two panels each have their own label.
    if (kind != 1) TFormDriver::Click(kind == 0 ? d->Label6 : d->Label14);
    FreeObject(d);
  }
  EXPECT_TRUE(opened.isEmpty()) << "no address is configured";
  // The deployment's addresses; only web addresses are opened.
  WriteFile(QDir(root.Path()).filePath(QStringLiteral("config/SysConfig.ini")),
            "[SHCA]\nToolDownloadURL=https://ca.example.invalid/tool\nDriverDownloadURL=file:///etc/passwd\n");
  auto* err = CreateForm<Tfrm_CANumberErr>(nullptr);
  err->ShowKind(2);
  TFormDriver::Show(err);
  TFormDriver::Click(err->Label14);
  FreeObject(err);
  auto* d = CreateForm<Tfrm_NoDriver>(nullptr);
  TFormDriver::Show(d);
  EXPECT_EQ(d->ClientWidth(), 493);
  EXPECT_EQ(d->ClientHeight(), 216);
  TFormDriver::SavePng(d, QStringLiteral("ca-no-driver.png"));
  TFormDriver::Click(d->lblLink);
  FreeObject(d);
  // Two links were clicked but one address arrives: the driver entry uses the file scheme and is
  // refused.
  EXPECT_EQ(opened, QStringList{QStringLiteral("https://ca.example.invalid/tool")});
  SetURLOpener({});
}

TEST_F(CertificateDialogs, WithoutPZBNewTheOlderRuleTableIsRead) {
  Insert();
  RememberAndBind(kGood);
  Exec(QStringLiteral("DROP TABLE PZB_NEW"));
  // No rule table at all: the query cannot be opened; told, and no check.
  EXPECT_FALSE(DoCaVerify());
  // The message is the same as for an empty PZB_NEW, but here the result is false.
  EXPECT_EQ(Infos(), QStringList{QStringLiteral("请在申报设置信息获取中获取最新规则文件。")});
  recorder->ClearShown();
  Exec(QStringLiteral("CREATE TABLE PZB (KJYWRID INTEGER, LXID TEXT, GZXX TEXT, MD5BM TEXT, GXSJ TEXT)"));
  // One row for the agent's id in the older table is enough for the check to pass without a
  // message.
  Exec(QStringLiteral("INSERT INTO PZB VALUES (7, '1030', '{}', '', '2024-01-01 00:00:00')"));
  EXPECT_TRUE(DoCaVerify());
  EXPECT_TRUE(Infos().isEmpty());
}

TEST_F(CertificateDialogs, TheAskedPasswordIsTakenAsTypedUnderTheGivenTitle) {
  answers = {[](Tfrm_PrivateKeyInput* d) {
    EXPECT_EQ(d->lblSysTitle->Caption(), QStringLiteral("请输入证书密码"));
    EXPECT_EQ(d->edtKJYWRBM->GetText(), QStringLiteral("310000WS001"));
    // Without the remember box, "显示密码" takes its place.
    EXPECT_FALSE(d->ckPSD->Visible());
    // Checks that the box has moved to the left edge of the hidden one, leaving no gap.
    EXPECT_EQ(d->ckShowPsd->Left(), d->ckPSD->Left());
    // The spaces at both ends would disappear if the password were trimmed on its way out.
    Type(QStringLiteral(" a b "))(d);
  }};
  QString password;
  EXPECT_TRUE(InputPrivateKey(password, QStringLiteral("310000WS001"), false, QStringLiteral("请输入证书密码"), false));
  EXPECT_EQ(password, QStringLiteral(" a b ")) << "no trimming";
  // Cancelling gives false, here with an empty number and title.
  answers = {Cancel()};
  EXPECT_FALSE(InputPrivateKey(password, QString(), true, QString(), false));
}
