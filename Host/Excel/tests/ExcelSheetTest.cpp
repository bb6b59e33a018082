// Editing sheets: cells, inserted rows, merged areas, column widths and the
// sheet list; the texts of numbers; the service as the factory makes it.

#include "ExcelTestFiles.h"

#include "Host/Excel/ExcelWorkbook.h"
#include "Host/Services/HostClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Large and small numbers are written out without an exponent, rounded to 15 significant digits:
// 0.1 + 0.2 is stored as 0.30000000000000004 and shows as 0.3, and the 18-digit case ends in 000.
TEST(ExcelValueText, NumbersShowAsInAWideGeneralColumn) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {20, "20"},
      {0.2, "0.2"},
      {1234.5678, "1234.5678"},
      {-3.3333, "-3.3333"},
      {0.1 + 0.2, "0.3"},
      {1e15, "1000000000000000"},
      {123456789012345678.0, "123456789012346000"},
      {1e-7, "0.0000001"},
      {-1.5e-10, "-0.00000000015"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(ExcelValueText(number), QString::fromLatin1(text)) << number;
  EXPECT_EQ(ExcelValueText(QStringLiteral("文字")), QStringLiteral("文字"));
  // std::monostate is the empty cell value and gives an empty text, not "0".
  EXPECT_EQ(ExcelValueText(std::monostate{}), QString());
}

// Areas are given as left, top, right, bottom, and cells as column, row, all counted from 0.
// Inserting 2 rows at 10 adds 2 to each row number from 10 on, so {1, 8, 1, 10} keeps its top at 8
// while its bottom becomes 12.
TEST(ExcelSheetData, InsertedRowsMoveCellsAndMergedAreas) {
  TExcelSheetData sheet(QStringLiteral("减免"));
  for (int r = 0; r < 12; ++r) sheet.Set(0, r, QStringLiteral("r%1").arg(r));
  sheet.Merge({3, 10, 4, 10});  // below the insertion: moves
  sheet.Merge({1, 8, 1, 10});   // across it: grows
  sheet.Merge({5, 2, 6, 2});    // above it: stays
  sheet.InsertRows(10, 2);
  EXPECT_EQ(sheet.RowCount(), 14);
  EXPECT_EQ(ExcelValueText(*sheet.Find(0, 9)), QStringLiteral("r9"));
  // Find gives null for a cell without a value, so the two inserted rows must start out empty.
  EXPECT_EQ(sheet.Find(0, 10), nullptr);
  EXPECT_EQ(sheet.Find(0, 11), nullptr);
  EXPECT_EQ(ExcelValueText(*sheet.Find(0, 12)), QStringLiteral("r10"));
  EXPECT_EQ(ExcelValueText(*sheet.Find(0, 13)), QStringLiteral("r11"));
  // The order counts too: the areas stay in the order in which they were merged.
  const std::vector<TExcelArea> merges{{3, 12, 4, 12}, {1, 8, 1, 12}, {5, 2, 6, 2}};
  EXPECT_EQ(sheet.Merges(), merges);
}

TEST(ExcelSheetData, MergingKeepsTheTopLeftValueAndReplacesOverlappingAreas) {
  TExcelSheetData sheet(QStringLiteral("Sheet1"));
  for (int c = 0; c < 4; ++c) sheet.Set(c, 0, static_cast<double>(c));
  // The corners are sorted to {0, 0, 2, 1}, so the values in columns 1 and 2 are dropped and
  // column 3, outside the area, keeps its own.
  sheet.Merge({2, 1, 0, 0});  // corners in any order
  EXPECT_EQ(ExcelValueText(*sheet.Find(0, 0)), QStringLiteral("0"));
  EXPECT_EQ(sheet.Find(1, 0), nullptr);
  EXPECT_EQ(sheet.Find(2, 0), nullptr);
  EXPECT_EQ(ExcelValueText(*sheet.Find(3, 0)), QStringLiteral("3"));
  EXPECT_EQ(sheet.ColumnCount(), 4);
  // This shares cell (2, 1) with the first area; with Merge the later area wins and the earlier
  // one goes.
  sheet.Merge({2, 1, 3, 2});
  sheet.Merge({5, 5, 5, 5});  // a single cell is no merged area
  EXPECT_EQ(sheet.Merges(), (std::vector<TExcelArea>{{2, 1, 3, 2}}));
}

// Unlike Merge, AddMerges lets the earlier area win. {3, 1, 0, 1} is sorted to {0, 1, 3, 1} and
// meets the first area in row 1, so it is left out.
TEST(ExcelSheetData, MergedAreasOfAFileKeepTheFirstOfOverlappingOnesInOnePass) {
  TExcelSheetData sheet(QStringLiteral("Sheet1"));
  sheet.AddMerges({{0, 0, 1, 3},    // a tall area
                   {1, 2, 2, 2},    // overlaps it from the right: left out
                   {2, 0, 3, 0},    // beside it
                   {0, 4, 0, 5},    // below it
                   {3, 1, 0, 1},    // corners in any order, across both: left out
                   {7, 7, 7, 7}});  // a single cell is no merged area
  EXPECT_EQ(sheet.Merges(), (std::vector<TExcelArea>{{0, 0, 1, 3}, {2, 0, 3, 0}, {0, 4, 0, 5}}));

  // Many areas cost n log n, not n squared: a file's worth in a moment.
  std::vector<TExcelArea> many;
  // Each row gets 100 areas two columns wide, side by side over columns 0 to 199, in 2000 rows; i
  // = 101 gives {2, 1, 3, 1}. None overlap, so all 200000 must stay.
  for (int i = 0; i < 200000; ++i) many.push_back({(i % 100) * 2, i / 100, (i % 100) * 2 + 1, i / 100});
  many.push_back({0, 0, 200, 3000});  // overlaps every area of its rows
  TExcelSheetData large(QStringLiteral("Sheet2"));
  // Only the count is checked; a quadratic pass would show as a very long run, not as a failed
  // expectation.
  large.AddMerges(std::move(many));
  EXPECT_EQ(large.Merges().size(), 200000u);
}

TEST(ExcelSheetData, RowsAreKeptSparsely) {
  TExcelSheetData sheet(QStringLiteral("Sheet1"));
  sheet.Set(3, kExcelMaxRows - 1, 1.0);
  sheet.Set(0, 2, QStringLiteral("a"));
  // RowCount is the last used row plus one, while Rows holds just the two rows that have values.
  EXPECT_EQ(sheet.RowCount(), kExcelMaxRows);
  EXPECT_EQ(sheet.Rows().size(), 2u);
  EXPECT_EQ(sheet.CellCount(), 2);
  // The value in row 2 moves to row 3, which makes the count 4.
  sheet.InsertRows(0, 1);  // the far row falls off the grid
  EXPECT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(sheet.CellCount(), 1);
  // Setting an empty value removes the cell, and a row without cells leaves Rows as well.
  sheet.Set(0, 3, TExcelValue{});
  EXPECT_EQ(sheet.RowCount(), 0);
  EXPECT_TRUE(sheet.Rows().empty());
}

TEST(ExcelSheetData, CountsFollowTheLastValues) {
  TExcelSheetData sheet(QStringLiteral("Sheet1"));
  sheet.Set(5, 9, QStringLiteral("x"));
  sheet.Set(2, 3, 1.0);
  EXPECT_EQ(sheet.RowCount(), 10);
  EXPECT_EQ(sheet.ColumnCount(), 6);
  // Clearing the outermost cell must shrink both counts to what (2, 3) needs: 4 rows and 3
  // columns.
  sheet.Set(5, 9, std::monostate{});
  EXPECT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(sheet.ColumnCount(), 3);
  // Positions outside the grid are ignored, so the counts below stay as they were.
  sheet.Set(-1, 0, 1.0);
  sheet.Set(0, kExcelMaxRows, 1.0);
  sheet.Set(kExcelMaxColumns, 0, 1.0);
  EXPECT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(sheet.ColumnCount(), 3);
}

// The widest text of a column decides: 12 Chinese characters count as 24 and give 26. The result
// stays between 8 and 100, so the short name and the empty column get 8 and the 300 letters get
// 100.
TEST(ExcelSheetData, FittedWidthCountsChineseCharactersDouble) {
  TExcelSheetData sheet(QStringLiteral("Sheet1"));
  sheet.Set(0, 0, QStringLiteral("张三"));
  sheet.Set(1, 0, QStringLiteral("非居民个人所得税扣缴明细"));
  sheet.Set(1, 1, QStringLiteral("ABC"));
  sheet.Set(2, 0, QString(300, u'x'));
  for (int c = 0; c < 4; ++c) sheet.AutoFit(c);
  const std::map<int, double> widths{{0, 8}, {1, 26}, {2, 100}, {3, 8}};
  EXPECT_EQ(sheet.ColumnWidths(), widths);
}

TEST(ExcelSheet, CellsThroughTheService) {
  IntfPtr<IExcelService> service = NewExcelService();
  IntfPtr<IExcelSheet> sheet = service->GetWorkBook()->GetActiveSheet();
  // Nothing is stored at this position yet, but the cell object is still usable, and what it sets
  // is read back through the sheet.
  IntfPtr<IExcelCell> cell = sheet->GetCell(1, 2);
  EXPECT_EQ(cell->GetText(), QString());
  cell->SetText(QStringLiteral(" 张三 "));
  EXPECT_EQ(sheet->GetCellText(1, 2), QStringLiteral(" 张三 "));
  EXPECT_EQ(sheet->GetRowCount(), 3);
  EXPECT_EQ(sheet->GetColumnCount(), 2);
  EXPECT_TRUE(sheet->IsRowEmpty(0));
  // A text of spaces leaves the row empty for IsRowEmpty, yet it is kept as a value: after the
  // other cell is emptied, GetRowCount is still 1.
  sheet->SetCellText(0, 0, QStringLiteral("   "));
  EXPECT_TRUE(sheet->IsRowEmpty(0));
  cell->SetText(QString());  // an empty text empties the cell
  EXPECT_EQ(sheet->GetRowCount(), 1);
  // A number that a cell cannot hold becomes an error text.
  cell->SetNumber(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(cell->GetText(), QStringLiteral("#NUM!"));
  sheet->SetCellNumber(0, 3, 3.3333);
  EXPECT_EQ(sheet->GetCell(0, 3)->GetText(), QStringLiteral("3.3333"));
  // Outside the grid nothing is kept and nothing fails.
  sheet->SetCellText(-1, 0, QStringLiteral("x"));
  EXPECT_EQ(sheet->GetCellText(-1, 0), QString());
  EXPECT_TRUE(sheet->IsRowEmpty(-1));
}

TEST(ExcelSheet, SheetListKeepsOneSheetAndTheActiveOne) {
  IntfPtr<IExcelService> service = NewExcelService();
  service->NewWorkBook();
  IntfPtr<IExcelWorkBook> book = service->GetWorkBook();
  IntfPtr<IExcelSheets> sheets = book->GetSheets();
  EXPECT_EQ(sheets->GetSheet(0)->GetName(), QStringLiteral("Sheet1"));
  // Names are compared without regard to case, so "sheet1" clashes with "Sheet1" and gets a
  // number; an empty name takes the next free default.
  EXPECT_EQ(sheets->Add(QStringLiteral("sheet1"))->GetName(), QStringLiteral("sheet1 (2)"));
  EXPECT_EQ(sheets->Add(QString())->GetName(), QStringLiteral("Sheet2"));
  ASSERT_EQ(sheets->GetCount(), 3);
  EXPECT_EQ(sheets->GetSheet(3), nullptr);
  EXPECT_EQ(sheets->GetSheet(-1), nullptr);

  book->SetActiveSheet(2);
  book->SetActiveSheet(7);  // ignored
  EXPECT_EQ(book->GetActiveSheet()->GetName(), QStringLiteral("Sheet2"));
  // Deleting a sheet before the active one shifts its index from 2 to 1, but the same sheet must
  // stay active.
  sheets->Delete(0);
  EXPECT_EQ(book->GetActiveSheet()->GetName(), QStringLiteral("Sheet2"));
  // Now the active sheet itself goes, and the one left takes its place.
  sheets->Delete(1);
  EXPECT_EQ(book->GetActiveSheet()->GetName(), QStringLiteral("sheet1 (2)"));
  sheets->Delete(0);  // the last sheet stays
  EXPECT_EQ(sheets->GetCount(), 1);

  // A workbook taken before the service closes it stays usable; the service starts afresh.
  service->CloseFile();
  EXPECT_EQ(sheets->GetCount(), 1);
  EXPECT_EQ(service->GetWorkBook()->GetSheets()->GetSheet(0)->GetName(), QStringLiteral("Sheet1"));
}

TEST(ExcelSheet, SheetNamesAreMadeFitForAFile) {
  TExcelWorkbookData book;
  // The sheets go straight into the list, past the naming done by Add, so FileSheetNames has to
  // mend the names itself.
  for (const char* name : {"a/b:c", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二", "A/B:C", ""})
    book.sheets.push_back(std::make_shared<TExcelSheetData>(QString::fromUtf8(name)));
  // Slash and colon become underscores, the 32-character name is cut to 31, and "A_B_C" gets a
  // suffix because it differs from the first name only in case.
  const std::vector<QString> names{QStringLiteral("a_b_c"),
                                   QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"),
                                   QStringLiteral("A_B_C(1)"), QStringLiteral("Sheet(1)")};
  EXPECT_EQ(book.FileSheetNames(), names);
}

TEST(ExcelService, TheFactoryMakesItUnderItsGuid) {
  // The classes are registered first so that the lookup by GUID can find the service.
  RegisterHostClasses();
  QString error;
  const TClassRef* cls = HostGetServiceClass(GUIDToString(IExcelService::IID), error);
  ASSERT_NE(cls, nullptr) << error.toStdString();
  IntfPtr<IInterface> object = IntfPtr<IInterface>::Attach(cls->CreateInstance());
  IntfPtr<IExcelService> service = object.As<IExcelService>();
  ASSERT_TRUE(service);
  EXPECT_TRUE(service->GetWorkBook()->GetActiveSheet());
}

}  // namespace
