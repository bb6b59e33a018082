// The login into one company: the checks before it, the business of the
// company made ready (or, when it cannot be, the earlier company kept), the
// portal's callback and the certificate session.

#include "DunmereTestSupport.h"
#include "RecordingPlatformManager.h"

#include "Business/Senior/Dunmere/DKDJCompanyDownLoader.h"
#include "Business/Senior/Dunmere/f_CZYXXMgrImpl.h"
#include "Business/Senior/Dunmere/f_DKDJCompanyMgrImpl.h"
#include "Business/Senior/Dunmere/f_DKDJSystemLoginHelper.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <functional>

namespace {

// Two companies of the tax office's register.
const QString kFirst = QStringLiteral("110108000000002");
// The registration number that goes with kFirst. With UpdateDJXH switched on, a number the office
// doesn't know stops the login.
const QString kFirstDjxh = QStringLiteral("10111010800000002");
const QString kSecond = QStringLiteral("110108000000003");
const QString kSecondDjxh = QStringLiteral("10111010800000003");

// The resident category: Init answers from the test.
class TResidentCategory final : public TInterfaced<TBusinessObject, IKel_YKYJ_CategoryManager> {
 public:
  // 0 lets the login go on; a test sets -1 to make the preparation of the business fail.
  int32_t InitAnswer = 0;
  // Counts failing calls too. A count of 0 after a refused login shows that it stopped before the
  // business was prepared.
  int32_t Inits = 0;
  // The getters that answer null only complete the interface; the tests steer and observe this
  // object through Init.
  IntfPtr<IKel_YKYJ_TaxItemManager> GetGZXJManager() override { return nullptr; }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetLWBCManager() override { return nullptr; }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetGCSDManager() override { return nullptr; }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetTXQSDManager() override { return nullptr; }
  IntfPtr<IBusinessObject> GetJMXXManager() override { return nullptr; }
  IntfPtr<IBusinessObject> GetSYJKBXManager() override { return nullptr; }
  IntfPtr<IBusinessObject> GetSYYLBXManager() override { return nullptr; }
  IntfPtr<IBusinessObject> GetQueryManager() override { return nullptr; }
  IntfPtr<IBusinessObject> GetZBXSYJKBXManager() override { return nullptr; }
  IntfPtr<IBusinessObject> GetZBXSYYLBXManager() override { return nullptr; }
  IntfPtr<IKel_DeclareManager> GetDeclareManager() override { return nullptr; }
  IntfPtr<IBusinessObject> GetCalcItemManager() override { return nullptr; }
  int32_t Init() override {
    ++Inits;
    return InitAnswer;
  }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetQNJManager() override { return nullptr; }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetNJLQManager() override { return nullptr; }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetTQTXManager() override { return nullptr; }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetJCHTManager() override { return nullptr; }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetGQJLManager() override { return nullptr; }
  IntfPtr<IKel_YKYJ_TaxItemManager> GetLWBCAccumulateManager() override { return nullptr; }
  // There is no error list to go with a failing Init, so the text expected after an answer of -1
  // is the login's own.
  IntfPtr<IErrorInfo> GetErrorInfo() override { return nullptr; }
};

// The non-resident category: ReSet answers 0 and is counted.
class TNonResidentCategory final : public TInterfaced<TBusinessObject, IKel_FJM_CategoryManager> {
 public:
  // Tells whether a login got as far as the non-resident category, which comes after the resident
  // one.
  int32_t Resets = 0;
  IntfPtr<IKel_FJM_CategoryItems> GetCategoryItems() override { return nullptr; }
  IntfPtr<IKel_FJM_CategoryItems> GetFBCategoryItems() override { return nullptr; }
  IntfPtr<IFJMDeclareManager> GetDeclareManager() override { return nullptr; }
  int32_t ReSet() override {
    ++Resets;
    return 0;
  }
};

class Login : public CompanyManagerTest {
 protected:
  // The two categories are registered before any test logs in, so that the login finds these
  // objects and their counters can be checked.
  void SetUp() override {
    CompanyManagerTest::SetUp();
    OfferIdentityManager();
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    // The cast picks the interface that the IID names out of the object's bases.
    factory->RegisterService(IKel_YKYJ_CategoryManager::IID, static_cast<IKel_YKYJ_CategoryManager*>(resident.get()));
    factory->RegisterService(IKel_FJM_CategoryManager::IID, static_cast<IKel_FJM_CategoryManager*>(nonResident.get()));
    // The counter is static and outlives each fixture object, so it has to be reset for every
    // test.
    callbacks = 0;
    // The callback answers the new count, so its answer is 1 on the first call and not 0.
    manager->SetOnLogined([](QString&) { return ++callbacks; });
  }
  // The fixture drops its references to the categories before the base class takes down the rest.
  void TearDown() override {
    resident = nullptr;
    nonResident = nullptr;
    CompanyManagerTest::TearDown();
  }

  // GoogleTest builds a new fixture object for each test, so Inits and Resets start from 0 without
  // a reset.
  IntfPtr<TResidentCategory> resident{new TResidentCategory()};
  IntfPtr<TNonResidentCategory> nonResident{new TNonResidentCategory()};
  // Static because the callback given to SetOnLogined captures nothing and so cannot reach a
  // member of the fixture.
  static inline int32_t callbacks = 0;
};

TEST_F(Login, RefusesACompanyThatIsNotOneOfTheValidOnes) {
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kFirst, kFirstDjxh);
  // Holds the values of a valid company but is another object. Login refuses it, so callers have
  // to pass the entry from the manager's own list.
  const IntfPtr<IKjywrInfo> copy = GlobalVars()->NewKjywrInfo();
  copy->AssignFrom(company.get());
  // Its code was never set, and it gets the same message as a null company.
  const IntfPtr<IKjywrInfo> blank = GlobalVars()->NewKjywrInfo();
  struct TCase {
    const char* name;
    IKjywrInfo* company;
    const char16_t* error;
  };
  // clang-format off
  const TCase cases[] = {
      {"none",         nullptr,     u"登录时未指定扣缴义务人信息。"},
      {"empty code",   blank.get(), u"登录时未指定扣缴义务人信息。"},
      {"a fresh copy", copy.get(),  u"指定纳税人信息不存在。"},
  };
  // clang-format on
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Errors() is compared as a whole, so the message of the row before must not remain in the
    // list.
    manager->GetLastError()->Clear();
    EXPECT_FALSE(manager->Login(row.company, nullptr));
    EXPECT_EQ(Errors(), QString::fromUtf16(row.error));
  }
  // All three refusals come before the business of a company is touched.
  EXPECT_EQ(resident->Inits, 0);
}

TEST_F(Login, MakesTheCompanyCurrentAndPreparesEveryCategory) {
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kFirst, kFirstDjxh);
  ASSERT_TRUE(manager->Login(company.get(), nullptr)) << Errors();
  EXPECT_EQ(GetCurrentKjywr()->GetKJYWRBM(), kFirst);
  EXPECT_EQ(resident->Inits, 1);
  EXPECT_EQ(nonResident->Resets, 1);
  // The portal records a call as its name and its arguments joined by "|", here
  // "SwitchCompanyContext|110108000000002".
  EXPECT_TRUE(portal->Calls.contains(QStringLiteral("SwitchCompanyContext|") + kFirst)) << portal->Calls.join(u'\n');
}

TEST_F(Login, TheFirstLoginOnTheDesktopPlatformCallsNoCallbackTheSecondDoes) {
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kFirst, kFirstDjxh);
  ASSERT_TRUE(manager->Login(company.get(), nullptr)) << Errors();
  EXPECT_EQ(callbacks, 0);
  // Logging in the same company again is enough for the callback; no change of company is needed.
  ASSERT_TRUE(manager->Login(company.get(), nullptr)) << Errors();
  EXPECT_EQ(callbacks, 1);
}

TEST_F(Login, ABusinessThatCannotBePreparedKeepsTheEarlierCompanyAndTheProcess) {
  AddCompany(1, kFirst, kFirstDjxh);
  const IntfPtr<IKjywrInfo> second = AddCompany(2, kSecond, kSecondDjxh);
  IntfPtr<IKjywrInfos> all;
  manager->GetAllCompanies(all);
  // Fetched again by its id once both companies exist, so that it is an entry of the present list;
  // Login refuses objects from outside it.
  const IntfPtr<IKjywrInfo> first = all->GetKjywrInfo(all->IndexOfKJYWRID(1));
  ASSERT_TRUE(manager->Login(first.get(), nullptr)) << Errors();
  // Set only after the first login has succeeded, so that there is an earlier company to keep.
  resident->InitAnswer = -1;
  manager->GetLastError()->Clear();
  EXPECT_FALSE(manager->Login(second.get(), nullptr));
  // Two lines are expected, first the step that failed and then the general message. The second is
  // also shown to the user, as the next check demands.
  EXPECT_EQ(Errors(), QStringLiteral("初始化综合所得预扣预缴失败。\n系统异常，请联系服务商。"));
  EXPECT_TRUE(Shown().join(u'\n').contains(QStringLiteral("系统异常，请联系服务商。"))) << Shown().join(u'\n');
  EXPECT_EQ(GetCurrentKjywr()->GetKJYWRBM(), kFirst);
  // The single reset comes from the first login. The second one stopped at the resident category
  // and never reached this one.
  EXPECT_EQ(nonResident->Resets, 1);
}

TEST_F(Login, ADesktopStartClearsTheCertificateSession) {
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kFirst, kFirstDjxh);
  // A session left from before. The login has to drop it, since this start brought no ticket that
  // could have opened one.
  GetCAManager()->SetSessionToken(QStringLiteral("token of another start"));
  ASSERT_TRUE(manager->Login(company.get(), nullptr)) << Errors();
  EXPECT_TRUE(GetCAManager()->GetSessionToken().isEmpty());
}

TEST_F(Login, AFailedRegistrationNumberCheckStopsTheLoginAndTellsThePortal) {
  // Switches on the check of the registration number, which the login makes before it prepares any
  // category.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("UpdateDJXH"), QStringLiteral("1"));
  // A number the office does not know: "J116" is refused.
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kFirst, QStringLiteral("99999999999999999"));
  EXPECT_FALSE(manager->Login(company.get(), nullptr));
  EXPECT_EQ(Errors(), QStringLiteral("单位登记信息更新失败，请检查网络并重新登录系统进行重试。"));
  // The portal is told exactly once, however many errors the failed check leaves.
  EXPECT_EQ(portal->Calls.filter(QStringLiteral("NotifyLoginFailed|")).size(), 1) << portal->Calls.join(u'\n');
  EXPECT_EQ(resident->Inits, 0);
  // The refused company must not have become the current one, even for the rest of this failed
  // start.
  EXPECT_NE(GetCurrentKjywr()->GetKJYWRBM(), kFirst);
}

TEST_F(Login, AFailedUpdateGoesOnWithTheStoredInformationAndStopsWithoutAny) {
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kFirst, kFirstDjxh);
  ASSERT_TRUE(manager->Login(company.get(), nullptr)) << Errors();
  // The office stopped: the update fails and the stored assessment serves.
  office.reset();
  // Messages from the first login are cleared, so that a failure below prints only its own.
  manager->GetLastError()->Clear();
  EXPECT_TRUE(manager->Login(company.get(), nullptr)) << Errors();
  // The login with stored information is a full one: the category is prepared a second time.
  EXPECT_EQ(resident->Inits, 2);
  // Nothing stored either: the update answers 3 and there is no login.
  Exec(QStringLiteral("DELETE FROM PZB_NEW; DELETE FROM PZB;"));
  EXPECT_FALSE(manager->Login(company.get(), nullptr));
  // Still 2, so the login without stored information ended before the preparation.
  EXPECT_EQ(resident->Inits, 2);
}

TEST_F(Login, ALaterLoginSelectsTheCompanyInThePortalWhenOtherSubApplicationsShareIt) {
  struct TCase {
    const char* name;
    QStringList subApps;
    // Sub-applications named here are left out when the portal's are counted: DKDJ and GTSD with
    // companion GTSD leave DKDJ alone, so nothing is selected.
    const char* companions;
    const char* otherType;  // the registration type of another valid company
    const char* platform;
    // Whether the later login has to call SelectCompany. Either a second counted sub-application
    // or another company of type 410 brings it about, but on platform 13 two sub-applications do
    // not.
    bool selects;
  };
  const QString self = QStringLiteral("DKDJ");
  const QString other = QStringLiteral("GTSD");
  // clang-format off
  const TCase cases[] = {
      {"this client alone",          {self},        "",     "",    "M9", false},
      {"a second sub-application",   {self, other}, "",     "",    "M9", true},
      {"a companion is not counted", {self, other}, "GTSD", "",    "M9", false},
      {"a business-income company",  {self},        "",     "410", "M9", true},
      {"another registration type",  {self},        "",     "110", "M9", false},
      {"platform 13 selects itself", {self, other}, "",     "",    "13", false},
  };
  // clang-format on
  AddCompany(1, kFirst, kFirstDjxh);
  // Kept because each row changes the registration type of this company, not of the one that logs
  // in.
  const IntfPtr<IKjywrInfo> second = AddCompany(2, kSecond, kSecondDjxh);
  IntfPtr<IKjywrInfos> all;
  manager->GetAllCompanies(all);
  const IntfPtr<IKjywrInfo> company = all->GetKjywrInfo(all->IndexOfKJYWRID(1));
  // The rule concerns later logins, so the first one is made here, outside the rows.
  ASSERT_TRUE(manager->Login(company.get(), nullptr)) << Errors();
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row sets all four inputs anew, so nothing carries over from the row before.
    portal->SubApps = row.subApps;
    portal->PlatformType = QLatin1String(row.platform);
    GetSubAppInfo()->WriteConfigText(QStringLiteral("Login"), QStringLiteral("CompanionSubApps"),
                                     QLatin1String(row.companions));
    second->SetValue(QStringLiteral("JJLX"), QLatin1String(row.otherType));
    // Cleared right before the login, so the count below covers this login alone.
    portal->Calls.clear();
    ASSERT_TRUE(manager->Login(company.get(), nullptr)) << Errors();
    EXPECT_EQ(portal->Calls.filter(QStringLiteral("SelectCompany|")).size(), row.selects ? 1 : 0)
        << portal->Calls.join(u'\n');
  }
}

TEST_F(Login, ATicketStartRegistersTheTicketsCompanyAndKeepsItsSession) {
  portal->Region = QStringLiteral("1100");
  // Starts as the portal would with the given ticket and runs the pre-login on it. The company
  // comes back null when the ticket is refused, and errors then says why.
  const auto choose = [&](const QString& ticket, QString& errors) {
    portal->StartParams = QStringLiteral("ticket=%1;").arg(ticket);
    const IntfPtr<TDKDJPreLoginThird> preLogin(new TDKDJPreLoginThird(*manager));
    IntfPtr<IKjywrInfo> company;
    preLogin->PreLoginProcess(nullptr, company);
    errors = preLogin->GetLastError()->GetText();
    return company;
  };
  QString errors;
  EXPECT_FALSE(choose(QStringLiteral("unknown-ticket"), errors));
  EXPECT_EQ(errors, QStringLiteral("票据无效或已过期。"));

  // No AddCompany is called in this test: the pre-login itself has to register the ticket's
  // company before Login can accept it.
  const IntfPtr<IKjywrInfo> company = choose(office->Office().IssueTicket(kSecond), errors);
  ASSERT_TRUE(company) << errors;
  EXPECT_EQ(company->GetKJYWRBM(), kSecond);
  ASSERT_TRUE(manager->Login(company.get(), nullptr)) << Errors();
  EXPECT_EQ(GetCurrentKjywr()->GetKJYWRBM(), kSecond);
  EXPECT_FALSE(GetCAManager()->GetSessionToken().isEmpty());
  // The session is held in two places, and both have to agree after the login.
  EXPECT_EQ(GetCAManager()->GetSessionToken(), DKDJSessionToken());

  // The session belongs to the ticket's company only.
  GetUserConfig()->WriteValue(QStringLiteral("CurrentNsrsbh_BJ"), QStringLiteral("CurrentNsrsbh"), kFirst);
  // The stored current number now names kFirst while the login is still for kSecond. That mismatch
  // alone drops the session the first login kept.
  ASSERT_TRUE(manager->Login(company.get(), nullptr)) << Errors();
  EXPECT_TRUE(GetCAManager()->GetSessionToken().isEmpty());
}

// The registration wizard of a start without companies: it registers the
// company and logs it in itself, as the shell's does.
class TLoggingInWizard final : public TInterfaced<TInterfacedObject, IDKDJRegisteView> {
 public:
  // Supplied by the test. It answers the registered company, or null when there is none, and
  // ShowRegiste turns that into 0 or 3.
  std::function<IntfPtr<IKjywrInfo>()> Register;
  int32_t ShowRegiste(IDKDJRegisteInfo*, IntfPtr<IKjywrInfo>& company) override {
    company = Register();
    return company ? 0 : 3;
  }
};

TEST_F(Login, TheWizardsOwnLoginIsTheStartsLogin) {
  const IntfPtr<TLoggingInWizard> wizard(new TLoggingInWizard());
  bool wizardLoggedIn = false;
  // Runs inside SystemLogin, so this Login call is nested in the start that opened the wizard.
  wizard->Register = [&] {
    const IntfPtr<IKjywrInfo> company = AddCompany(1, kFirst, kFirstDjxh);
    // Names the company the wizard is about to log in. SystemLogin has to remove the variable
    // again, which the last check of this test confirms.
    FactoryVariables()->SetValue(kSystemLoginedName, company->GetKJYWRBM());
    wizardLoggedIn = manager->Login(company.get(), nullptr);
    return company;
  };
  manager->SetRegisteView(wizard.get());
  ASSERT_TRUE(manager->SystemLogin(nullptr)) << Errors();
  EXPECT_TRUE(wizardLoggedIn);
  // One preparation in all: SystemLogin accepts the wizard's login and does not repeat it.
  EXPECT_EQ(resident->Inits, 1);
  EXPECT_EQ(GetCurrentKjywr()->GetKJYWRBM(), kFirst);
  // A negative index means that the variable is gone, so a later start cannot take it for its own.
  EXPECT_LT(FactoryVariables()->IndexOf(kSystemLoginedName), 0);
}

}  // namespace

// The certificate is checked only when nothing lifts the check. The last row has region 3100, no
// operator password, sbms 1 and cryptType 0019 and is refused; each row before it has one thing
// that lets the login through.
TEST_F(Login, TheCertificateRegionsCheckTheCompanyUnlessAnotherLoginStandsForIt) {
  struct TCase {
    const char* name;
    const char* region;
    bool operatorPassword;
    int sbms;
    // Written to the section named after the company's code, so it applies to that company alone.
    const char* cryptType;
    bool loggedIn;
  };
  // clang-format off
  const TCase cases[] = {
      {"another region",            "110000", false, 1, "0019", true},
      {"operator password",         "31",     true,  1, "0019", true},
      {"media declaration",         "3100",   false, 0, "0019", true},
      {"declaration password",      "3100",   false, 1, "0006", true},
      // No certificate password can be asked for: the regional check refuses.
      {"the certificate decides",   "3100",   false, 1, "0019", false},
  };
  // clang-format on
  const IntfPtr<TCZYManager> operators(new TCZYManager());
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  // The test keeps this object, so that each row can switch the operator password on or off
  // through SetSFQY.
  factory->RegisterService(ICZYManager::IID, operators.get());
  int32_t id = 0;
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Every row adds the same company code again, so the company of the row before is deleted
    // first. The growing id keeps the new entry apart from the old one.
    Exec(QStringLiteral("DELETE FROM KJYWRXXB; DELETE FROM KJYWRXXBMFB;"));
    const IntfPtr<IKjywrInfo> company = AddCompany(++id, kFirst, kFirstDjxh, row.sbms);
    portal->Region = QLatin1String(row.region);
    operators->SetSFQY(row.operatorPassword);
    GetSubAppInfo()->WriteConfigText(kFirst, QStringLiteral("cryptType"), QLatin1String(row.cryptType));
    manager->GetLastError()->Clear();
    EXPECT_EQ(manager->Login(company.get(), nullptr), row.loggedIn) << Errors();
    if (!row.loggedIn) {
      EXPECT_EQ(Errors(), QStringLiteral("因取消输入密码，CA校验失败。"));
    }
  }
}
