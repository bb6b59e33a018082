// Writing workbooks in both formats and reading them back; failures to read
// or write and the reasons they give.

#include "ExcelTestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The parameter is the file extension, so each test runs once per format: FileName("empty") is
// empty.xls in one run and empty.xlsx in the other.
class ExcelRoundTrip : public ::testing::TestWithParam<QString> {
 protected:
  QString FileName(const QString& stem) const { return FFolder.Path(stem + GetParam()); }

  // Saves what the service holds and opens it again in a new service.
  IntfPtr<IExcelService> SaveAndReopen(const IntfPtr<IExcelService>& service, const QString& fileName) {
    // EXPECT is used rather than ASSERT because the fatal form works in void functions alone, and
    // this one returns the reader.
    EXPECT_TRUE(service->SaveFile(fileName)) << service->GetLastError().toStdString();
    IntfPtr<IExcelService> reader = NewExcelService();
    EXPECT_TRUE(reader->OpenFile(fileName)) << reader->GetLastError().toStdString();
    return reader;
  }

  // The files of a test go into this folder; googletest makes a new fixture object, and so a new
  // folder object, for each test.
  TTestFolder FFolder;
};

// One sheet gathers values that are easily changed by a round trip. The expected grid further down
// lists what each must read as.
TEST_P(ExcelRoundTrip, KeepsTextsNumbersBlankRowsAndSheets) {
  IntfPtr<IExcelService> service = NewExcelService();
  service->NewWorkBook();
  IntfPtr<IExcelWorkBook> book = service->GetWorkBook();
  IntfPtr<IExcelSheet> sheet = book->GetActiveSheet();
  const QStringList header{QStringLiteral("工号"), QStringLiteral("*姓名"), QStringLiteral("*收入额")};
  for (int c = 0; c < header.size(); ++c) sheet->SetCellText(c, 0, header[c]);
  // Digits stored as text: turned into a number on the way, this would come back as "1".
  sheet->SetCellText(0, 1, QStringLiteral("001"));
  sheet->SetCellText(1, 1, QStringLiteral("张三"));
  sheet->SetCellNumber(2, 1, 12345.67);
  // Row 2 stays blank.
  sheet->SetCellText(0, 3, QStringLiteral(" 1E5 "));
  sheet->SetCellText(1, 3, QStringLiteral("John Smith"));
  sheet->SetCellNumber(2, 3, -0.5);
  // More digits than are shown: a number is displayed with 15 significant digits, so this one
  // reads as 123456789012346000.
  sheet->SetCellNumber(0, 4, 123456789012345678.0);
  // Has to come back as "0.0000001", without an exponent.
  sheet->SetCellNumber(1, 4, 1e-7);
  sheet->GetCell(2, 4)->SetNumber(20);
  sheet->SetCellText(0, 5, QStringLiteral("合并的标题"));
  // This text lies under the merge made next, which covers columns 0 to 2 of row 5, and is
  // expected to be gone after reading.
  sheet->SetCellText(1, 5, QStringLiteral("被合并覆盖"));
  sheet->MergeCells(0, 5, 2, 5);
  sheet->AutoFitColumn(1);
  IntfPtr<IExcelSheet> second = book->GetSheets()->Add(QStringLiteral("第二页"));
  second->SetCellText(3, 2, QStringLiteral("另一页"));
  // The index is zero-based, so this makes the second sheet active; the reader must open on it.
  book->SetActiveSheet(1);

  IntfPtr<IExcelService> reader = SaveAndReopen(service, FileName(QStringLiteral("往返")));
  IntfPtr<IExcelSheets> sheets = reader->GetWorkBook()->GetSheets();
  // Fatal, since the lines below fetch both sheets by index.
  ASSERT_EQ(sheets->GetCount(), 2);
  EXPECT_EQ(reader->GetWorkBook()->GetActiveSheet()->GetName(), QStringLiteral("第二页"));
  IntfPtr<IExcelSheet> read = sheets->GetSheet(0);
  EXPECT_EQ(read->GetName(), QStringLiteral("Sheet1"));
  const TTextGrid expected{
      {QStringLiteral("工号"), QStringLiteral("*姓名"), QStringLiteral("*收入额")},
      {QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("12345.67")},
      {QString(), QString(), QString()},
      {QStringLiteral(" 1E5 "), QStringLiteral("John Smith"), QStringLiteral("-0.5")},
      {QStringLiteral("123456789012346000"), QStringLiteral("0.0000001"), QStringLiteral("20")},
      {QStringLiteral("合并的标题"), QString(), QString()},
  };
  EXPECT_EQ(SheetTexts(read), expected);
  // The blank row has to keep its place; if it were dropped, the rows after it would move up.
  EXPECT_TRUE(read->IsRowEmpty(2));
  EXPECT_FALSE(read->IsRowEmpty(3));
  EXPECT_EQ(sheets->GetSheet(1)->GetCellText(3, 2), QStringLiteral("另一页"));
}

TEST_P(ExcelRoundTrip, KeepsManyAndLongStrings) {
  IntfPtr<IExcelService> service = NewExcelService();
  // No call of NewWorkBook is needed: the service already offers a workbook with an active sheet.
  IntfPtr<IExcelSheet> sheet = service->GetWorkBook()->GetActiveSheet();
  // Enough strings to spread the string table over many records, with texts
  // that are split at record boundaries, in one-byte and two-byte form.
  const int rows = 20000;
  for (int r = 0; r < rows; ++r) {
    sheet->SetCellText(0, r, QStringLiteral("纳税人%1").arg(r));
    // Column 0 needs two bytes a character and column 1 one byte. The padding to nine digits turns
    // row 42 into "P000000042". Neither column repeats a text, so both add 20000 different
    // strings.
    sheet->SetCellText(1, r, QStringLiteral("P%1").arg(r, 9, 10, QChar(u'0')));
    // Two texts repeated over all rows, so the same string is referred to many times.
    sheet->SetCellText(2, r, r % 2 ? QStringLiteral("护照") : QStringLiteral("外国护照"));
  }
  // 6000 characters of two bytes make 12000 bytes, more than the 8224 a BIFF8 record can hold.
  const QString longChinese = QString(6000, QChar(0x7A0E));
  // The longest text a cell may have, one byte a character; in the older format it spans several
  // records.
  const QString longest = QString(32767, u'x');
  sheet->SetCellText(3, 7, longChinese);
  sheet->SetCellText(3, 8, longest);

  IntfPtr<IExcelSheet> read =
      SaveAndReopen(service, FileName(QStringLiteral("strings")))->GetWorkBook()->GetActiveSheet();
  ASSERT_EQ(read->GetRowCount(), rows);
  // Samples rows 0, 997, 1994 and so on up to 19940. The last row is not among them and is checked
  // on its own below.
  for (int r = 0; r < rows; r += 997) {
    EXPECT_EQ(read->GetCellText(0, r), QStringLiteral("纳税人%1").arg(r));
    EXPECT_EQ(read->GetCellText(1, r), QStringLiteral("P%1").arg(r, 9, 10, QChar(u'0')));
  }
  EXPECT_EQ(read->GetCellText(0, rows - 1), QStringLiteral("纳税人%1").arg(rows - 1));
  // The last row is 19999, an odd number, so it holds the first of the two texts.
  EXPECT_EQ(read->GetCellText(2, rows - 1), QStringLiteral("护照"));
  EXPECT_EQ(read->GetCellText(3, 7), longChinese);
  EXPECT_EQ(read->GetCellText(3, 8), longest);
}

TEST_P(ExcelRoundTrip, EmptyWorkbookAndTextTooLongForACell) {
  IntfPtr<IExcelService> service = NewExcelService();
  service->NewWorkBook();
  // A workbook without any cell must still make a valid file, and it reads back as no rows and no
  // columns rather than one empty cell.
  IntfPtr<IExcelSheet> empty =
      SaveAndReopen(service, FileName(QStringLiteral("empty")))->GetWorkBook()->GetActiveSheet();
  EXPECT_EQ(empty->GetRowCount(), 0);
  EXPECT_EQ(empty->GetColumnCount(), 0);

  // One character beyond the longest allowed text. The save has to fail and name the limit, not
  // shorten the text.
  service->GetWorkBook()->GetActiveSheet()->SetCellText(0, 0, QString(32768, u'x'));
  EXPECT_FALSE(service->SaveFile(FileName(QStringLiteral("toolong"))));
  EXPECT_TRUE(service->GetLastError().contains(QStringLiteral("32767"))) << service->GetLastError().toStdString();
}

// The names of the test cases come from the extension without its dot, because googletest accepts
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(BothFormats, ExcelRoundTrip,
                         ::testing::Values(QStringLiteral(".xls"), QStringLiteral(".xlsx")),
                         [](const auto& p) { return p.param.mid(1).toStdString(); });

TEST(ExcelFile, OlderFormatRefusesWhatItsGridCannotHoldAndKeepsTheOldFile) {
  TTestFolder folder;
  const QString target = folder.Path(QStringLiteral("大.xls"));
  // Stands in the place of the target so that the test can see whether a refused save has touched
  // it.
  WriteAll(target, "earlier content");
  IntfPtr<IExcelService> service = NewExcelService();
  IntfPtr<IExcelSheet> sheet = service->GetWorkBook()->GetActiveSheet();
  // Rows count from zero, so index 65536 is row 65537, one past the last row of the older grid.
  sheet->SetCellText(0, 65536, QStringLiteral("第65537行"));
  EXPECT_FALSE(service->SaveFile(target));
  EXPECT_TRUE(service->GetLastError().contains(QStringLiteral("65536"))) << service->GetLastError().toStdString();
  EXPECT_EQ(ReadAll(target), QByteArray("earlier content"));

  // The same workbook fits the newer format, which shows that the refusal belongs to the format
  // and not to the data.
  EXPECT_TRUE(service->SaveFile(folder.Path(QStringLiteral("大.xlsx")))) << service->GetLastError().toStdString();
  // A successful save also clears the message left by the failed one.
  EXPECT_TRUE(service->GetLastError().isEmpty());

  // Emptying the cell brings the rows back within the grid, so the next refusal can come from the
  // column alone. The text "256" does not occur in "65536", so a message about rows would not pass
  // for it.
  sheet->SetCellText(0, 65536, QString());
  sheet->SetCellText(256, 0, QStringLiteral("第257列"));
  EXPECT_FALSE(service->SaveFile(target));
  EXPECT_TRUE(service->GetLastError().contains(QStringLiteral("256"))) << service->GetLastError().toStdString();
}

TEST(ExcelFile, FormatIsToldByContentNotByName) {
  TTestFolder folder;
  IntfPtr<IExcelService> service = NewExcelService();
  service->GetWorkBook()->GetActiveSheet()->SetCellText(0, 0, QStringLiteral("内容"));
  // Each file is saved under its true extension and then renamed to the other one, so a reader
  // that trusted the name would pick the wrong format.
  for (const auto& [written, renamed] : {std::pair{QStringLiteral("a.xlsx"), QStringLiteral("a.xls")},
                                         std::pair{QStringLiteral("b.xls"), QStringLiteral("b.xlsx")}}) {
    ASSERT_TRUE(service->SaveFile(folder.Path(written)));
    ASSERT_TRUE(QFile::rename(folder.Path(written), folder.Path(renamed)));
    IntfPtr<IExcelService> reader = NewExcelService();
    ASSERT_TRUE(reader->OpenFile(folder.Path(renamed))) << reader->GetLastError().toStdString();
    EXPECT_EQ(reader->GetWorkBook()->GetActiveSheet()->GetCellText(0, 0), QStringLiteral("内容"));
  }
}

TEST(ExcelFile, UnreadableFilesGiveTheReasonAndNoWorkbook) {
  TTestFolder folder;
  IntfPtr<IExcelService> writer = NewExcelService();
  writer->GetWorkBook()->GetActiveSheet()->SetCellText(0, 0, QStringLiteral("内容"));
  ASSERT_TRUE(writer->SaveFile(folder.Path(QStringLiteral("good.xls"))));
  ASSERT_TRUE(writer->SaveFile(folder.Path(QStringLiteral("good.xlsx"))));
  const QByteArray xls = ReadAll(folder.Path(QStringLiteral("good.xls")));
  const QByteArray xlsx = ReadAll(folder.Path(QStringLiteral("good.xlsx")));

  // `reason` is a fragment the message must contain. `exists` tells a file that is absent from one
  // that is present but empty, as both have no content here.
  struct TCase {
    const char* name;
    QByteArray content;  // none: the file does not exist
    bool exists;
    QString reason;
  };
  const QString invalid = QStringLiteral("不是有效的Excel文件");
  // Besides a missing, an empty and a plain text file, two valid files are cut short, and one
  // keeps its first 512 bytes while the rest is overwritten with a single value. That last one
  // begins like a real workbook and fails further in.
  const TCase cases[] = {
      {"missing.xls", {}, false, QStringLiteral("不存在")},
      {"empty.xls", {}, true, invalid},
      {"text.xls", "工号,姓名\r\n1,张三\r\n", true, invalid},
      {"truncated.xls", xls.left(1024), true, invalid},
      {"truncated.xlsx", xlsx.left(xlsx.size() / 2), true, invalid},
      {"garbled.xls", xls.left(512) + QByteArray(xls.size() - 512, '\x5A'), true, invalid},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString fileName = folder.Path(QString::fromUtf8(c.name));
    if (c.exists) WriteAll(fileName, c.content);
    IntfPtr<IExcelService> service = NewExcelService();
    // Opened first so that there is a workbook to lose when the next open fails.
    ASSERT_TRUE(service->OpenFile(folder.Path(QStringLiteral("good.xls"))));
    EXPECT_FALSE(service->OpenFile(fileName));
    // The message has to name the file as well as the reason.
    EXPECT_TRUE(service->GetLastError().contains(fileName)) << service->GetLastError().toStdString();
    EXPECT_TRUE(service->GetLastError().contains(c.reason)) << service->GetLastError().toStdString();
    // The workbook opened before is gone: what is read now is a new, empty one.
    EXPECT_EQ(service->GetWorkBook()->GetActiveSheet()->GetRowCount(), 0);
    // A failed open must not leave the service unusable: the same object reads a good file next,
    // and its message is cleared.
    EXPECT_TRUE(service->OpenFile(folder.Path(QStringLiteral("good.xlsx"))));
    EXPECT_TRUE(service->GetLastError().isEmpty());
  }
}

TEST(ExcelFile, SavingWhereNoFileCanBeWrittenGivesTheReason) {
  TTestFolder folder;
  IntfPtr<IExcelService> service = NewExcelService();
  service->GetWorkBook()->GetActiveSheet()->SetCellText(0, 0, QStringLiteral("内容"));
  // Two paths whose folders do not exist, one for each format, and the empty name.
  for (const QString& name : {folder.Path(QStringLiteral("no/such/folder/a.xls")),
                              folder.Path(QStringLiteral("no/such/folder/a.xlsx")), QString()}) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(service->SaveFile(name));
    EXPECT_FALSE(service->GetLastError().isEmpty());
    // Each string contains the empty one, so looking for an empty name in the message would prove
    // nothing.
    if (!name.isEmpty()) {
      EXPECT_TRUE(service->GetLastError().contains(name)) << service->GetLastError().toStdString();
    }
  }
}

}  // namespace
