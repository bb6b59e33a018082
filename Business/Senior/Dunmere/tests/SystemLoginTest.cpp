// The start road: the pre-login objects of the desktop, portal and
// third-program starts choosing their company through the shell's views, and
// SystemLogin's handling of the wizard's own login.

#include "DunmereTestSupport.h"
#include "RecordingPlatformManager.h"

#include "Business/Senior/Dunmere/f_CZYXXMgrImpl.h"
#include "Business/Senior/Dunmere/f_DKDJCompanyMgrImpl.h"
#include "Business/Senior/Dunmere/f_DKDJSystemLoginHelper.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <functional>

namespace {

// The shell's dialogs: each answers from the test's script and counts its calls.
struct TViewScript {
  bool LoginAnswer = true;
  int32_t LoginShown = 0;
  int32_t WelcomeShown = 0;
  int32_t SelectorShown = 0;
  std::function<IntfPtr<IKjywrInfo>()> Registered;  // the wizard's company
};

class TLoginView final : public TInterfaced<TInterfacedObject, IDKDJLoginView> {
 public:
  explicit TLoginView(TViewScript& script) : FScript(script) {}
  bool ShowLongin(QString&) override {
    ++FScript.LoginShown;
    return FScript.LoginAnswer;
  }
  TViewScript& FScript;
};

class TRegisteView final : public TInterfaced<TInterfacedObject, IDKDJRegisteView> {
 public:
  explicit TRegisteView(TViewScript& script) : FScript(script) {}
  int32_t ShowRegiste(IDKDJRegisteInfo*, IntfPtr<IKjywrInfo>& company) override {
    company = FScript.Registered ? FScript.Registered() : nullptr;
    return company ? 0 : 3;
  }
  TViewScript& FScript;
};

class TMutilSelector final : public TInterfaced<TInterfacedObject, IDKDJMutilSelector> {
 public:
  explicit TMutilSelector(TViewScript& script) : FScript(script) {}
  void Select(IKjywrInfos* companies, IntfPtr<IKjywrInfo>& company) override {
    ++FScript.SelectorShown;
    company = companies->GetKjywrInfo(companies->GetCount() - 1);
  }
  TViewScript& FScript;
};

class TWelcomeView final : public TInterfaced<TInterfacedObject, IDKDJWelcomeView> {
 public:
  explicit TWelcomeView(TViewScript& script) : FScript(script) {}
  int32_t ShowModal() override { return ++FScript.WelcomeShown; }
  TViewScript& FScript;
};

class SystemLogin : public CompanyManagerTest {
 protected:
  void SetUp() override {
    CompanyManagerTest::SetUp();
    manager->SetLoginView(IntfPtr<IDKDJLoginView>(new TLoginView(script)).get());
    manager->SetRegisteView(IntfPtr<IDKDJRegisteView>(new TRegisteView(script)).get());
    manager->SetMutilSelector(IntfPtr<IDKDJMutilSelector>(new TMutilSelector(script)).get());
    manager->SetWelcomeView(IntfPtr<IDKDJWelcomeView>(new TWelcomeView(script)).get());
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    factory->RegisterService(ICZYManager::IID, operators.get());
  }
  void TearDown() override {
    operators = nullptr;
    CompanyManagerTest::TearDown();
  }

  void Configure(const QString& key, const QString& value) {
    configText += key + QLatin1Char('=') + value + QLatin1Char('\n');
    WriteFile(root.Path() + QStringLiteral("/config/SysConfig.ini"),
              (QStringLiteral("[SysConfig]\n") + configText).toUtf8());
  }
  void OperatorPassword(bool on) { operators->SetSFQY(on); }

  // The company the pre-login object of a start chooses, its errors in errors.
  template <class PreLogin>
  IntfPtr<IKjywrInfo> Choose() {
    const IntfPtr<PreLogin> preLogin(new PreLogin(*manager));
    IntfPtr<IKjywrInfo> company;
    preLogin->PreLoginProcess(nullptr, company);
    errors = preLogin->GetLastError()->GetText();
    return company;
  }

  IntfPtr<TCZYManager> operators{new TCZYManager()};
  TViewScript script;
  QString configText;
  QString errors;
};

TEST_F(SystemLogin, TheDesktopStartChoosesByTheNumberOfCompaniesAndTheSwitchCode) {
  struct TCase {
    const char* name;
    const char* startParams;
    bool operatorPassword;
    bool multiSelection;
    const char* expected;
    int32_t loginShown;
    int32_t selectorShown;
  };
  // clang-format off
  const TCase cases[] = {
      // The smallest id, the first of equal ones; no dialog without its rule.
      {"smallest id",            "",                  false, false, "C3", 0, 0},
      // The switch code chooses the company; the operator password still asks for the login.
      {"switch code",            "SwitchKjywrbm=C2;", true,  false, "C2", 1, 0},
      {"switch code, last",      "SwitchKjywrbm=C7;", true,  false, "C7", 1, 0},
      // An unknown code falls back to the smallest id, or to the selector.
      {"unknown code",           "SwitchKjywrbm=CX;", false, false, "C3", 0, 0},
      {"unknown code, selector", "SwitchKjywrbm=CX;", false, true,  "C2", 0, 1},
  };
  // clang-format on
  // Ids 7, 3 and 3 in list order: the records' ids are set in memory, as the
  // tables keep ids unique. The selector picks the last company.
  AddCompany(1, QStringLiteral("C7"), QStringLiteral("D1"));
  AddCompany(2, QStringLiteral("C3"), QStringLiteral("D2"));
  AddCompany(4, QStringLiteral("C2"), QStringLiteral("D4"))->SetKJYWRID(3);
  IntfPtr<IKjywrInfos> all;
  manager->GetAllCompanies(all);
  all->GetKjywrInfo(all->IndexOfKJYWRID(1))->SetKJYWRID(7);
  all->GetKjywrInfo(all->IndexOfKJYWRID(2))->SetKJYWRID(3);
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.name);
    script = TViewScript();
    configText.clear();
    OperatorPassword(row.operatorPassword);
    portal->MultiVersion = row.multiSelection;
    Configure(QStringLiteral("MultiCompanyLogin"), row.multiSelection ? QStringLiteral("1") : QStringLiteral("0"));
    portal->StartParams = QLatin1String(row.startParams);
    const IntfPtr<IKjywrInfo> company = Choose<TDKDJPreLoginShortCut>();
    ASSERT_TRUE(company) << errors;
    EXPECT_EQ(company->GetKJYWRBM(), QLatin1String(row.expected));
    EXPECT_EQ(script.LoginShown, row.loginShown);
    EXPECT_EQ(script.SelectorShown, row.selectorShown);
    EXPECT_EQ(script.WelcomeShown, 1);
  }
}

TEST_F(SystemLogin, ARefusedLoginEndsTheRoadWithoutAnError) {
  AddCompany(1, QStringLiteral("C1"), QStringLiteral("D1"));
  OperatorPassword(true);
  script.LoginAnswer = false;
  const int32_t before = manager->GetLastError()->GetCount();
  EXPECT_FALSE(manager->SystemLogin(nullptr));
  EXPECT_EQ(script.LoginShown, 1);
  EXPECT_EQ(script.WelcomeShown, 0);
  EXPECT_EQ(manager->GetLastError()->GetCount(), before) << Errors();
}

TEST_F(SystemLogin, WithoutAWelcomeViewTheChosenCompanyStands) {
  AddCompany(1, QStringLiteral("C1"), QStringLiteral("D1"));
  manager->SetWelcomeView(nullptr);
  const IntfPtr<IKjywrInfo> company = Choose<TDKDJPreLoginShortCut>();
  ASSERT_TRUE(company) << errors;
  EXPECT_EQ(company->GetKJYWRBM(), QStringLiteral("C1"));
}

TEST_F(SystemLogin, AWizardWhoseLoginFailedIsLoggedInAgainAndTheMarkIsGone) {
  // The wizard registers a company but its own login did not succeed: the
  // mark alone does not count as a login.
  script.Registered = [this] { return AddCompany(5, QStringLiteral("C5"), QStringLiteral("D5")); };
  EXPECT_FALSE(manager->SystemLogin(nullptr));
  const IntfPtr<IVariables> variables = FactoryVariables();
  ASSERT_TRUE(variables);
  EXPECT_LT(variables->IndexOf(kSystemLoginedName), 0);
}

TEST_F(SystemLogin, AMissingLoginViewIsASystemError) {
  AddCompany(1, QStringLiteral("C1"), QStringLiteral("D1"));
  OperatorPassword(true);
  manager->SetLoginView(nullptr);
  EXPECT_FALSE(Choose<TDKDJPreLoginShortCut>());
  EXPECT_EQ(errors, QStringLiteral("系统错误，请联系服务提供商。"));
}

TEST_F(SystemLogin, APortalCodeOfTwoDepartmentsIsRefused) {
  // One company row, two departments.
  Exec(QStringLiteral("INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, SBMS, YXBZ) VALUES (2, 'C1', 1, 1)"));
  AddCompany(1, QStringLiteral("C1"), QStringLiteral("D1"));
  portal->CompanyCode = QStringLiteral("C1");
  EXPECT_FALSE(Choose<TDKDJPreLoginPelmora>());
  EXPECT_EQ(errors, QStringLiteral("扣缴义务人信息异常，请联系服务提供商。"));
}

TEST_F(SystemLogin, AThirdProgramNamesItsCompanyByRegionAndTicket) {
  struct TCase {
    const char* name;
    const char* region;
    const char* startParams;
    bool operatorPassword;
    const char* expected;
    int32_t loginShown;
  };
  // clang-format off
  const TCase cases[] = {
      // Region 1100 with the switch ticket: NSRSBH of the start text, after the login rule.
      {"switch ticket, NSRSBH", "1100", "ticket={3a7d1f24-9c6b-4e58-a0d2-71f9b3c8e6a4};NSRSBH=C2;", true,  "C2", 1},
      {"switch ticket, switch", "11",   "ticket={3A7D1F24-9C6B-4E58-A0D2-71F9B3C8E6A4};SwitchKjywrbm=C1;NSRSBH=C2;", false, "C1", 0},
      // Elsewhere the ticket is ignored and "nsrsbh" names the company.
      {"region 32",             "32",   "ticket={3A7D1F24-9C6B-4E58-A0D2-71F9B3C8E6A4};nsrsbh=C1;", false, "C1", 0},
  };
  // clang-format on
  AddCompany(1, QStringLiteral("C1"), QStringLiteral("D1"));
  AddCompany(2, QStringLiteral("C2"), QStringLiteral("D2"));
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.name);
    script = TViewScript();
    OperatorPassword(row.operatorPassword);
    portal->Region = QLatin1String(row.region);
    portal->StartParams = QLatin1String(row.startParams);
    const IntfPtr<IKjywrInfo> company = Choose<TDKDJPreLoginThird>();
    ASSERT_TRUE(company) << errors;
    EXPECT_EQ(company->GetKJYWRBM(), QLatin1String(row.expected));
    EXPECT_EQ(script.LoginShown, row.loginShown);
  }
}

TEST_F(SystemLogin, TheStartEnvironmentChoosesThePreLogin) {
  UseCountingFactory();
  manager->SystemLogin(nullptr);
  Configure(QStringLiteral("PortalMode"), QStringLiteral("1"));
  manager->SystemLogin(nullptr);
  const QStringList logged = Counter().Logged().filter(QStringLiteral("当前环境的登录方式为："));
  ASSERT_EQ(logged.size(), 2) << Counter().Logged().join(QLatin1Char('\n'));
  EXPECT_TRUE(logged[0].endsWith(QStringLiteral("ptShortcut")));
  EXPECT_TRUE(logged[1].endsWith(QStringLiteral("ptPelmora")));
}

}  // namespace
