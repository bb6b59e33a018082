/*
 * Checks login parameters on their own, then the identity manager against a local tax office. An
 * identification verifies the parameters, sends them as request J069 and keeps the person and the
 * authorised companies, which the later company check goes by. The login switch takes another
 * path: it is read from the rule sets in PZB_NEW and then kept by the manager, so a test that
 * changes the switch needs a new manager to see it.
 */
#include <vector>

#include "Business/Senior/Dunmere/IdentityParams.h"
#include "Business/Senior/Dunmere/f_IdentityVerificationImpl.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "DunmereTestSupport.h"
#include "TaxOffice/TaxOfficeServer.h"

namespace {

// Persons of the office's shipped register.
const QString kFirstAccount = QStringLiteral("wangbs");
const QString kFirstPassword = QStringLiteral("Wang@2026");
const QString kFirstPerson = QStringLiteral("10011010800000101");
const QString kSecondAccount = QStringLiteral("13800000002");  // by mobile
const QString kSecondPassword = QStringLiteral("Li#2026kj");
const QString kCompanyA = QStringLiteral("10111010800000001");
const QString kCompanyB = QStringLiteral("10111010800000002");

// A null list gives an empty vector. The order is kept, so comparisons check the sequence as well
// as the content.
std::vector<QString> Texts(IStringList* list) {
  std::vector<QString> texts;
  for (int i = 0; list && i < list->GetCount(); ++i) texts.push_back(list->GetString(i));
  return texts;
}

// Takes the newest entry, since earlier failures may still be in the list. There must be at least
// one: an empty list would be asked for index -1.
QString LastText(IErrorInfo* errors) { return errors->GetErrorText(errors->GetCount() - 1); }

}  // namespace

// The limits are 60 bytes for the account and 15 for the password, each tested on both sides. In
// GBK 30 Chinese characters make 60 bytes and pass, and 31 make 62 and fail; for the password 8
// characters make 16 bytes, one too many.
TEST(StaticIdentity, ChecksTheAccountAndPasswordBeforeAnythingIsSent) {
  struct TCase {
    const char* what;
    QString account;
    QString password;
    int32_t result;
    QString message;
  };
  // clang-format off
  const TCase cases[] = {
      {"no account",                   {},                        QStringLiteral("x"),            -1, QStringLiteral("请输入登录账号。")},
      {"no password",                  QStringLiteral("a"),       {},                             -1, QStringLiteral("请输入密码。")},
      {"61 characters of account",     QString(61, u'a'),         QStringLiteral("x"),            -1, QStringLiteral("登录账号过长。")},
      {"60 characters of account",     QString(60, u'a'),         QStringLiteral("x"),             0, {}},
      // The lengths are those of the GBK form: two bytes a Chinese character.
      {"31 Chinese characters",        QString(31, u'王'),        QStringLiteral("x"),            -1, QStringLiteral("登录账号过长。")},
      {"30 Chinese characters",        QString(30, u'王'),        QStringLiteral("x"),             0, {}},
      {"16 characters of password",    QStringLiteral("a"),       QString(16, u'p'),              -1, QStringLiteral("密码过长。")},
      {"15 characters of password",    QStringLiteral("a"),       QString(15, u'p'),               0, {}},
      {"8 Chinese characters of password", QStringLiteral("a"),   QString(8, u'密'),              -1, QStringLiteral("密码过长。")},
  };
  // clang-format on
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.what);
    TStaticIdentity params;
    params.SetAccount(row.account);
    params.SetPassword(row.password);
    QString message;
    EXPECT_EQ(params.Verify(message), row.result);
    // Also checks that the message stays empty when the parameters pass.
    EXPECT_EQ(message, row.message);
  }
  QString message;
  // This kind of parameter passes with nothing set, as it has no account or password to check.
  EXPECT_EQ(TParamRCode().Verify(message), 0);
}

class IdentityManager : public DunmereOfficeTest {
 protected:
  void SetUp() override {
    DunmereOfficeTest::SetUp();
    manager = IntfPtr<TIdentityManager>(new TIdentityManager());
  }
  void TearDown() override {
    manager = nullptr;
    DunmereOfficeTest::TearDown();
  }

  // The parameters are made anew for each attempt and kept in the fixture, so a test can look at
  // what the call left in them, such as the cleared password.
  int32_t Identify(const QString& account, const QString& password) {
    params = manager->NewStaticIdentity();
    params->SetAccount(account);
    params->SetPassword(password);
    return manager->StaticIdentify(params.get(), nullptr);
  }
  // Only the registration number is filled in, because that is what the authorisation check
  // compares.
  IntfPtr<IKjywrInfo> Company(const QString& djxh) {
    IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
    company->SetDJXH(djxh);
    return company;
  }
  QString LastError() { return LastText(manager->GetLastError().get()); }
  // Writes a cut-down xtcsGz set that holds just the smdlkg entry, in the gzLb, dm and nr form of
  // the downloaded sets. Different company ids allow several rows with opposite values.
  void StoreLoginSwitch(int32_t companyId, const QString& value) {
    Exec(QStringLiteral("INSERT INTO PZB_NEW(GZXX, MD5BM, KJYWRID, LXID, GXSJ) VALUES("
                        "'{\"gzLb\":[{\"dm\":\"smdlkg\",\"nr\":\"%1\"}]}', '', %2, 'xtcsGz', '')")
             .arg(value)
             .arg(companyId));
  }

  IntfPtr<TIdentityManager> manager;
  IntfPtr<IIdentityParam> params;
};

TEST_F(IdentityManager, ALoginAccountVerifiesThePersonWithTheCompaniesListedOnce) {
  // Before any success nobody is known, whatever a failed answer carried.
  EXPECT_EQ(Identify(kFirstAccount, QStringLiteral("wrong")), -1);
  EXPECT_EQ(LastError(), QStringLiteral("登录账号或密码错误。"));
  EXPECT_FALSE(manager->GetIdentified());
  EXPECT_EQ(manager->GetZRRDAH(), QString());
  // Before the first success there is no list at all, so callers must be ready for null and not
  // just for an empty list.
  EXPECT_FALSE(manager->GetAuthCompanies());

  ASSERT_EQ(Identify(kFirstAccount, kFirstPassword), 0) << LastError();
  EXPECT_TRUE(manager->GetIdentified());
  EXPECT_EQ(manager->GetNetIdentityFlag(), nifStaticCode);
  EXPECT_EQ(manager->GetZRRDAH(), kFirstPerson);
  EXPECT_EQ(manager->GetXM(), QStringLiteral("王办税"));
  // The register lists company A twice.
  EXPECT_EQ(Texts(manager->GetAuthCompanies().get()), (std::vector<QString>{kCompanyA, kCompanyB}));

  // The password went once and is kept neither by the parameters nor by the office.
  EXPECT_EQ(params->GetPassword(), QString());
  const std::vector<TTaxRequest> seen = office->Office().JsonRequests();
  // Two requests: the refused attempt with the wrong password, then the successful one that is
  // examined below.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].businessCode, QStringLiteral("J069"));
  EXPECT_EQ(seen[1].requestText, QStringLiteral(R"({"dlbz":"wangbs","mm":"******"})"));
}

TEST_F(IdentityManager, ASecondVerificationLeavesOnlyThatPersonsCompanies) {
  ASSERT_EQ(Identify(kFirstAccount, kFirstPassword), 0) << LastError();
  ASSERT_EQ(Identify(kSecondAccount, kSecondPassword), 0) << LastError();
  EXPECT_EQ(manager->GetZRRDAH(), QStringLiteral("10011010800000102"));
  EXPECT_EQ(manager->GetXM(), QStringLiteral("李会计"));
  // The first person's list held companies A and B. Only B remains, so the new list replaces the
  // old one and is not merged with it.
  EXPECT_EQ(Texts(manager->GetAuthCompanies().get()), (std::vector<QString>{kCompanyB}));

  // A failed verification forgets the person before it.
  EXPECT_EQ(Identify(kFirstAccount, QStringLiteral("wrong")), -1);
  // Forgetting on failure matters because the earlier person's authorisations would otherwise
  // still count after someone else failed to log in.
  EXPECT_FALSE(manager->GetIdentified());
  EXPECT_EQ(manager->GetXM(), QString());
}

TEST_F(IdentityManager, ParametersThatCannotBeSentAreRefusedBeforeAnyRequest) {
  EXPECT_EQ(Identify(QString(61, u'a'), kFirstPassword), -1);
  EXPECT_EQ(LastError(), QStringLiteral("登录账号过长。"));
  // Missing parameters and parameters of the wrong kind have messages of their own, and neither
  // gets as far as the office.
  EXPECT_EQ(manager->StaticIdentify(nullptr, nullptr), -1);
  EXPECT_EQ(LastError(), QStringLiteral("系统异常，请联系服务提供商。"));
  EXPECT_EQ(manager->StaticIdentify(manager->NewRCodeParam().get(), nullptr), -1);
  EXPECT_EQ(LastError(), QStringLiteral("系统异常，验证参数不合规则。"));
  EXPECT_TRUE(office->Office().JsonRequests().empty());
}

TEST_F(IdentityManager, ACompanyNeedsTheVerifiedPersonsAuthorisationUntilALocalLogin) {
  const IntfPtr<IKjywrInfo> a = Company(kCompanyA);
  const IntfPtr<IKjywrInfo> other = Company(QStringLiteral("10111010800000009"));
  // A null company is refused even before anyone has been verified.
  EXPECT_EQ(manager->CompanyAuthVerify(nullptr), -1);
  ASSERT_EQ(Identify(kSecondAccount, kSecondPassword), 0) << LastError();
  const IntfPtr<IKjywrInfo> b = Company(kCompanyB);
  EXPECT_EQ(manager->CompanyAuthVerify(b.get()), 0);
  EXPECT_EQ(manager->CompanyAuthVerify(a.get()), -1);
  EXPECT_EQ(LastError(), QStringLiteral("当前登录人员未获得该扣缴单位的授权，无法办理其涉税业务。"));
  EXPECT_EQ(manager->CompanyAuthVerify(other.get()), -1);

  // A local login verifies nobody: any company may be worked for, and the
  // person verified before is forgotten.
  manager->SetNetIdentityFlag(nifNone);
  // Company A was refused a few lines above for the same manager; setting the flag to nifNone is
  // all that changed.
  EXPECT_EQ(manager->CompanyAuthVerify(a.get()), 0);
  EXPECT_FALSE(manager->GetIdentified());
  EXPECT_EQ(manager->GetZRRDAH(), QString());
  EXPECT_EQ(manager->GetXM(), QString());
}

TEST_F(IdentityManager, TheLoginSwitchIsReadOnceFromTheRuleSets) {
  // Rows with "N" and then "Y": switched on.
  StoreLoginSwitch(1, QStringLiteral("N"));
  StoreLoginSwitch(2, QStringLiteral("Y"));
  // One row with "Y" is enough, whatever the other companies have. The rows were added after the
  // manager was made in SetUp, so the switch is read when first asked for and not on construction.
  EXPECT_EQ(manager->GetLoginState(), lsQRCodeOn);
  Exec(QStringLiteral("DELETE FROM PZB_NEW"));
  // The table is empty now, but the manager still gives the value it read before.
  EXPECT_EQ(manager->GetLoginState(), lsQRCodeOn);

  StoreLoginSwitch(1, QStringLiteral("N"));
  // Each new manager reads the table again: one "N" row means off, and no row means not
  // configured.
  EXPECT_EQ(IntfPtr<TIdentityManager>(new TIdentityManager())->GetLoginState(), lsQRCodeOff);
  Exec(QStringLiteral("DELETE FROM PZB_NEW"));
  EXPECT_EQ(IntfPtr<TIdentityManager>(new TIdentityManager())->GetLoginState(), lsNotConfigured);
  Exec(QStringLiteral("DROP TABLE PZB_NEW"));
  // A missing table is treated like an empty one and raises no error for the caller.
  EXPECT_EQ(IntfPtr<TIdentityManager>(new TIdentityManager())->GetLoginState(), lsNotConfigured);
}

TEST_F(IdentityManager, UnderMaintenanceTheMessageFollowsTheLoginSwitch) {
  office->Office().SetMaintenance(true);
  struct TCase {
    const char* value;  // of smdlkg; none when not configured
    QString message;
  };
  // Only "Y" leads to the advice to try again later. With "N", or with no entry, the user is sent
  // to the local login instead.
  const TCase cases[] = {
      {"Y", QStringLiteral("税务局端系统正在升级维护，请稍后再试。")},
      {"N", QStringLiteral("税务局端系统正在升级维护，请使用【原本地登录】方式进入系统。")},
      {nullptr, QStringLiteral("税务局端系统正在升级维护，请使用【原本地登录】方式进入系统。")},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.value ? row.value : "not configured");
    Exec(QStringLiteral("DELETE FROM PZB_NEW"));
    if (row.value) StoreLoginSwitch(1, QLatin1String(row.value));
    // The manager of the previous case would still hold the switch it had read, so each case
    // starts with a new one.
    manager = IntfPtr<TIdentityManager>(new TIdentityManager());
    EXPECT_EQ(Identify(kFirstAccount, kFirstPassword), -1);
    EXPECT_EQ(LastError(), row.message);
    IntfPtr<IIdentityParam> qr;
    // Asking for a QR code during maintenance must fail with the same message as the password
    // login.
    EXPECT_FALSE(manager->AcquireQRCode(qr, nullptr));
    EXPECT_EQ(LastError(), row.message);
  }
}
