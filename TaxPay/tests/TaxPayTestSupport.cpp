/*
 * Prepares the surroundings the payment tests run in: the host with two plugin libraries, a fixed
 * company as the current agent and the month 202403. The SQL helpers work on the database
 * directly, so rows can be set up and checked without the manager. Their failures are reported
 * through the test framework.
 */
#include "TaxPayTestSupport.h"

void TaxPayTest::SetUp() {
  HostTest::SetUp();
  // A failed load leaves SetUp before the agent is entered, and the framework then skips the test
  // body.
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();
  tessivar = host.LoadDeliverable(QStringLiteral("Tessivar"));
  ASSERT_TRUE(tessivar) << host.LastError().toStdString();
  EnterTestAgent();
}

void EnterTestAgent() {
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  // The same id is the default agent of TDeclarationRow, so rows from AddDeclaration belong to the
  // current agent unless a test says otherwise.
  agent->SetKJYWRID(kAgent);
  agent->SetNSRSBH(kAgentCode);
  agent->SetKJYWRBM(kAgentCode);
  agent->SetNSRMC(QStringLiteral("北京海淀测试一有限公司"));
  agent->SetZGSWJG(QStringLiteral("11101080000"));
  agent->SetValue(QStringLiteral("ZGSWJGMC"), QStringLiteral("国家税务总局北京市海淀区税务局"));
  agent->SetDJXH(QStringLiteral("10111010800000001"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202403"), 0, nullptr));
}

void TaxPayTest::TearDown() { HostTest::TearDown(); }

void TaxPayTest::Exec(const QString& sql) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  command->SetSQL(sql);
  ASSERT_TRUE(command->Execute()) << command->GetLastError().toStdString() << " " << sql.toStdString();
}

int TaxPayTest::Count(const QString& sql) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  EXPECT_TRUE(query->OpenSQL(sql)) << query->GetLastError().toStdString();
  // COUNT(*) yields a row even for an empty table, so -1 cannot be mistaken for a real count.
  return query->Eof() ? -1 : query->Fields(0)->AsInteger();
}

QString TaxPayTest::Scalar(const QString& sql) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  EXPECT_TRUE(query->OpenSQL(sql)) << sql.toStdString();
  return query->Eof() ? QString() : query->Fields(0)->AsString();
}

void TaxPayTest::AddDeclaration(const TDeclarationRow& row) {
  // %9 stands twice, so YBTSE and YINGKJSE get the same amount: with ybtse 300 and ykjse 120 the
  // row holds 300, 120 and 300.
  Exec(QStringLiteral("INSERT INTO %1 (KJYWRID, SDYF, WYSBH, SBCS, SBBZ, SBFKBZ, KKFKBZ, YBTSE, YKJSE, YINGKJSE, ZFBZ) "
                      "VALUES (%2, '%3', '%4', %5, %6, %7, %8, %9, %10, %9, -2)")
           .arg(QLatin1String(row.table))
           .arg(row.agent)
           .arg(QLatin1String(row.month), QLatin1String(row.wysbh))
           .arg(row.sbcs)
           .arg(row.sbbz)
           .arg(row.sbfkbz)
           .arg(row.kkfkbz)
           .arg(row.ybtse)
           .arg(row.ykjse));
}

IntfPtr<ITaxPayG3PCQueryCondition> TaxPayTest::Months(const QString& from, const QString& to) {
  const IntfPtr<ITaxPayG3PCQueryCondition> condition = Manager()->NewPCQueryCondition();
  condition->SetSDYF_Q(from);
  condition->SetSDYF_Z(to);
  return condition;
}
