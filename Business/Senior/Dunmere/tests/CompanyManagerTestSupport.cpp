// The company manager's fixture: kept apart from the shared fixtures, which
// tests outside Dunmere compile without the manager's own units.
#include "DunmereTestSupport.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrImpl.h"
#include "Business/Senior/Dunmere/f_IdentityVerificationImpl.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Host/Services/RecordingUIService.h"

// The portal fixture comes first because the manager's constructor already uses the platform's
// settings. TearDown goes the other way round.
void CompanyManagerTest::SetUp() {
  PortalTest::SetUp();
  manager = IntfPtr<TDKDJCompanyManager>(new TDKDJCompanyManager());
}

void CompanyManagerTest::TearDown() {
  // Both references are dropped while the services of the portal fixture are still there.
  identityManager = nullptr;
  manager = nullptr;
  PortalTest::TearDown();
}

// Inserts a company row and a department row with the same id and code, then returns the manager's
// own record for them, not a copy. The code also serves as NSRSBH. Texts go into the SQL as they
// are, so callers pass them without quotes.
IntfPtr<IKjywrInfo> CompanyManagerTest::AddCompany(int32_t id, const QString& code, const QString& djxh, int sbms) {
  Exec(QStringLiteral("INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, NSRSBH, SBMS, YXBZ, KJYWRMC, DJXH) "
                      "VALUES (%1, '%2', '%2', %3, 1, '企业%1', '%4');"
                      "INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, SBMS, YXBZ) VALUES (%1, '%2', %3, 1);")
           .arg(id)
           .arg(code)
           .arg(sbms)
           .arg(djxh));
  IntfPtr<IKjywrInfos> companies;
  manager->GetAllCompanies(companies);
  // A list loaded before the row was added is loaded anew.
  if (companies->IndexOfKJYWRID(id) < 0) {
    // The list is the manager's own, and emptying it is what makes the next call read the tables.
    // Records handed out by earlier calls are then no longer the ones in the list.
    companies->Clear();
    manager->GetAllCompanies(companies);
  }
  return companies->GetKjywrInfo(companies->IndexOfKJYWRID(id));
}

QString CompanyManagerTest::Errors() { return manager->GetLastError()->GetText(); }

// Returns an empty list if the UI service in use does not record.
QStringList CompanyManagerTest::Shown() {
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  return ui ? ui->Shown() : QStringList();
}

// The file is read afresh on each call, so lines written since the last one are included.
QStringList CompanyManagerTest::OperationLog() {
  return QString::fromUtf8(ReadFile(root.Path() + QStringLiteral("/logs/operation.log")))
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Registers an identity manager with the running service factory, for tests that need one. The
// cast picks the interface that belongs to the registered IID.
void CompanyManagerTest::OfferIdentityManager() {
  const IntfPtr<TIdentityManager> identity(new TIdentityManager());
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  factory->RegisterService(IIdentityManager::IID, static_cast<IIdentityManager*>(identity.get()));
  // Keeps a reference for the rest of the test; TearDown lets it go.
  identityManager = IntfPtr<IInterface>(static_cast<IIdentityManager*>(identity.get()));
}
