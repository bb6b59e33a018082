/*
 * Keeps a workbook's values in sparse sheets and turns them into the texts, column widths and
 * sheet names that go with them. The methods that change cells keep three rules: a row without
 * cells is not stored, the cells of a row stand in rising column order, and FCellCount matches
 * what is stored. Lookups can use a binary search because of that order. The column count is a
 * cache, recounted on demand after a change that may have narrowed the sheet. New merged areas are
 * put in order and cut to the grid before they are compared or stored.
 */
#include "ExcelWorkbook.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A number as a spreadsheet shows it in a wide column of the general format:
// at most 15 significant digits, no exponent, no trailing zeros.
QString NumberText(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  if (value == 0) return QStringLiteral("0");
  // Below 1e15 a whole number has at most 15 digits and fits a qint64 exactly, so no rounding is
  // needed.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) return QString::number(static_cast<qint64>(value));
  QString general = QString::number(value, 'g', 15);
  // The general form turns to an exponent below 1e-4 and from 1e15 up, so only such values go on
  // to be spelled out.
  if (!general.contains(u'e')) return general;
  // Scientific form with 15 significant digits: d.dddddddddddddde±x
  const QString sci = QString::number(std::fabs(value), 'e', 14);
  const qsizetype ePos = sci.indexOf(u'e');
  QString digits = sci.left(ePos);
  digits.remove(u'.');
  const int exponent = sci.mid(ePos + 1).toInt();
  while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);
  QString text;
  // For 1.234e-05 the digits are 1234 and pointAt is -4, so four zeros follow the point:
  // 0.00001234. For 1e+20 pointAt is 21 and the single digit gets 20 zeros.
  const int pointAt = exponent + 1;  // digits before the decimal point
  if (pointAt <= 0) {
    text = QStringLiteral("0.") + QString(-pointAt, u'0') + digits;
  } else if (pointAt >= digits.size()) {
    text = digits + QString(pointAt - digits.size(), u'0');
  } else {
    text = digits.left(pointAt) + u'.' + digits.mid(pointAt);
  }
  return value < 0 ? u'-' + text : text;
}

// The area with its corners in order and inside the grid; nothing when it
// covers less than two cells.
std::optional<TExcelArea> MergeableArea(TExcelArea area) {
  if (area.firstColumn > area.lastColumn) std::swap(area.firstColumn, area.lastColumn);
  if (area.firstRow > area.lastRow) std::swap(area.firstRow, area.lastRow);
  area.firstColumn = std::max(area.firstColumn, 0);
  area.firstRow = std::max(area.firstRow, 0);
  area.lastColumn = std::min(area.lastColumn, kExcelMaxColumns - 1);
  area.lastRow = std::min(area.lastRow, kExcelMaxRows - 1);
  // An area wholly outside the grid comes out of the clamping with first above last: columns -3 to
  // -1 become 0 to -1.
  if (area.firstColumn > area.lastColumn || area.firstRow > area.lastRow) return std::nullopt;
  if (area.firstColumn == area.lastColumn && area.firstRow == area.lastRow) return std::nullopt;
  return area;
}

}  // namespace

QString ExcelValueText(const TExcelValue& value) {
  if (const auto* text = std::get_if<QString>(&value)) return *text;
  if (const auto* number = std::get_if<double>(&value)) return NumberText(*number);
  return {};
}

int TExcelSheetData::ColumnCount() const {
  // The last cell of a row is its rightmost one, and back() relies on no stored row being empty. A
  // sheet with values in columns 0 and 4 counts 5 columns.
  if (!FColumnCountKnown) {
    FColumnCount = 0;
    for (const auto& [index, row] : FRows) FColumnCount = std::max(FColumnCount, row.back().column + 1);
    FColumnCountKnown = true;
  }
  return FColumnCount;
}

const TExcelRow* TExcelSheetData::FindRow(int row) const {
  const auto it = FRows.find(row);
  return it == FRows.end() ? nullptr : &it->second;
}

const TExcelValue* TExcelSheetData::Find(int column, int row) const {
  const TExcelRow* cells = FindRow(row);
  if (!cells) return nullptr;
  const auto it = std::lower_bound(cells->begin(), cells->end(), column,
                                   [](const TExcelCellEntry& e, int c) { return e.column < c; });
  return it != cells->end() && it->column == column ? &it->value : nullptr;
}

void TExcelSheetData::Set(int column, int row, TExcelValue value) {
  if (column < 0 || column >= kExcelMaxColumns || row < 0 || row >= kExcelMaxRows) return;
  const bool empty = std::holds_alternative<std::monostate>(value);
  const auto rowIt = FRows.find(row);
  if (rowIt == FRows.end()) {
    // Leaving before FRows[row] is touched keeps the clearing of a missing cell from creating an
    // empty row.
    if (empty) return;
    FRows[row].push_back(TExcelCellEntry{column, std::move(value)});
    ++FCellCount;
    if (FColumnCountKnown) FColumnCount = std::max(FColumnCount, column + 1);
    return;
  }
  TExcelRow& cells = rowIt->second;
  const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                   [](const TExcelCellEntry& e, int c) { return e.column < c; });
  const bool present = it != cells.end() && it->column == column;
  if (empty) {
    if (!present) return;
    const bool wasLast = std::next(it) == cells.end();
    cells.erase(it);
    --FCellCount;
    // Another row may still be as wide, which only a pass over the rows can tell, so the recount
    // is left to ColumnCount.
    if (wasLast) FColumnCountKnown = false;
    if (cells.empty()) FRows.erase(rowIt);
    return;
  }
  if (present) {
    it->value = std::move(value);
  } else {
    cells.insert(it, TExcelCellEntry{column, std::move(value)});
    ++FCellCount;
    if (FColumnCountKnown) FColumnCount = std::max(FColumnCount, column + 1);
  }
}

// Looks at the row's last cell only, so no search or shifting is needed. With the last cell in
// column 3, a value for column 3 or 2 is refused and the sheet stays as it was. An empty value
// inside the grid counts as success but is neither stored nor checked against the order.
bool TExcelSheetData::Append(int column, int row, TExcelValue value) {
  if (column < 0 || column >= kExcelMaxColumns || row < 0 || row >= kExcelMaxRows) return false;
  if (std::holds_alternative<std::monostate>(value)) return true;
  TExcelRow& cells = FRows[row];
  if (!cells.empty() && cells.back().column >= column) return false;
  cells.push_back(TExcelCellEntry{column, std::move(value)});
  ++FCellCount;
  if (FColumnCountKnown) FColumnCount = std::max(FColumnCount, column + 1);
  return true;
}

void TExcelSheetData::InsertRows(int row, int count) {
  if (row < 0 || count <= 0) return;
  // Merged areas may reach below the last value, so they are adjusted further down even when no
  // row has to move.
  if (row < RowCount()) {
    // Rows pushed past the end of the grid are lost, as in a spreadsheet program.
    TExcelRows moved;
    // Rows are taken out before any is put back, so a shifted row cannot collide with one still
    // waiting. With row 5 and a count of 2, row 7 comes back as row 9.
    for (auto it = FRows.lower_bound(row); it != FRows.end();) {
      if (static_cast<qint64>(it->first) + count < kExcelMaxRows)
        moved.emplace(it->first + count, std::move(it->second));
      else
        FCellCount -= static_cast<qint64>(it->second.size());
      it = FRows.erase(it);
    }
    FRows.merge(moved);
    FColumnCountKnown = false;
  }
  for (TExcelArea& area : FMerges) {
    // An area at or below the insertion moves, one that spans it grows: two rows inserted at row 3
    // turn rows 3 to 4 into 5 to 6, and rows 1 to 4 into 1 to 6.
    if (area.firstRow >= row) {
      area.firstRow += count;
      area.lastRow += count;
    } else if (area.lastRow >= row) {
      area.lastRow += count;
    }
  }
  std::erase_if(FMerges, [](const TExcelArea& a) { return a.lastRow >= kExcelMaxRows; });
}

void TExcelSheetData::AddMerges(std::vector<TExcelArea> areas) {
  // Areas already held go in first and the sort is stable, so with an equal top-left corner they
  // win over new ones.
  std::vector<TExcelArea> kept = std::move(FMerges);
  for (const TExcelArea& area : areas)
    if (const std::optional<TExcelArea> merged = MergeableArea(area)) kept.push_back(*merged);
  std::stable_sort(kept.begin(), kept.end(), [](const TExcelArea& a, const TExcelArea& b) {
    return a.firstRow != b.firstRow ? a.firstRow < b.firstRow : a.firstColumn < b.firstColumn;
  });
  // Going down the rows, the areas kept that reach the current row do not
  // overlap one another, so their columns are ordered ranges: each area is
  // checked against its neighbours only.
  std::map<int, std::pair<int, int>> open;  // first column -> last column and last row
  std::multimap<int, int> endings;          // last row -> first column
  FMerges.clear();
  for (const TExcelArea& area : kept) {
    // Areas that ended above this row can no longer overlap: one that ends in row 3 is closed when
    // the next starts in row 4.
    while (!endings.empty() && endings.begin()->first < area.firstRow) {
      open.erase(endings.begin()->second);
      endings.erase(endings.begin());
    }
    const auto next = open.lower_bound(area.firstColumn);
    if (next != open.end() && next->first <= area.lastColumn) continue;
    // With columns 0 to 2 open, an area over columns 2 to 4 is left out here, since 2 >= 2.
    if (next != open.begin() && std::prev(next)->second.first >= area.firstColumn) continue;
    open.emplace(area.firstColumn, std::pair{area.lastColumn, area.lastRow});
    endings.emplace(area.lastRow, area.firstColumn);
    FMerges.push_back(area);
  }
}

void TExcelSheetData::Merge(TExcelArea area) {
  const std::optional<TExcelArea> merged = MergeableArea(area);
  if (!merged) return;
  // Overlapping areas would make the file invalid: the new area replaces them.
  std::erase_if(FMerges, [&](const TExcelArea& a) { return a.Intersects(*merged); });
  FMerges.push_back(*merged);
  for (auto it = FRows.lower_bound(merged->firstRow); it != FRows.end() && it->first <= merged->lastRow;) {
    const int r = it->first;
    // The row's size is taken off before the removal and added back after it, so the count drops
    // by just the cells that went.
    FCellCount -= static_cast<qint64>(it->second.size());
    std::erase_if(it->second, [&](const TExcelCellEntry& e) {
      return e.column >= merged->firstColumn && e.column <= merged->lastColumn &&
             (r != merged->firstRow || e.column != merged->firstColumn);
    });
    FCellCount += static_cast<qint64>(it->second.size());
    it = it->second.empty() ? FRows.erase(it) : std::next(it);
  }
  FColumnCountKnown = false;
}

void TExcelSheetData::AutoFit(int column) {
  if (column < 0 || column >= kExcelMaxColumns) return;
  int widest = 0;
  for (const auto& [r, cells] : FRows) {
    const TExcelValue* value = Find(column, r);
    if (!value) continue;
    int width = 0;
    for (const QChar ch : ExcelValueText(*value)) width += ch.unicode() >= 0x2E80 ? 2 : 1;
    widest = std::max(widest, width);
  }
  // Two characters are added as a margin before the bounds apply: a widest text of 3 gives 5 and
  // so 8, one of 20 gives 22. A column without values gets 8.
  FColumnWidths[column] = std::clamp(widest + 2, 8, 100);
}

std::shared_ptr<TExcelWorkbookData> TExcelWorkbookData::NewEmpty() {
  auto book = std::make_shared<TExcelWorkbookData>();
  book->sheets.push_back(std::make_shared<TExcelSheetData>(QStringLiteral("Sheet1")));
  return book;
}

QString TExcelWorkbookData::UnusedSheetName(const QString& base) const {
  const auto used = [this](const QString& name) {
    return std::any_of(sheets.begin(), sheets.end(),
                       [&](const auto& s) { return s->Name().compare(name, Qt::CaseInsensitive) == 0; });
  };
  if (!base.isEmpty() && !used(base)) return base;
  const QString stem = base.isEmpty() ? QStringLiteral("Sheet") : base;
  // With a base the count starts at 2, as the base itself is the first: another Data becomes "Data
  // (2)".
  for (int n = base.isEmpty() ? 1 : 2;; ++n) {
    const QString name = base.isEmpty() ? stem + QString::number(n) : QStringLiteral("%1 (%2)").arg(stem).arg(n);
    if (!used(name)) return name;
  }
}

void TExcelWorkbookData::NameUnnamedSheets() {
  QSet<QString> used;
  for (const auto& sheet : sheets) used.insert(sheet->Name().toCaseFolded());
  // The number carries on from sheet to sheet instead of starting over. An unnamed sheet, sheet2
  // and another unnamed one end up as Sheet1, sheet2 and Sheet3.
  int n = 0;
  for (const auto& sheet : sheets) {
    if (!sheet->Name().isEmpty()) continue;
    QString name;
    do name = QStringLiteral("Sheet") + QString::number(++n);
    while (used.contains(name.toCaseFolded()));
    used.insert(name.toCaseFolded());
    sheet->SetName(name);
  }
}

std::vector<QString> TExcelWorkbookData::FileSheetNames() const {
  std::vector<QString> names;
  QSet<QString> folded;
  const auto taken = [&folded](const QString& name) { return folded.contains(name.toCaseFolded()); };
  // Names are settled in sheet order, so the first holder of a name keeps it and entry i belongs
  // to sheets[i]. The sheets themselves are not renamed.
  for (const auto& sheet : sheets) {
    QString name = sheet->Name();
    for (QChar& ch : name)
      if (QStringView(u"[]:*?/\\").contains(ch)) ch = u'_';
    name = name.trimmed().left(31);
    if (name.startsWith(u'\'')) name[0] = u'_';
    if (name.endsWith(u'\'')) name.back() = u'_';
    const QString base = name.isEmpty() ? QStringLiteral("Sheet") : name;
    for (int n = 1; name.isEmpty() || taken(name); ++n) {
      const QString suffix = QStringLiteral("(%1)").arg(n);
      // The suffix counts towards the 31 characters, so a full-length base keeps 28 of them before
      // "(1)". Data and data come out as Data and data(1), and a name with nothing left as
      // Sheet(1).
      name = base.left(31 - suffix.size()) + suffix;
    }
    folded.insert(name.toCaseFolded());
    names.push_back(name);
  }
  return names;
}
