// How long the month's resident tax calculation takes for 50,000 wage items
// in December with the eleven earlier months stored and computed, against
// the same data work done straight on SQLite: a plain read of the year's
// rows, every column into typed values, plus a prepared insert of the
// computed rows into the calculation table as the host's schema makes it.
// The taxpayer register is read before the clock starts, as the views have
// it at hand. Prints the times, the ratio and the peak resident memory; not
// a test.

#include "Business/NonResident/Managers/bench/BenchBaselines.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/YKYJCalcManagerIntf.h"
#include "Host/Services/tests/HostTestSupport.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kPersons = 50000;

class ResidentCalcTaxBenchmark : public HostTest {};

void Execute(const QString& sql) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(sql)) << command->GetLastError().toStdString();
}

// A statement over the persons 0 to kPersons - 1.
QString ForEachPerson(const QString& insert, const QString& select) {
  return QStringLiteral("%1 WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2) %3 FROM n")
      .arg(insert)
      .arg(kPersons - 1)
      .arg(select);
}

TEST_F(ResidentCalcTaxBenchmark, DecemberOfFiftyThousandWageItems) {
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(12);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202412"), 0, nullptr));

  ASSERT_TRUE(GetDBMechanism()->BeginTransaction());
  Execute(ForEachPerson(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ)"),
                        QStringLiteral("SELECT 12, 'N' || i, 'G' || i, 'X' || i, '201', 'ID' || i, 10, '2020-01-01'")));
  // Eleven computed months and December's items to compute, with wages, social insurance and special additional
  // deductions; the earlier months' tax stands in as withheld.
  for (int month = 1; month <= 12; ++month) {
    const QString sdyf = QStringLiteral("2024%1").arg(month, 2, 10, QLatin1Char('0'));
    Execute(ForEachPerson(
        QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, KJYF, SDXM, SRE, JBYLAOBXF, BQZXKCHJ, "
                       "SYLRZC, BQZXFJKCHJ, KCJJCHJ, YBTSE, GXBZ)"),
        QStringLiteral("SELECT 12, 'N' || i, '%1', '%1', '0101', 10000 + i % 20000, 800, 800, %2, %2, 800, %3, %4")
            .arg(sdyf)
            .arg(3000 * month)
            .arg(month < 12 ? 100 : 0)
            .arg(month < 12 ? 0 : 1)));
  }
  ASSERT_TRUE(GetDBMechanism()->Commit());
  ASSERT_EQ(TaxNsrManager()->GetKeyedNsrItems()->GetCount(), kPersons);

  IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  ASSERT_TRUE(calc);
  QElapsedTimer timer;
  timer.start();
  ASSERT_EQ(calc->CalcTax(nullptr), 0) << calc->GetErrorInfo()->GetText().toStdString();
  const double seconds = Seconds(timer);

  const QString database = root.Path() + QStringLiteral("/database/brevik.db");
  int64_t rows = 0;
  const double read = PlainSelectSeconds(
      database,
      QStringLiteral("SELECT * FROM Kel_YKYJ_GZXJB WHERE KJYWRID = 12 AND SDYF >= '202401' AND SDYF <= '202412'"),
      rows);
  ASSERT_EQ(rows, 12 * kPersons);
  const double insert = PreparedInsertOfEveryColumnSeconds(root.Path() + QStringLiteral("/baseline.db"),
                                                           SchemaOf(database, QStringLiteral("Kel_YKYJ_GZXJJSB")),
                                                           QStringLiteral("Kel_YKYJ_GZXJJSB"), kPersons);
  const double baseline = read + insert;
  std::printf(
      "CalcTax of %d wage items with 11 earlier months: %.3f s; plain read of the year's %lld rows %.3f s + "
      "insert of the computed rows %.3f s = %.3f s; ratio %.2f\n",
      kPersons, seconds, static_cast<long long>(rows), read, insert, baseline, Ratio(seconds, baseline));
  PrintPeakResidentMemory();
  calc = nullptr;
}

}  // namespace
