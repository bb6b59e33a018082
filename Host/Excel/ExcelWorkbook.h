#pragma once

// The workbook as the Excel service keeps it in memory: sheets of sparse rows
// of values, merged areas and column widths. The file readers fill it and the
// file writers write it out.

#include <QString>

#include <map>
#include <memory>
#include <variant>
#include <vector>

// The grid of the newer file format; the older one holds less (see XlsWriter).
inline constexpr int kExcelMaxRows = 1048576;
inline constexpr int kExcelMaxColumns = 16384;

// A cell's value: nothing, a text or a number.
using TExcelValue = std::variant<std::monostate, QString, double>;

// The text a cell shows for its value.
QString ExcelValueText(const TExcelValue& value);

struct TExcelCellEntry {
  int column;
  TExcelValue value;
};

// One row: its non-empty cells, ordered by column.
using TExcelRow = std::vector<TExcelCellEntry>;
// The rows that hold a value, by row index: a sheet costs what its values do,
// however far down they lie.
using TExcelRows = std::map<int, TExcelRow>;

struct TExcelArea {
  int firstColumn;
  int firstRow;
  int lastColumn;
  int lastRow;

  bool Intersects(const TExcelArea& other) const {
    return firstColumn <= other.lastColumn && other.firstColumn <= lastColumn && firstRow <= other.lastRow &&
           other.firstRow <= lastRow;
  }
  friend bool operator==(const TExcelArea&, const TExcelArea&) = default;
};

class TExcelSheetData {
 public:
  explicit TExcelSheetData(QString name) : FName(std::move(name)) {}

  const QString& Name() const { return FName; }
  void SetName(const QString& name) { FName = name; }

  // One past the last row that holds a value.
  int RowCount() const { return FRows.empty() ? 0 : FRows.rbegin()->first + 1; }
  int ColumnCount() const;
  // Only rows that hold a value are listed.
  const TExcelRows& Rows() const { return FRows; }
  // Null when the row holds nothing.
  const TExcelRow* FindRow(int row) const;
  qint64 CellCount() const { return FCellCount; }

  // Null when the cell holds nothing.
  const TExcelValue* Find(int column, int row) const;
  // An empty value clears the cell. Cells outside the grid are ignored.
  void Set(int column, int row, TExcelValue value);
  // Appends a value to a row while reading, in column order; returns false
  // when the position is outside the grid or not after the row's last cell.
  bool Append(int column, int row, TExcelValue value);

  void InsertRows(int row, int count);
  // Merges the area: the top-left value stays, the other values of the area go.
  void Merge(TExcelArea area);
  // Records the merged areas as a file holds them, keeping every value. An
  // area that overlaps one met before it (going down the rows) would make the
  // file invalid and is left out; the work grows with n log n.
  void AddMerges(std::vector<TExcelArea> areas);
  const std::vector<TExcelArea>& Merges() const { return FMerges; }

  // Width in characters of the columns that were fitted to their content.
  void AutoFit(int column);
  const std::map<int, double>& ColumnWidths() const { return FColumnWidths; }

 private:
  QString FName;
  TExcelRows FRows;
  qint64 FCellCount = 0;
  std::vector<TExcelArea> FMerges;
  std::map<int, double> FColumnWidths;
  mutable int FColumnCount = 0;
  mutable bool FColumnCountKnown = true;
};

struct TExcelWorkbookData {
  std::vector<std::shared_ptr<TExcelSheetData>> sheets;
  int activeSheet = 0;

  // A workbook with one empty sheet, as a spreadsheet program starts one.
  static std::shared_ptr<TExcelWorkbookData> NewEmpty();
  // A name no sheet of the workbook has yet, starting from base ("Sheet" + n when empty).
  QString UnusedSheetName(const QString& base) const;
  // Gives every sheet without a name one of the form "Sheet" + n that no
  // other sheet has, in one pass over the sheets.
  void NameUnnamedSheets();
  // The sheet names as a file may hold them: without []:*?/\, at most 31
  // characters, not empty and unique without regard to case.
  std::vector<QString> FileSheetNames() const;
};
