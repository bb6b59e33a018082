/*
 * Supplies the fixture and helpers shared by the manager tests. SetUp loads the Quarrin library
 * and fixes the income month and the agent; the Add helpers then write rows straight into the
 * tables, under the same agent id 12 that UseAgent sets.
 */
#include "ManagerTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"

void Execute(const QString& script) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  // A failed ASSERT leaves only this function: the test is marked as failed, but the caller runs
  // on.
  ASSERT_TRUE(command->ExecuteSQL(script)) << command->GetLastError().toStdString();
}

void ManagerTest::SetUp() {
  HostTest::SetUp();
  // The counting factory is in place before the library is loaded.
  UseCountingFactory();
  quarrin = host.LoadDeliverable(QStringLiteral("Quarrin"));
  ASSERT_TRUE(quarrin) << host.LastError().toStdString();
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("201902"), 0, nullptr));
  UseAgent(false);
}

void ManagerTest::TearDown() {
  UseInstallDir({});
  HostTest::TearDown();
}

void ManagerTest::UseAgent(bool group) {
  const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
  company->SetKJYWRID(12);
  company->SetValue(QStringLiteral("SFSS"), group ? QStringLiteral("1") : QStringLiteral("0"));
  GlobalVars()->SetCurrentKjywr(company.get());
  ASSERT_EQ(GetCurrentKjywr()->IsGroupAgent(), group);
}

QString ManagerTest::UseBareInstall() {
  const QString install = root.Path() + QStringLiteral("/install");
  CopyShippedCodeDicts(install);
  UseInstallDir(install);
  return install + QStringLiteral("/Config/");
}

// Expects thirteen SQL literals, from NSRID to RZSGRQ, already quoted. The reset makes the
// register read the new row.
void ManagerTest::AddPerson(const QString& values) {
  Execute(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, GJ, XB, NSRZT, SFGY, SFGDTZZ, "
                         "SFCJLSGL, SFWJR, RZSGRQ) VALUES (12, %1)")
              .arg(values));
  TaxNsrManager()->Reset();
}

// Takes five literals, NSRID to YBTSE; the remaining columns are fixed.
void ManagerTest::AddLabourRow(const QString& values) {
  Execute(QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, SRE, YBTSE, KJYF, QSRQ, ZZRQ) "
                         "VALUES (12, %1, '201903', '2019-02-01', '2019-02-28')")
              .arg(values));
}

void ManagerTest::AddWageRows(int count, const QString& month) {
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  ASSERT_TRUE(db->BeginTransaction());
  const IntfPtr<IDBCommand> command = db->NewCommand();
  command->SetSQL(
      QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, SRE) "
                     "VALUES (12, :NSRID, :SDYF, '0102', :SRE)"));
  const IntfPtr<IDBParams> params = command->GetParams();
  // Row i gets NSRID P followed by i and SRE 1000 + i, so a count of 3 ends with P2 and 1002.
  for (int i = 0; i < count; ++i) {
    params->SetTextParam(QStringLiteral("NSRID"), QStringLiteral("P%1").arg(i));
    params->SetTextParam(QStringLiteral("SDYF"), month);
    params->SetParam(QStringLiteral("SRE"), 1000 + i);
    ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
  }
  ASSERT_TRUE(db->Commit());
}

QString ManagerTest::LastLoadSQL() {
  const QString prefix = QStringLiteral("查询SQL:");
  // Searches from the newest entry back; the signed index lets an empty log end the loop at once.
  for (qsizetype i = Counter().Logged().size() - 1; i >= 0; --i)
    if (const QString& line = Counter().Logged()[i]; line.contains(prefix))
      return line.mid(line.indexOf(prefix) + prefix.size());
  return {};
}

QStringList ManagerTest::NsrIds(IKel_FJM_TaxItems* items) {
  QStringList ids;
  // A null list gives no ids.
  for (int i = 0; items && i < items->GetCount(); ++i) {
    IntfPtr<IKel_FJM_TaxItem> item;
    items->GetTaxItem(i, item);
    ids << item->GetNSRID();
  }
  return ids;
}
