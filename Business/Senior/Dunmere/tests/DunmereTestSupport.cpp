/*
 * Builds the test environment in layers: a host with the application tables, then a running tax
 * office, then a recording portal. Each SetUp calls its base first because it needs what the base
 * started, and the two upper layers release their own part before the base tears down. The SQL
 * helpers work on the host's database and report its error text.
 */
#include "DunmereTestSupport.h"

#include "RecordingPlatformManager.h"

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
  // The upgrade service is given plain XML, so the shipped file is deciphered in place and written
  // to the test's own root.
  TDes(UpgradeFileCipherKey()).CryptBytes(data, true);
  const QString file = WriteFile(root.Path() + QStringLiteral("/DKDJUpgrade.xml"), data);
  ASSERT_EQ(DBUpgradeService()->Upgrade(file, GetDBMechanism().get(), nullptr), 0)
      << DBUpgradeService()->GetLastError();
}

void DunmereTest::Exec(const QString& sql) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  // The assertion leaves only this function; the calling test continues after a failed script.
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
  // Port 0 lets the system choose, so the client's configuration can only be written after Start
  // has returned the number.
  const int port = office->Start(0);
  GetSubAppInfo()->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
  GetSubAppInfo()->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
}

void DunmereOfficeTest::TearDown() {
  // Harmless when a test has already stopped the office itself.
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
