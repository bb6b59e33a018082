// How long the reduction manager takes to load a month of 100,000 income
// rows with a reduction and 100,000 stored matters (Init "FORCEUPDATE"),
// against a plain read of the same rows straight from SQLite: the income
// rows as the summary query aggregates them and the stored matters, every
// column into typed values. The taxpayer register is read before the clock
// starts, as the views have it at hand. Prints the times, the ratio and the
// peak resident memory; not a test.

#include "Business/NonResident/Managers/bench/BenchBaselines.h"
#include "Business/NonResident/Schedules/f_Kel_FJM_JMXXMgrIntf.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Host/Services/tests/HostTestSupport.h"

#include <QElapsedTimer>

namespace {

constexpr int kRows = 100000;

class ReductionInitBenchmark : public HostTest {};

void Execute(const QString& sql) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString();
}

// Statements over the numbers 0 to kRows - 1.
QString ForEachRow(const char* insert, const char* select) {
  return QStringLiteral("%1 WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2) %3 FROM n")
      .arg(QLatin1String(insert))
      .arg(kRows - 1)
      .arg(QLatin1String(select));
}

TEST_F(ReductionInitBenchmark, InitOfAHundredThousandRowsAndMatters) {
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(7);
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202401"), 0, nullptr));

  ASSERT_TRUE(GetDBMechanism()->BeginTransaction());
  Execute(ForEachRow("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, GJ, SFWJR)",
                     "SELECT 7, 'N' || i, 'G' || i, 'X' || i, '208', 'E' || i, '840', 1"));
  Execute(ForEachRow("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM, JMSE)",
                     "SELECT 7, 'N' || i, '202401', '0102', 100"));
  Execute(ForEachRow("INSERT INTO Kel_FJM_JMMXB (KJYWRID, NSRID, SDYF, SDXM, JMSX, JMXZ, JMJE, JMFS, SJLY)",
                     "SELECT 7, 'N' || i, '202401', '0102', 'SX1', 'XZ1', 100, 0, 0"));
  ASSERT_TRUE(GetDBMechanism()->Commit());
  ASSERT_EQ(TaxNsrManager()->GetKeyedNsrItems()->GetCount(), kRows);

  IntfPtr<IKel_FJM_JMXXManager> manager = Kel_FJM_JMXXManager();
  QElapsedTimer timer;
  timer.start();
  ASSERT_EQ(manager->Init(QStringLiteral("202401"), QStringLiteral("FORCEUPDATE")), 0);
  const double init = Seconds(timer);
  IntfPtr<IKel_FJM_JMSummarys> summarys;
  manager->GetJMSESummarys(summarys);
  ASSERT_EQ(summarys->GetCount(), kRows);
  ASSERT_EQ(summarys->GetState(), JMState_Filled);

  const QString database = root.Path() + QStringLiteral("/database/brevik.db");
  int64_t rows = 0, matters = 0;
  const double baseline =
      PlainSelectSeconds(database,
                         QStringLiteral("SELECT NSRID, SDYF, SDXM, sum(JMSE)*1.00 as JMSE FROM Kel_FJM_LDSDB WHERE "
                                        "KJYWRID = 7 AND SDYF = '202401' AND JMSE <> 0 GROUP BY NSRID, SDXM"),
                         rows) +
      PlainSelectSeconds(
          database, QStringLiteral("SELECT * FROM Kel_FJM_JMMXB WHERE KJYWRID = 7 AND SDYF = '202401' AND JMFS = 0"),
          matters);
  ASSERT_EQ(rows, kRows);
  ASSERT_EQ(matters, kRows);
  PrintAgainstBaseline(QStringLiteral("Init of %1 income rows and %1 stored matters").arg(kRows), init,
                       QStringLiteral("plain read"), baseline);
  PrintPeakResidentMemory();
  summarys = nullptr;
  manager = nullptr;
}

}  // namespace
