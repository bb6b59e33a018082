#include "DunmereTestSupport.h"

#include "RecordingPlatformManager.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrImpl.h"
#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Host/Services/NetProtocol.h"
#include "Host/Services/RecordingUIService.h"
#include "TaxOffice/TaxOfficeServer.h"

void DunmereTest::SetUp() {
  HostTest::SetUp();
  QByteArray data = ReadFile(StageDir() + QStringLiteral("/Update/DKDJUpgrade.dat"));
  ASSERT_FALSE(data.isEmpty());
  TDes(UpgradeFileCipherKey()).CryptBytes(data, true);
  const QString file = WriteFile(root.Path() + QStringLiteral("/DKDJUpgrade.xml"), data);
  ASSERT_EQ(DBUpgradeService()->Upgrade(file, GetDBMechanism().get(), nullptr), 0)
      << DBUpgradeService()->GetLastError();
}

void DunmereTest::Exec(const QString& sql) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError();
}

IntfPtr<IDBQuery> DunmereTest::Select(const QString& sql) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  EXPECT_TRUE(query->OpenSQL(sql)) << query->GetLastError();
  return query;
}

QString DunmereTest::Scalar(const QString& sql) {
  const IntfPtr<IDBQuery> query = Select(sql);
  return query->IsEmpty() ? QString() : query->Fields(0)->AsString();
}

void DunmereOfficeTest::SetUp() {
  DunmereTest::SetUp();
  office = std::make_unique<TTaxOfficeServer>(root.Path() + QStringLiteral("/taxoffice"));
  const int port = office->Start(0);
  GetSubAppInfo()->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
  GetSubAppInfo()->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
}

void DunmereOfficeTest::TearDown() {
  office.reset();
  DunmereTest::TearDown();
}

void PortalTest::SetUp() {
  DunmereOfficeTest::SetUp();
  portal = IntfPtr<TRecordingPlatformManager>(new TRecordingPlatformManager(GlobalVars()->GetPlatform()));
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  factory->RegisterNamedService(IPlatformManager::IID, QStringLiteral("Default"), portal.get());
}

void PortalTest::TearDown() {
  portal = nullptr;
  DunmereOfficeTest::TearDown();
}

void CompanyManagerTest::SetUp() {
  PortalTest::SetUp();
  manager = IntfPtr<TDKDJCompanyManager>(new TDKDJCompanyManager());
}

void CompanyManagerTest::TearDown() {
  manager = nullptr;
  PortalTest::TearDown();
}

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
    companies->Clear();
    manager->GetAllCompanies(companies);
  }
  return companies->GetKjywrInfo(companies->IndexOfKJYWRID(id));
}

QString CompanyManagerTest::Errors() { return manager->GetLastError()->GetText(); }

QStringList CompanyManagerTest::Shown() {
  const IntfPtr<IUIRecorder> ui = GetUIService().As<IUIRecorder>();
  return ui ? ui->Shown() : QStringList();
}

QStringList CompanyManagerTest::OperationLog() {
  return QString::fromUtf8(ReadFile(root.Path() + QStringLiteral("/logs/operation.log")))
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
