/*
 * Prepares the database, agent and income month that a bulk-operation test starts from, and reads
 * back what an operation left behind. SetUp starts the host, empties the tables the tests write
 * and only then makes the test agent current and moves to March 2019. Persons then enter through
 * the taxpayer store, sheets through the Excel service, and statements and queries go straight to
 * the database. These helpers rely on the services of the started host, so a derived fixture calls
 * SetUp here first and TearDown last.
 */
#include "BulkTestSupport.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/FileHelpers.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

#include <QDir>
#include <QStringDecoder>

void BulkTest::SetUp() {
  ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString();
  ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();
  // Whole tables are emptied, whatever agent their rows belong to: the data folder can hold rows
  // of an earlier test, which would change what the next one counts.
  for (const char* table :
       {"NSRJCXXZB", "Kel_FJM_SBZB", "Kel_FJM_SBCB", "Kel_FJM_LDSDB", "Kel_FJM_FLDSDB", "Kel_FJM_JMMXB",
        "Kel_FJM_SSXDSXB", "Kel_FJM_GQZRFB", "Kel_FJM_GQZR_CRFMXB", "Kel_FJM_GQZR_SRFMXB"})
    Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(kTestAgent);
  // The declaration record, which every real save updates, is keyed by the agent's number.
  agent->SetNSRSBH(QStringLiteral("91310000MA1FL1234X"));
  agent->SetKJYWRBM(QStringLiteral("91310000MA1FL1234X"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("201903"), 0, nullptr));
}

void BulkTest::TearDown() { host.Shutdown(); }

void BulkTest::AddPersons(const QStringList& persons) {
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  const IntfPtr<INsrItems> list = store->NewNsrItems();
  for (const QString& text : persons) {
    const QStringList fields = text.split(QLatin1Char('|'));
    const IntfPtr<INsrItem> person = store->NewNsrItem();
    person->SetNSRID(fields[0]);
    person->SetXM(fields[1]);
    person->SetZZLX(QStringLiteral("208"));
    person->SetZZHM(fields[2]);
    // A missing fourth field reads as an empty string and so as 0, while the fifth needs the size
    // check because operator[] must stay in range: "N1|Alice|E001" gives state 0 and type 99.
    person->SetNSRZT(fields.value(3).toInt());
    person->SetSFWJR(true);
    person->SetRZSGCYLX(fields.size() > 4 ? fields[4].toInt() : 99);
    list->Add(person.get());
  }
  // A failed assertion leaves only this helper; the calling test goes on unless it checks for
  // fatal failures.
  ASSERT_EQ(store->SaveNsrItems(list.get(), QStringLiteral("SAVETYPE=INSERT;"), 0, 0), 0)
      << store->GetErrorInfo()->GetText().toStdString();
  store->Reset();
}

void BulkTest::Exec(const QString& sql) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  ASSERT_TRUE(command->ExecuteSQL(sql)) << sql.toStdString() << ": " << command->GetLastError().toStdString();
}

QString BulkTest::Scalar(const QString& sql) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  EXPECT_TRUE(query->OpenSQL(sql)) << sql.toStdString() << ": " << query->GetLastError().toStdString();
  // A query that fails is reported and then gives the same empty string as one without rows.
  return query->IsOpen() && !query->Eof() ? query->Fields(0)->AsString() : QString();
}

QString BulkTest::ReportOf(IKel_FJM_TaxItemManager& manager) {
  const IntfPtr<IErrorInfo> errors = manager.GetErrorInfo();
  // Searched from the newest entry back, so a report left by an earlier operation is not taken for
  // the last one's. Without a report the result is empty.
  for (int i = errors->GetCount() - 1; i >= 0; --i) {
    if (errors->GetErrorCode(i) != kReportFileErrorCode) continue;
    QByteArray bytes;
    ReadFileToString(errors->GetErrorText(i), bytes);
    // The client's own result files are UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // The decoder knows of bad bytes only once it has decoded them, so this check follows the
    // decode call.
    EXPECT_FALSE(utf8.hasError()) << "the report is not UTF-8";
    return text;
  }
  return {};
}

QString BulkTest::TempPath(const QString& name) const {
  const QString folder = qEnvironmentVariable("BREVIK_DATA_ROOT") + QStringLiteral("/files");
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + name;
}

TExcelColumnInfoRec MapEntry(const char* name, const char* caption, int column) {
  TExcelColumnInfoRec entry;
  entry.Name = QString::fromUtf8(name);
  entry.Caption = QString::fromUtf8(caption);
  // The star is put before every caption, also for columns that the tests' sheets head without
  // one, such as 所得项目.
  entry.ExcelCaption = QStringLiteral("*") + entry.Caption;
  entry.ExcelColumn = column;
  return entry;
}

QString Utf8(const char* text) { return QString::fromUtf8(text); }

void WriteSheet(const QString& fileName, const QStringList& rows) {
  const IntfPtr<IExcelService> excel = GetExcelService();
  excel->NewWorkBook();
  const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
  for (int row = 0; row < rows.size(); ++row) {
    // An empty row string splits into one empty cell, so it still takes up a sheet row and the
    // rows below keep their numbers.
    const QStringList cells = rows[row].split(QLatin1Char('|'));
    for (int column = 0; column < cells.size(); ++column) sheet->SetCellText(column, row, cells[column]);
  }
  ASSERT_TRUE(excel->SaveFile(fileName)) << excel->GetLastError().toStdString();
  excel->CloseFile();
}
