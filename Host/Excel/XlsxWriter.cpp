/*
 * Writes a workbook through libxlsxwriter. WriteXlsx adds a library sheet for each sheet of the
 * book, and WriteSheet fills it with cells, then merged areas, then column widths. Check turns the
 * library's error codes into an EExcelFileError with a reason for the user. The library puts the
 * file together in workbook_close, so the result of closing is checked as well.
 */
#include "XlsxWriter.h"

#include "ExcelFiles.h"

#include <QFile>

#include <xlsxwriter.h>

namespace {

QString Reason(lxw_error rc) {
  switch (rc) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return QStringLiteral("内存不足");
    case LXW_ERROR_CREATING_XLSX_FILE:
      return QStringLiteral("无法创建文件，请检查是否有写入权限");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
      return QStringLiteral("无法使用临时文件，请检查临时文件夹的空间和权限");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return QStringLiteral("写入失败，请检查磁盘空间");
    default:
      return QString::fromUtf8(lxw_strerror(rc));
  }
}

void Check(lxw_error rc, const QString& where = {}) {
  if (rc != LXW_NO_ERROR) throw EExcelFileError(where.isEmpty() ? Reason(rc) : where + u'：' + Reason(rc));
}

void WriteSheet(lxw_worksheet* ws, const TExcelSheetData& sheet, const QString& name) {
  const QString what = QStringLiteral("工作表[%1]").arg(name);
  for (const auto& [r, cells] : sheet.Rows()) {
    // Entries that hold neither text nor number write nothing.
    for (const TExcelCellEntry& entry : cells) {
      const auto row = static_cast<lxw_row_t>(r);
      const auto column = static_cast<lxw_col_t>(entry.column);
      if (const auto* text = std::get_if<QString>(&entry.value))
        Check(worksheet_write_string(ws, row, column, text->toUtf8().constData(), nullptr), what);
      else if (const auto* number = std::get_if<double>(&entry.value))
        Check(worksheet_write_number(ws, row, column, *number, nullptr), what);
    }
  }
  for (const TExcelArea& a : sheet.Merges()) {
    // Merging writes the given text into the first cell: pass the cell's own value again.
    const TExcelValue* first = sheet.Find(a.firstColumn, a.firstRow);
    const auto* text = first ? std::get_if<QString>(first) : nullptr;
    Check(worksheet_merge_range(ws, static_cast<lxw_row_t>(a.firstRow), static_cast<lxw_col_t>(a.firstColumn),
                                static_cast<lxw_row_t>(a.lastRow), static_cast<lxw_col_t>(a.lastColumn),
                                text ? text->toUtf8().constData() : "", nullptr),
          what);
    // A number can't go through the merge, which takes text: the first cell has just been given ""
    // and gets its number back here. The order of the two calls therefore matters.
    if (const auto* number = first ? std::get_if<double>(first) : nullptr)
      Check(worksheet_write_number(ws, static_cast<lxw_row_t>(a.firstRow), static_cast<lxw_col_t>(a.firstColumn),
                                   *number, nullptr),
            what);
  }
  for (const auto& [column, width] : sheet.ColumnWidths()) {
    const auto c = static_cast<lxw_col_t>(column);
    Check(worksheet_set_column(ws, c, c, width, nullptr), what);
  }
}

}  // namespace

void WriteXlsx(const TExcelWorkbookData& book, const QString& fileName) {
  lxw_workbook* workbook = workbook_new(QFile::encodeName(fileName).constData());
  if (!workbook) Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
  // Used in step with book.sheets: entry s is the name under which sheet s is saved.
  const std::vector<QString> names = book.FileSheetNames();
  try {
    for (size_t s = 0; s < book.sheets.size(); ++s) {
      lxw_worksheet* ws = workbook_add_worksheet(workbook, names[s].toUtf8().constData());
      if (!ws) Check(LXW_ERROR_PARAMETER_VALIDATION, QStringLiteral("工作表[%1]").arg(names[s]));
      WriteSheet(ws, *book.sheets[s], names[s]);
      if (static_cast<int>(s) == book.activeSheet) worksheet_activate(ws);
    }
  } catch (...) {
    // Closing is what frees the library's workbook. Its result is dropped so that the first error
    // is the one reported.
    workbook_close(workbook);
    throw;
  }
  Check(workbook_close(workbook));
}
