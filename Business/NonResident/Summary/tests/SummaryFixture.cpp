/*
 * Starts the host, loads the deliverable, empties the two tables and sets the current agent and
 * month, then hands the tests a database and a manager to work with. The SQL helpers go straight
 * to the database, so a test can fill or check the tables without the manager under test.
 */
#include "SummaryFixture.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"

void SummaryFixture::SetUp() {
  // A failed ASSERT in SetUp ends it and gtest then skips the test body, so later members may
  // still be null in TearDown.
  ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString();
  // The manager comes from the deliverable that registers it.
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();
  db = GetDBMechanism();
  ASSERT_TRUE(db);
  for (const char* table : {"Kel_FJM_LDSDB", "Kel_FJM_SBCB"})
    Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(kAgent);
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QString::fromUtf16(kMonth), 0, nullptr));
  manager = Kel_FJM_SBCBManager();
  ASSERT_TRUE(manager);
}

void SummaryFixture::TearDown() {
  // Both pointers are dropped while the libraries behind them are still loaded; Shutdown comes
  // last.
  manager = nullptr;
  db = nullptr;
  host.Shutdown();
}

void SummaryFixture::Exec(const QString& sql) {
  const IntfPtr<IDBCommand> command = db->NewCommand();
  // A failed ASSERT leaves only this helper; the calling test goes on, marked as failed.
  ASSERT_TRUE(command->ExecuteSQL(sql)) << sql.toStdString() << ": " << command->GetLastError().toStdString();
}

QVariant SummaryFixture::Scalar(const QString& sql) {
  const IntfPtr<IDBQuery> query = db->NewQuery();
  EXPECT_TRUE(query->OpenSQL(sql)) << sql.toStdString() << ": " << query->GetLastError().toStdString();
  if (!query->IsOpen() || query->Eof()) return {};
  const IntfPtr<IDBValue> value = query->Fields(0);
  // A NULL column gives an invalid value, the same as no row.
  return value->IsNull() ? QVariant() : QVariant(value->AsString());
}

int SummaryFixture::SummaryRows(const QString& where) {
  return Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_SBCB WHERE ") + where).toInt();
}

void SummaryFixture::AddTaxItem(const QString& nsrid, const QString& sdxm, double sre, double ynse, double ykjse) {
  const IntfPtr<IDBCommand> command = db->NewCommand();
  // MSSD, YINGKJSE and YBTSE are derived: 1000, 100 and 40 give 100, 100 and 60.
  command->SetSQL(
      QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, SRE, MSSD, YNSE, YINGKJSE, "
                     "YKJSE, YBTSE) VALUES (:A, :N, :M, :X, :S, :S / 10, :Y, :Y, :K, :Y - :K)"));
  const IntfPtr<IDBParams> params = command->GetParams();
  params->SetParam(QStringLiteral("A"), kAgent);
  params->SetParam(QStringLiteral("N"), nsrid);
  params->SetParam(QStringLiteral("M"), QString::fromUtf16(kMonth));
  params->SetParam(QStringLiteral("X"), sdxm);
  params->SetParam(QStringLiteral("S"), sre);
  params->SetParam(QStringLiteral("Y"), ynse);
  params->SetParam(QStringLiteral("K"), ykjse);
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString();
}

QString SummaryFixture::ManagerErrors() {
  IntfPtr<IErrorInfo> errors;
  manager->GetErrorInfo(errors);
  return errors->GetText();
}
