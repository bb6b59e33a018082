// The regional certificate check over the PKCS#12 stand-in: each result
// code for the condition it stands for, the lock after the wrong passwords
// in a row, the remembered password and the company's recorded certificate.

#include "Pkcs12Fixture.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Host/Services/tests/HostTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

// The codes are above the largest int32_t as written: 0x82040053 is 2181300307 unsigned and
// -2113666989 as the manager returns it.
constexpr int32_t Code(uint32_t value) { return static_cast<int32_t>(value); }

// Set as both the agent's code and its taxpayer number; the identity test changes the former
// alone.
const QString kCompany = QStringLiteral("91310000MA1FL00001");

// Gives each test a logged-in agent with the id 7 and no certificate inserted. The helpers work on
// files below the data root and on the user's settings, so the tests reach the store through the
// manager, as its callers do.
class CertificateStore : public HostTest {
 public:
  void SetUp() override {
    HostTest::SetUp();
    manager = SHCAManager();
    ASSERT_TRUE(manager);
    agent = GlobalVars()->GetCurrentKjywr();
    agent->SetKJYWRID(7);
    agent->SetKJYWRBM(kCompany);
    agent->SetNSRSBH(kCompany);
    manager->ResetCA();
  }
  void TearDown() override {
    manager = nullptr;
    agent = nullptr;
    HostTest::TearDown();
  }
  QString Inserted(const QString& name) const {
    return QDir(root.Path()).filePath(QStringLiteral("certs/inserted/") + name);
  }
  // Writing under the same name replaces the certificate, while another name adds a second one. A
  // failed assertion here leaves only this helper, not the test that called it.
  void Insert(const TPkcs12Spec& spec = {}, const QString& name = QStringLiteral("ca.p12")) const {
    ASSERT_TRUE(WritePkcs12(Inserted(name), spec));
  }
  // The flag's name ends in the agent's id, so this one holds for agent 7 only.
  void SetRemember(const char* flag) const {
    GlobalVars()->GetUserConfig()->WriteValue(QStringLiteral("SysConfig"), QStringLiteral("SHCARember7"),
                                              QString::fromLatin1(flag));
  }
  QString Stored() const {
    QString password;
    manager->GetStoredPassword(password);
    return password;
  }

  IntfPtr<ISHCAManager> manager;
  IntfPtr<IKjywrInfo> agent;
};

}  // namespace

// The cases follow the order of the checks in OpenAndUse. Each arranges a folder that passes the
// earlier checks and fails the one it is about.
TEST_F(CertificateStore, EachCodeStandsForItsCondition) {
  const TPkcs12Spec good;
  const struct {
    const char* name;
    std::function<void(const CertificateStore&)> arrange;
    QString password;
    int32_t code;
  } cases[] = {
      {"no certificate", [](const CertificateStore&) {}, good.Password, Code(0x82040053)},
      {"two certificates",
       [](const CertificateStore& t) {
         t.Insert();
         // Both files are good and the password is right, so the number of files alone is refused.
         t.Insert({}, QStringLiteral("second.p12"));
       },
       good.Password, Code(0x82040000)},
      {"no PKCS#12",
       [](const CertificateStore& t) { WriteFile(t.Inserted(QStringLiteral("ca.p12")), "not a certificate"); },
       good.Password, 9999999},
      {"empty password", [](const CertificateStore& t) { t.Insert(); }, QString(), Code(0x82040003)},
      {"wrong password", [](const CertificateStore& t) { t.Insert(); }, QStringLiteral("wrong"), Code(0x82040035)},
      {"key that does not decrypt",
       [](const CertificateStore& t) {
         TPkcs12Spec spec;
         // The MAC is made with "other" while the contents keep the usual password. Given "other",
         // the MAC check passes and the key then does not decrypt, which is what separates this
         // code from a wrong password.
         spec.MacPassword = QStringLiteral("other");
         t.Insert(spec);
       },
       QStringLiteral("other"), Code(0x82040037)},
      {"expired",
       [](const CertificateStore& t) {
         TPkcs12Spec spec;
         spec.NotBeforeDays = -30;
         // The validity ended yesterday. The password is right, so this code is reached only after
         // the key has been opened.
         spec.NotAfterDays = -1;
         t.Insert(spec);
       },
       good.Password, Code(0x82040010)},
      {"not yet valid",
       [](const CertificateStore& t) {
         TPkcs12Spec spec;
         // Starts in two days; both sides of the validity share one code.
         spec.NotBeforeDays = 2;
         t.Insert(spec);
       },
       good.Password, Code(0x82040010)},
      {"good", [](const CertificateStore& t) { t.Insert(); }, good.Password, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the certificates and the count of the case before; a leftover file would turn the
    // next case into "two certificates".
    QDir(QDir(root.Path()).filePath(QStringLiteral("certs"))).removeRecursively();
    c.arrange(*this);
    const int32_t result = manager->CheckPassword(c.password);
    EXPECT_EQ(manager->GetLastErrorCode(), c.code);
    // The return value tells only success from failure; the precise code comes from
    // GetLastErrorCode.
    EXPECT_EQ(result == 0, c.code == 0);
    QString code;
    manager->GetCertCode(code);
    if (c.code == 0) {
      EXPECT_EQ(code, SerialCode(good.Serial));
      EXPECT_EQ(manager->GetLastError()->GetCount(), 0);
    } else {
      EXPECT_TRUE(code.isEmpty());
      EXPECT_FALSE(manager->GetLastError()->GetText().isEmpty()) << "the manager's own text";
      // The message must not show the password. Each text contains the empty string, so for the
      // empty password a character is looked for that no message holds.
      EXPECT_FALSE(
          manager->GetLastError()->GetText().contains(c.password.isEmpty() ? QStringLiteral("\x01") : c.password));
    }
  }
}

// The limit in force is six. The count lives in a file beside the certificate, so the test can
// watch it, and can lift the lock by removing it.
TEST_F(CertificateStore, SixWrongPasswordsInARowLockTheCertificateUntilTheCountGoes) {
  Insert();
  const QString good = TPkcs12Spec().Password;
  // A success in between resets the count.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(manager->CheckPassword(QStringLiteral("wrong")), -1);
  // The count stands at 5 here, one below the limit, so the right password still opens the
  // certificate and takes the count file away.
  EXPECT_EQ(manager->CheckPassword(good), 0);
  for (int i = 1; i <= 5; ++i) {
    manager->CheckPassword(QStringLiteral("wrong"));
    // Attempts 1 to 5 leave the count below 6. Had the first five still counted, the first of
    // these would already lock.
    EXPECT_EQ(manager->GetLastErrorCode(), Code(0x82040035)) << i;
  }
  const QString count = Inserted(QStringLiteral("ca.p12.tries"));
  EXPECT_EQ(QFile::permissions(count) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  manager->CheckPassword(QStringLiteral("wrong"));
  // 5 + 1 reaches the limit, so the attempt that locks the certificate already answers the locked
  // code.
  EXPECT_EQ(manager->GetLastErrorCode(), Code(0x82040054)) << "the sixth";
  EXPECT_EQ(manager->CheckPassword(good), -1);
  // The lock is checked before the password is tried.
  EXPECT_EQ(manager->GetLastErrorCode(), Code(0x82040054)) << "also the right password afterwards";
  ASSERT_TRUE(QFile::remove(count));
  EXPECT_EQ(manager->CheckPassword(good), 0);
}

TEST_F(CertificateStore, ARememberedPasswordIsKeptEncipheredAndDroppedWhenItFails) {
  Insert();
  const QString good = TPkcs12Spec().Password;
  // Set before the check, since a successful check is what stores the password.
  SetRemember("1");
  ASSERT_EQ(manager->CheckPassword(good), 0);
  EXPECT_TRUE(manager->GetRemember());
  EXPECT_EQ(Stored(), good);
  // The file is named after the agent's id.
  const QString file = QDir(root.Path()).filePath(QStringLiteral("certs/remembered/7"));
  ASSERT_TRUE(QFile::exists(file));
  for (const QString& path : {file, QDir(root.Path()).filePath(QStringLiteral("config/SHCA.key"))})
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup),
              QFileDevice::Permissions())
        << path.toStdString();
  // No file under the data root holds the password in the clear.
  for (QDirIterator it(root.Path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QByteArray bytes = ReadFile(it.next());
    // The UTF-8 bytes here, and below the UTF-16 bytes as QString holds them in memory, so that
    // neither form can slip through.
    EXPECT_FALSE(bytes.contains(good.toUtf8())) << it.filePath().toStdString();
    EXPECT_FALSE(bytes.contains(QByteArray(reinterpret_cast<const char*>(good.utf16()), good.size() * 2)));
  }
  // Another agent's file does not open for this agent.
  QFile::copy(file, QDir(root.Path()).filePath(QStringLiteral("certs/remembered/8")));
  agent->SetKJYWRID(8);
  // Agent 8 gets its own flag, so that the empty answer below comes from the file and not from
  // remembering being off.
  GlobalVars()->GetUserConfig()->WriteValue(QStringLiteral("SysConfig"), QStringLiteral("SHCARember8"),
                                            QStringLiteral("1"));
  // The file was sealed with "SHCA:7" bound in and is opened with "SHCA:8", so the tag does not
  // match.
  EXPECT_TRUE(Stored().isEmpty());
  agent->SetKJYWRID(7);

  // The flag "0" drops it at the next check.
  SetRemember("0");
  // With the flag "0" nothing is handed out, even before the check below removes the file.
  EXPECT_TRUE(Stored().isEmpty());
  ASSERT_EQ(manager->CheckPassword(good), 0);
  EXPECT_FALSE(QFile::exists(file));

  // A remembered password that fails a check is dropped.
  SetRemember("1");
  ASSERT_EQ(manager->CheckPassword(good), 0);
  TPkcs12Spec changed;
  // The same file name with another password: the remembered one is now wrong for the inserted
  // certificate.
  changed.Password = QStringLiteral("changed");
  Insert(changed);
  // Stored() still gives the old password, as only the failing check finds out that it no longer
  // fits.
  EXPECT_EQ(manager->CheckPassword(Stored()), -1);
  EXPECT_FALSE(QFile::exists(file));
}

// Opening the certificate and recording it for the company are separate steps: CheckPassword reads
// it, and only a VerifyIdentity that succeeds records its code.
TEST_F(CertificateStore, TheCompanysOwnCertificatePassesTheIdentityCheckAndIsRecorded) {
  Insert();
  EXPECT_FALSE(manager->HasCompanyCertCode());
  ASSERT_EQ(manager->CheckPassword(TPkcs12Spec().Password), 0);

  // Another company's code: refused, nothing recorded.
  agent->SetKJYWRBM(QStringLiteral("91310000MA1FL00002"));
  // This call and the accepted one below differ only in the agent's KJYWRBM, so that is the field
  // the certificate must match.
  EXPECT_FALSE(manager->VerifyIdentity(agent.get(), 0));
  EXPECT_FALSE(manager->GetLastError()->GetText().isEmpty());
  EXPECT_FALSE(manager->HasCompanyCertCode());

  agent->SetKJYWRBM(kCompany);
  EXPECT_TRUE(manager->VerifyIdentity(agent.get(), 0));
  EXPECT_TRUE(manager->HasCompanyCertCode());
  QString code;
  manager->GetCompanyCertCode(code);
  // What is recorded is the certificate's serial number in hexadecimal, not the company's code.
  EXPECT_EQ(code, SerialCode(TPkcs12Spec().Serial));
}

// Follows one file through EncryptFile: refused outside the work mode, refused without a
// certificate, signed with the right password and refused with a wrong one. The order matters, as
// the certificate goes in only after the second refusal.
TEST_F(CertificateStore, APaymentsProofIsSignedByTheInsertedCertificateWithItsContentInside) {
  const IntfPtr<ICAManager> certificates = GlobalVars()->GetCAManager();
  const QString source = root.Path() + QStringLiteral("/proof.xml");
  const QString target = root.Path() + QStringLiteral("/proof.dat");
  QFile plain(source);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write("{\"yblsh\":\"1\"}");
  plain.close();
  QString message;
  // Outside a payment's work mode nothing is signed.
  certificates->SetWorkMode(0);
  EXPECT_FALSE(certificates->EncryptFile(source, target, message));
  EXPECT_EQ(message, QStringLiteral("文件加密服务不可用。"));
  certificates->SetWorkMode(1);
  // Answers the password prompt in place of a user.
  const IntfPtr<TFixedKeyInput> input(new TFixedKeyInput(TPkcs12Spec().Password));
  manager->SetKeyInputView(input.get());
  // No certificate: the store's message.
  EXPECT_FALSE(certificates->EncryptFile(source, target, message));
  EXPECT_EQ(message, QStringLiteral("未检测到CA证书，请确认CA证书已与电脑连接。"));

  Insert();
  ASSERT_TRUE(certificates->EncryptFile(source, target, message)) << message.toStdString();
  QFile signature(target);
  ASSERT_TRUE(signature.open(QIODevice::ReadOnly));
  QByteArray signer;
  // The content is read back out of the signature alone, without the source file, which shows that
  // it travels inside.
  EXPECT_EQ(VerifiedSignedContent(signature.readAll(), signer), QByteArray("{\"yblsh\":\"1\"}"));
  // The signature must carry the inserted certificate itself, not merely some valid signer.
  EXPECT_EQ(signer, Pkcs12Certificate(Inserted(QStringLiteral("ca.p12")), TPkcs12Spec().Password));

  // A wrong password from the user: the store's message, no file written.
  QFile::remove(target);
  const IntfPtr<TFixedKeyInput> wrong(new TFixedKeyInput(QStringLiteral("wrong")));
  manager->SetKeyInputView(wrong.get());
  EXPECT_FALSE(certificates->EncryptFile(source, target, message));
  EXPECT_EQ(message, QStringLiteral("CA证书密码不正确。"));
  EXPECT_FALSE(QFile::exists(target));
  // Both input views belong to this test, so the manager is left without one before they go.
  manager->SetKeyInputView(nullptr);
  certificates->SetWorkMode(0);
}
