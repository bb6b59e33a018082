// Imports a workbook of 50,000 labour-remuneration rows and reports the rows
// per second, with the share of the time spent reading the file, computing
// and checking the rows, and saving them; against a baseline of reading the
// same workbook's cells through the host's Excel service plus the save of
// the same items, and with the peak resident memory. Run by hand in a
// release build:
//   BREVIK_DATA_ROOT=<empty folder> NonResidentImportBenchmark [rows]
// (the build's staged installation unless BREVIK_STAGE_DIR names another).

#include "Business/NonResident/Managers/tests/BulkTestSupport.h"

#include "BenchBaselines.h"

#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

class ImportBenchmark : public BulkTest {
 public:
  void TestBody() override {}
  using BulkTest::AddPersons;
  using BulkTest::SetUp;
  using BulkTest::TearDown;
  using BulkTest::TempPath;
};

}  // namespace

int RunBenchmark(int argc, char** argv) {
  const int rows = CountArgument(argc, argv, 50000, "rows");
  if (rows < 0) return 2;
  ImportBenchmark bench;
  bench.SetUp();
  // The declaration totals of the save need the agent's identification number.
  GetCurrentKjywr()->SetNSRSBH(QStringLiteral("91310000MA1FL1234X"));
  QStringList persons;
  for (int i = 0; i < rows; ++i) persons << QStringLiteral("N%1|P%1|E%1").arg(i);
  bench.AddPersons(persons);

  const QString file = bench.TempPath(QStringLiteral("benchmark.xlsx"));
  IntfPtr<IExcelService> excel = GetExcelService();
  excel->NewWorkBook();
  IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  const QStringList header{QStringLiteral("*姓名"), QStringLiteral("*证照类型"), QStringLiteral("*证照号码"),
                           QStringLiteral("所得项目"), QStringLiteral("*收入")};
  for (int c = 0; c < header.size(); ++c) sheet->SetCellText(c, 0, header[c]);
  for (int i = 0; i < rows; ++i) {
    sheet->SetCellText(0, i + 1, QStringLiteral("P%1").arg(i));
    sheet->SetCellText(1, i + 1, QStringLiteral("外国护照"));
    sheet->SetCellText(2, i + 1, QStringLiteral("E%1").arg(i));
    sheet->SetCellText(3, i + 1, QStringLiteral("一般劳务报酬所得"));
    sheet->SetCellNumber(4, i + 1, 1000 + i % 5000);
  }
  if (!excel->SaveFile(file)) {
    std::fprintf(stderr, "%s\n", excel->GetLastError().toUtf8().constData());
    return 1;
  }
  excel->CloseFile();

  const TExcelColumnInfoRecs map{MapEntry("XM", "姓名", 0), MapEntry("ZZLX", "证照类型", 1),
                                 MapEntry("ZZHM", "证照号码", 2), MapEntry("SDXM", "所得项目", 3),
                                 MapEntry("SRE", "收入", 4)};
  // Quarrin's own manager imports and saves, as the client does: a save
  // takes only items of its own classes.
  IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerLWBC();
  if (!manager || manager->Init() != 0) return 1;
  IntfPtr<IKel_FJM_TaxItems> items, errors;
  manager->NewTaxItems(items);
  manager->NewTaxItems(errors);

  QElapsedTimer timer;
  timer.start();
  // Every cell of the map, as the import reads it.
  if (!excel->OpenFile(file)) return 1;
  {
    const IntfPtr<IExcelSheet> opened = excel->GetWorkBook()->GetActiveSheet();
    qsizetype characters = 0;
    for (int row = 1; row <= rows; ++row)
      for (int column = 0; column < header.size(); ++column) characters += opened->GetCellText(column, row).size();
    if (characters == 0) return 1;
  }
  excel->CloseFile();
  const double reading = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  timer.restart();
  if (manager->ImportExcelObjects(file, items.get(), errors.get(), false, map, nullptr) != 0) return 1;
  const double importing = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  timer.restart();
  QString option = QStringLiteral("SAVETYPE=INSERT;");
  const int32_t saved = manager->SaveObjects(items.get(), option, nullptr);
  const double saving = static_cast<double>(timer.nsecsElapsed()) / 1e9;

  const double computing = importing - reading;
  const double total = importing + saving;
  std::printf("%d rows (%d imported, %d refused), save result %d\n", rows, items->GetCount(), errors->GetCount(),
              saved);
  std::printf("%.0f rows/s; reading %.0f%%, computing %.0f%%, saving %.0f%% of %.2f s\n", rows / total,
              100 * reading / total, 100 * computing / total, 100 * saving / total, total);
  std::printf("baseline (reading the cells %.2f s + the save %.2f s): %.2f s; ratio %.2f; %.1f us computing a row\n",
              reading, saving, reading + saving, total / (reading + saving), 1e6 * computing / rows);
  PrintPeakResidentMemory();
  if (saved != 0) std::printf("save: %s\n", manager->GetErrorInfo()->GetText().toUtf8().constData());
  // Everything of Quarrin and of the host's services goes before they are unloaded.
  items = errors = nullptr;
  manager = nullptr;
  sheet = nullptr;
  excel = nullptr;
  bench.TearDown();
  return 0;
}
