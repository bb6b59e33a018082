// The bulk work of the resident managers over many items: a batch change of
// a column computes every item's tax again and stores all or nothing; zero
// income items are made for the persons a kind takes who have none; an
// earlier month is copied for the persons still taken; items export to a
// workbook or a text file with the kind's exported columns.

#include "ResidentTestSupport.h"

#include "Common/Framework/ExcelServiceIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Drives the resident item managers against a real test database and checks the stored rows as
// well as the items in memory. The tests store items through a manager, run one bulk operation on
// them and then read the outcome back from the table, the loaded list or the exported file.
// Amounts are brought to two decimals before they are compared as text. The managers work on the
// current income month, so a test that needs another month changes the period before it makes or
// saves items.
class ResidentBulkTest : public ResidentWagesTest {
 protected:
  // The March wage items of A and B, stored.
  IntfPtr<IKel_YKYJ_TaxItems> StoredWages(const char* a, const char* b) {
    const IntfPtr<IKel_YKYJ_TaxItems> list =
        ListOf(*wages, {NewItem(*wages, QStringLiteral("A"), QLatin1String(a)).get(),
                        NewItem(*wages, QStringLiteral("B"), QLatin1String(b)).get()});
    EXPECT_EQ(wages->SaveObjects(list.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr), 0)
        << wages->GetErrorInfo()->GetText().toStdString();
    // Loaded again, so the tests work on items as the table returns them and not on the ones just
    // built.
    return Load(*wages);
  }
  // Picks the row by person alone, without a month, so it suits tests that keep a single month of
  // wages per person.
  QString Stored(const char* column, const char* nsrId) {
    return Currency::Parse(Scalar(QStringLiteral("SELECT %1 FROM Kel_YKYJ_GZXJB WHERE NSRID = '%2'")
                                      .arg(QLatin1String(column), QLatin1String(nsrId))))
        .ToFixed(2);
  }
  // Reads the item in memory, the counterpart of Stored: comparing the two shows whether list and
  // table agree after a change.
  static QString Value(IKel_YKYJ_TaxItems& items, int index, const char* path) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    items.GetTaxItem(index, item);
    return Currency::Parse(item->GetValue(QLatin1String(path))).ToFixed(2);
  }
};

// Starts from 30,000 and 20,000, which × 1.1 turns into 33,000 and 22,000. The tax follows as
// 18,000 at 3 % = 540 for A and 7,000 at 3 % = 210 for B.
TEST_F(ResidentBulkTest, AColumnChangeComputesEveryItemsTaxAndStoresIt) {
  IntfPtr<IKel_YKYJ_TaxItems> items = StoredWages("30000", "20000");
  ASSERT_EQ(items->GetCount(), 2);
  ASSERT_EQ(wages->ModifyEntireColumn(items.get(), QStringLiteral("×"), nullptr, QStringLiteral("1.1"),
                                      QStringLiteral("SRE")),
            0)
      << wages->GetErrorInfo()->GetText().toStdString();
  // March, three months of deductions: 33,000 - 15,000 at 3 %, 22,000 - 15,000 at 3 %.
  EXPECT_EQ(Stored("SRE", "A"), QStringLiteral("33000.00"));
  EXPECT_EQ(Stored("YBTSE", "A"), QStringLiteral("540.00"));
  EXPECT_EQ(Stored("SRE", "B"), QStringLiteral("22000.00"));
  EXPECT_EQ(Stored("YBTSE", "B"), QStringLiteral("210.00"));
  // The flag stays at 1 although the tax was computed along with the change: it takes a run of
  // CalcTax to bring it to 0, as the next test shows.
  EXPECT_EQ(Stored("GXBZ", "A"), QStringLiteral("1.00"));
  // Set by caption as the batch edit dialog names the column.
  const QString caption = wages->GetColumnInfos()->GetCaption(QStringLiteral("SRE"));
  ASSERT_FALSE(caption.isEmpty());
  ASSERT_EQ(wages->ModifyEntireColumn(items.get(), QStringLiteral("="), nullptr, QStringLiteral("25000"), caption), 0);
  EXPECT_EQ(Stored("SRE", "B"), QStringLiteral("25000.00"));
  // Both items now earn 25,000, so the first one owes 10,000 at 3 % = 300 whichever person it is.
  // The list passed in is updated too, not just the table.
  EXPECT_EQ(Value(*items, 0, "YBTSE"), QStringLiteral("300.00"));
}

// A alone could be changed, 30,000 less 5,000, but B would end at 1,000 - 5,000 = -4,000. One
// refused row has to stop the whole batch, or the month would be left half changed.
TEST_F(ResidentBulkTest, ARefusedRowLeavesEveryItemAndRowAsItWas) {
  IntfPtr<IKel_YKYJ_TaxItems> items = StoredWages("30000", "1000");
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  // Clears GXBZ to 0 first, so that a row written by the refused change would show by its flag
  // even if its amounts came out the same.
  ASSERT_EQ(calc->CalcTax(nullptr), 0);
  // The calculation wrote to the table, so the list is loaded again to hold the computed tax
  // before it is remembered.
  items = Load(*wages);
  const QString before = Value(*items, 0, "YBTSE");
  // B's income would fall below zero.
  EXPECT_EQ(wages->ModifyEntireColumn(items.get(), QStringLiteral("－"), nullptr, QStringLiteral("5000"),
                                      QStringLiteral("SRE")),
            -1);
  EXPECT_FALSE(wages->GetErrorInfo()->GetText().isEmpty());
  EXPECT_EQ(Stored("SRE", "A"), QStringLiteral("30000.00"));
  EXPECT_EQ(Stored("SRE", "B"), QStringLiteral("1000.00"));
  // Still 0 from the calculation: A's row was not stored again.
  EXPECT_EQ(Stored("GXBZ", "A"), QStringLiteral("0.00"));
  EXPECT_EQ(Value(*items, 0, "SRE"), QStringLiteral("30000.00"));
  EXPECT_EQ(Value(*items, 0, "YBTSE"), before);
  EXPECT_EQ(Value(*items, 1, "SRE"), QStringLiteral("1000.00"));

  // What cannot be changed is refused before any item is touched.
  struct TCase {
    const char* Op;
    const char* Column;
    const char* Message;
  };
  // Three different refusals: a column that does not exist, an operation SRE takes but XM does
  // not, and an operation unknown even for SRE.
  for (const TCase& refused : {TCase{"×", "NOSUCH", "列[NOSUCH]不存在，请检查。"},
                               TCase{"×", "XM", "不支持的操作[×]。"}, TCase{"%", "SRE", "不支持的操作[%]。"}}) {
    SCOPED_TRACE(refused.Column);
    EXPECT_EQ(wages->ModifyEntireColumn(items.get(), QString::fromUtf8(refused.Op), nullptr, QStringLiteral("2"),
                                        QLatin1String(refused.Column)),
              -1);
    EXPECT_EQ(wages->GetErrorInfo()->GetText(), QString::fromUtf8(refused.Message));
  }
  // Had one of the three refused calls been applied, × 2 would have made this 60,000.
  EXPECT_EQ(Value(*items, 0, "SRE"), QStringLiteral("30000.00"));
}

// For each kind, LoadNsrItems finds the persons lacking an item and GenerateZeroSRObjects makes
// one for each of them, in the table and in the loaded list. The persons C to G each fail the
// wages kind for a different reason or belong to the other kind.
TEST_F(ResidentBulkTest, ZeroIncomeItemsAreMadeForThePersonsTheKindTakesWithoutAnItem) {
  StoredWages("8000", "9000");
  // A stays in the register and loses the wage item, which makes A the one employee without one.
  Execute(QStringLiteral("DELETE FROM Kel_YKYJ_GZXJB WHERE NSRID = 'A'"));
  AddPerson(QStringLiteral("C"), QStringLiteral("丙"), kOther);
  AddPerson(QStringLiteral("D"), QStringLiteral("丁"), kSalesperson);
  AddPerson(QStringLiteral("E"), QStringLiteral("戊"), kBroker);
  AddPerson(QStringLiteral("F"), QStringLiteral("己"), kEmployee, 1);
  AddPerson(QStringLiteral("G"), QStringLiteral("庚"), kEmployee, 0, QStringLiteral("2024-04-01"));
  struct TCase {
    const char* Kind;
    IntfPtr<IKel_YKYJ_TaxItemManager> Manager;
    QStringList Persons;  // without an item of the kind in March, in the register's order
    QStringList Codes;    // the income items their zero items get, though "SDXM=0101;" is passed
  };
  // Both kinds are passed the same "SDXM=0101;", yet the labour items must get 0402 and 0403: the
  // code follows from the person's type and not from the option.
  const TCase cases[] = {
      // Only A: B has March wages, C is no employee, F is not in a normal state, G starts in April.
      {"wages", wages, {QStringLiteral("A")}, {QStringLiteral("0101")}},
      // The salesperson's and the broker's sub-items.
      {"cumulative labour",
       Categories()->GetLWBCAccumulateManager(),
       {QStringLiteral("D"), QStringLiteral("E")},
       {QStringLiteral("0402"), QStringLiteral("0403")}},
  };
  for (const TCase& kind : cases) {
    SCOPED_TRACE(kind.Kind);
    IntfPtr<INsrItems> persons;
    ASSERT_EQ(kind.Manager->LoadNsrItems(persons, 1, nullptr, nullptr, 0, 0), 0)
        << kind.Manager->GetErrorInfo()->GetText().toStdString();
    QStringList ids;
    for (int i = 0; i < persons->GetCount(); ++i) ids << persons->GetNsrItem(i)->GetNSRID();
    // Sorted so that the comparison does not hang on the order in which LoadNsrItems returns the
    // persons.
    ids.sort();
    EXPECT_EQ(ids, kind.Persons);
    IntfPtr<IKel_YKYJ_TaxItems> loaded = Load(*kind.Manager);
    const int before = loaded->GetCount();
    ASSERT_EQ(kind.Manager->GenerateZeroSRObjects(persons.get(), loaded.get(), nullptr, QStringLiteral("SDXM=0101;")),
              0)
        << kind.Manager->GetErrorInfo()->GetText().toStdString();
    // The new items are appended to the list handed in, so a view showing that list needs no
    // reload.
    EXPECT_EQ(loaded->GetCount(), before + persons->GetCount());
    QStringList codes;
    for (const QString& id : kind.Persons)
      codes << Scalar(QStringLiteral("SELECT SDXM FROM %1 WHERE NSRID = '%2' AND SDYF = '202403' AND SRE = 0")
                          .arg(kind.Manager->GetTableName(), id));
    // Reading the codes with SRE = 0 in March also proves that the items were stored, with no
    // income and in the current month.
    EXPECT_EQ(codes, kind.Codes);
    // Once made, nobody is left without an item.
    ASSERT_EQ(kind.Manager->LoadNsrItems(persons, 1, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(persons->GetCount(), 0);
  }
  // A kind that makes no zero items.
  IntfPtr<INsrItems> persons;
  // Refused with -1 instead of an empty list, so a caller can tell "not offered" from "nobody
  // left".
  EXPECT_EQ(Categories()->GetQNJManager()->LoadNsrItems(persons, 1, nullptr, nullptr, 0, 0), -1);
}

// C left on 20 February, so C has a February item to copy but is no longer taken in March.
TEST_F(ResidentBulkTest, AnEarlierMonthIsCopiedForThePersonsStillEmployedAndACopyAgainUpdatesIt) {
  AddPerson(QStringLiteral("C"), QStringLiteral("丙"), kEmployee);
  Execute(QStringLiteral("UPDATE NSRJCXXZB SET LZRQ = '2024-02-20' WHERE NSRID = 'C'"));
  // The leaving date was written straight to the table; without the reset the register could go on
  // using the person as read before.
  TaxNsrManager()->Reset();
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202402"), 0, nullptr));
  const IntfPtr<IKel_YKYJ_TaxItems> february =
      ListOf(*wages, {NewItem(*wages, QStringLiteral("A"), QStringLiteral("30000")).get(),
                      NewItem(*wages, QStringLiteral("B"), QStringLiteral("20000")).get(),
                      NewItem(*wages, QStringLiteral("C"), QStringLiteral("10000")).get()});
  ASSERT_EQ(wages->SaveObjects(february.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr), 0)
      << wages->GetErrorInfo()->GetText().toStdString();
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202403"), 0, nullptr));

  // The second round meets the rows of the first. It must report the same two copies and still
  // leave two March rows, so copying again updates and does not duplicate.
  for (int copy = 1; copy <= 2; ++copy) {
    SCOPED_TRACE(copy);
    QString message;
    ASSERT_EQ(wages->ImportFromPreMonth(QStringLiteral("202402"), message, nullptr, 0), 0)
        << wages->GetErrorInfo()->GetText().toStdString();
    // The call returns 0 although one person failed: a partial copy counts as success, and the
    // message carries the counts and names the person left out.
    EXPECT_TRUE(message.startsWith(QStringLiteral("成功复制【2】条，失败【1】条"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("纳税人[丙]"))) << message.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB WHERE SDYF = '202403'")), QStringLiteral("2"));
    // March on the year so far: 60,000 less three months of 5,000, at 10 % less 2,520.
    EXPECT_EQ(
        Currency::Parse(Scalar(QStringLiteral("SELECT YNSE FROM Kel_YKYJ_GZXJB WHERE NSRID = 'A' AND SDYF = '202403'")))
            .ToFixed(2),
        QStringLiteral("1980.00"));
  }
  QString message;
  // The current month cannot be copied onto itself.
  EXPECT_EQ(wages->ImportFromPreMonth(QStringLiteral("202403"), message, nullptr, 0), -1);
  // A month not written as six digits, yyyymm, is refused.
  EXPECT_EQ(wages->ImportFromPreMonth(QStringLiteral("2024-2"), message, nullptr, 0), -1);
}

// Writes the same three items once as a workbook and once as text, then reads both back into rows
// of cells, so that one set of checks serves both formats.
TEST_F(ResidentBulkTest, ItemsExportToAWorkbookOrATextFileWithTheKindsHeaders) {
  AddPerson(QStringLiteral("C"), QStringLiteral("丙"), kEmployee);
  StoredWages("30000", "20000");
  // An income with a fraction shows that the decimals survive the export.
  const IntfPtr<IKel_YKYJ_TaxItem> third = NewItem(*wages, QStringLiteral("C"), QStringLiteral("10000.5"));
  ASSERT_EQ(wages->SaveTaxItem(third.get(), QStringLiteral("SAVETYPE=INSERT;")), 0);
  IntfPtr<IKel_YKYJ_TaxItems> items = Load(*wages);
  ASSERT_EQ(items->GetCount(), 3);
  // The kind's exported columns, in order.
  const IntfPtr<IColumnInfos> columns = wages->GetColumnInfos();
  // The expected headers come from the manager's own column infos, so the test follows when an
  // exported column is added or moved.
  QStringList headers;
  for (int i = 0; i < columns->GetCount(); ++i) {
    IntfPtr<IColumnInfo> column;
    columns->GetItem(i, column);
    if (column->GetFlag(TColumnFlag::Exported)) headers << column->GetCaption();
  }
  ASSERT_GT(headers.size(), 3);
  const int sre = static_cast<int>(headers.indexOf(columns->GetCaption(QStringLiteral("SRE"))));
  ASSERT_GE(sre, 0);

  QTemporaryDir folder;
  for (const int kind : {kExcelFileKind, kTextFileKind}) {
    SCOPED_TRACE(kind);
    IntfPtr<IPagedItems> param;
    wages->NewExportParam(param);
    ASSERT_TRUE(param);
    const QString file =
        folder.filePath(kind == kExcelFileKind ? QStringLiteral("工资.xls") : QStringLiteral("工资.txt"));
    param->SetFileName(file);
    param->SetFileKind(kind);
    param->SetItems(items.get());
    ASSERT_EQ(wages->ExportObjects(param.get(), nullptr), 0) << wages->GetErrorInfo()->GetText().toStdString();
    // The error info carries the success message as well, so its text alone does not mean failure.
    EXPECT_EQ(wages->GetErrorInfo()->GetText(), QStringLiteral("成功导出3条信息。"));
    QList<QStringList> rows;
    if (kind == kExcelFileKind) {
      const IntfPtr<IExcelService> excel = GetExcelService();
      ASSERT_TRUE(excel->OpenFile(file)) << excel->GetLastError().toStdString();
      const IntfPtr<IExcelSheet> sheet = excel->GetWorkBook()->GetActiveSheet();
      for (int r = 0; r < sheet->GetRowCount(); ++r) {
        QStringList cells;
        // The cell is addressed by column first, then row.
        for (int c = 0; c < headers.size(); ++c) cells << sheet->GetCellText(c, r);
        rows << cells;
      }
      excel->CloseFile();
    } else {
      QFile text(file);
      ASSERT_TRUE(text.open(QIODevice::ReadOnly));
      const QByteArray bytes = text.readAll();
      // The text file must open with the UTF-8 byte order mark; the three bytes are cut off below,
      // or they would stick to the first header.
      ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
      // Skipping empty parts drops the one after the last line break. Tabs are split without
      // skipping, so an empty cell keeps its place and the columns stay in line with the headers.
      for (const QString& line : QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows << line.split(QLatin1Char('\t'));
    }
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], headers);
    QStringList incomes;
    // The two formats may write a number differently; going through a double to two decimals makes
    // them equal, 10000.5 becoming 10000.50.
    for (int r = 1; r < 4; ++r) incomes << QString::number(rows[r][sre].toDouble(), 'f', 2);
    // Sorting as text gives the order of the amounts here because all three have the same length.
    incomes.sort();
    EXPECT_EQ(incomes,
              (QStringList{QStringLiteral("10000.50"), QStringLiteral("20000.00"), QStringLiteral("30000.00")}));
  }
  // Other file kinds and empty lists are refused.
  IntfPtr<IPagedItems> param;
  wages->NewExportParam(param);
  param->SetFileName(folder.filePath(QStringLiteral("x.csv")));
  // Neither of the two supported kinds, so the export is refused whatever the file name says.
  param->SetFileKind(7);
  param->SetItems(items.get());
  EXPECT_EQ(wages->ExportObjects(param.get(), nullptr), -1);
  EXPECT_EQ(wages->GetErrorInfo()->GetText(), QStringLiteral("不支持该类型文件的导出。"));
}

}  // namespace
