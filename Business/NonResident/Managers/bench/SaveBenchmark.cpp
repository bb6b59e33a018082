// How long one save of 100,000 items of one kind takes, against a plain
// prepared insert of the same rows into a table of the same columns in one
// transaction, and the load of them. Prints the times and the ratio; not a test.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"

#include <QDir>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kRows = 100000;

// The labour table's columns that the regular-wage kind writes.
const char* const kBaselineTable =
    "CREATE TABLE T (KJYWRID INTEGER, NSRID TEXT, QSRQ TEXT, ZZRQ TEXT, SDYF TEXT, SDXM TEXT, KJYF TEXT, SJLY "
    "INTEGER, SRE REAL, MSSD REAL, JCFY REAL, QT REAL, SSKCS REAL, SQKCXMHJ REAL, SREHS REAL, SJJZE REAL, JZLX INTEGER, "
    "ZYKCDJZE REAL, MSXMHJ REAL, KCJJCXMHJ REAL, YNSSDE REAL, SL REAL, YNSE REAL, JMSE REAL, YINGKJSE REAL, YKJSE REAL, "
    "YBTSE REAL, BZ TEXT)";

double BaselineSeconds(const QString& folder) {
  const QByteArray path = (folder + QStringLiteral("/baseline.db")).toUtf8();
  std::remove(path.constData());
  sqlite3* db = nullptr;
  sqlite3_open(path.constData(), &db);
  sqlite3_exec(db, kBaselineTable, nullptr, nullptr, nullptr);
  QElapsedTimer timer;
  timer.start();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO T VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
                     "?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28)",
                     -1, &insert, nullptr);
  for (int i = 0; i < kRows; ++i) {
    const QByteArray nsrId = QByteArray("N") + QByteArray::number(i);
    sqlite3_bind_int(insert, 1, 7);
    sqlite3_bind_text(insert, 2, nsrId.constData(), static_cast<int>(nsrId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, "2019-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, "2019-01-31", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 5, "201901", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 6, "0102", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 7, "201902", -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 8, 0);
    for (int column = 9; column <= 27; ++column) sqlite3_bind_double(insert, column, column == 9 ? 10000.0 : 0.0);
    sqlite3_bind_int(insert, 17, 0);
    sqlite3_bind_text(insert, 28, "", -1, SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  sqlite3_close(db);
  return seconds;
}

class SaveBenchmark : public HostTest {};

TEST_F(SaveBenchmark, OneSaveOfAHundredThousandWageItems) {
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(7);
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL1234X"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("201901"), 0, nullptr));

  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerWJRZCGZXJ();
  ASSERT_EQ(manager->Init(), 0);
  IntfPtr<IKel_FJM_TaxItems> items;
  manager->NewTaxItems(items);
  for (int i = 0; i < kRows; ++i) {
    IntfPtr<IKel_FJM_TaxItem> item;
    ASSERT_EQ(manager->NewTaxItem(item, QString()), 0);
    item->SetNSRID(QStringLiteral("N%1").arg(i));
    item->SetSRE(Currency(10000));
    items->AddTaxItem(item.get());
  }
  QElapsedTimer timer;
  timer.start();
  QString option = QStringLiteral("SAVETYPE=INSERT;");
  ASSERT_EQ(manager->SaveObjects(items.get(), option, nullptr), 0) << manager->GetErrorInfo()->GetText().toStdString();
  const double saved = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  const double baseline = BaselineSeconds(root.Path());
  std::printf("save of %d items: %.3f s; plain prepared insert: %.3f s; ratio %.1f\n", kRows, saved, baseline,
              saved / baseline);

  // The same rows read back, as a view shows the month.
  IntfPtr<IKel_FJM_TaxQueryCondition> condition;
  manager->NewQueryCondition(condition);
  IntfPtr<IKel_FJM_TaxItems> loaded;
  timer.restart();
  ASSERT_EQ(manager->LoadObjects(loaded, true, false, condition.get(), nullptr, nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(loaded->GetCount(), kRows);
  std::printf("load of %d items: %.3f s\n", kRows, static_cast<double>(timer.nsecsElapsed()) / 1e9);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("BREVIK_STAGE_DIR")) qputenv("BREVIK_STAGE_DIR", BREVIK_BENCH_STAGE_DIR);
  if (qEnvironmentVariableIsEmpty("BREVIK_DATA_ROOT"))
    qputenv("BREVIK_DATA_ROOT", (QDir::tempPath() + QStringLiteral("/brevik-bench")).toLocal8Bit());
  return RUN_ALL_TESTS();
}
