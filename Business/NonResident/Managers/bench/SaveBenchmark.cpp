// How long one save of 100,000 items of one kind takes, against a plain
// prepared insert of the same rows into the labour table as the host's
// schema makes it (its columns and indexes) in one transaction; and their
// load, against a plain SELECT of the same rows reading every column into
// typed values. Prints the times, the ratios and the peak resident memory;
// not a test.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"

#include "BenchBaselines.h"

#include <QElapsedTimer>

namespace {

constexpr int kRows = 100000;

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
  const double saved = Seconds(timer);
  const QString database = root.Path() + QStringLiteral("/database/brevik.db");
  const QString schema = SchemaOf(database, manager->GetTableName());
  ASSERT_FALSE(schema.isEmpty());
  const double baseline = PreparedInsertSeconds(root.Path() + QStringLiteral("/baseline.db"), schema, kRows);
  PrintAgainstBaseline(QStringLiteral("save of %1 items").arg(kRows), saved, QStringLiteral("plain prepared insert"),
                       baseline);

  // The same rows read back, as a view shows the month after saving it: the
  // view's list is replaced by the loaded one.
  items = nullptr;
  IntfPtr<IKel_FJM_TaxQueryCondition> condition;
  manager->NewQueryCondition(condition);
  IntfPtr<IKel_FJM_TaxItems> loaded;
  timer.restart();
  ASSERT_EQ(manager->LoadObjects(loaded, true, false, condition.get(), nullptr, nullptr), 0)
      << manager->GetErrorInfo()->GetText().toStdString();
  const double load = Seconds(timer);
  ASSERT_EQ(loaded->GetCount(), kRows);
  int64_t selected = 0;
  const double select =
      PlainSelectSeconds(database,
                         QStringLiteral("SELECT t.* FROM %1 t WHERE t.KJYWRID=7 AND SDXM = '%2' order by t.rowid asc")
                             .arg(manager->GetTableName(), manager->GetSDXM()),
                         selected);
  ASSERT_EQ(selected, kRows);
  PrintAgainstBaseline(QStringLiteral("load of %1 items").arg(kRows), load, QStringLiteral("plain select"), select);
  PrintPeakResidentMemory();
}

}  // namespace
