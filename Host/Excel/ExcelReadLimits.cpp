#include "ExcelReadLimits.h"

#include <cmath>

void TExcelReadBudget::Exceeded(const QString& what, qint64 limit, const char* setting) const {
  throw EExcelLimitError(QStringLiteral("文件[%1]中的%2超过%3的限制（设置[Excel] %4），无法读取。")
                             .arg(FFileName, what)
                             .arg(limit)
                             .arg(QLatin1String(setting)));
}

void TExcelReadBudget::Unpacked(qint64 bytes) {
  FUnpacked += bytes;
  if (FUnpacked > FLimits.maxUnpackedSize)
    Exceeded(QStringLiteral("解压后的数据（字节）"), FLimits.maxUnpackedSize, "MaxUnpackedSize");
}

void TExcelReadBudget::Sheets(qsizetype count) {
  if (count > FLimits.maxSheets) Exceeded(QStringLiteral("工作表数"), FLimits.maxSheets, "MaxSheets");
}

void TExcelReadBudget::MergedAreas(qsizetype count) {
  FMergedAreas += count;
  if (FMergedAreas > FLimits.maxMergedAreas)
    Exceeded(QStringLiteral("合并单元格区域数"), FLimits.maxMergedAreas, "MaxMergedAreas");
}

void TExcelReadBudget::Text(const QString& text) const {
  if (text.size() > FLimits.maxTextLength)
    Exceeded(QStringLiteral("单个文字的长度（字符）"), FLimits.maxTextLength, "MaxTextLength");
}

void TExcelReadBudget::Cell() {
  if (++FCells > FLimits.maxCells) Exceeded(QStringLiteral("单元格数"), FLimits.maxCells, "MaxCells");
}

void TExcelReadBudget::Number(double value, int column, int row) const {
  if (std::isfinite(value)) return;
  // Raised as a limit so that the readers pass it on as it stands.
  throw EExcelLimitError(QStringLiteral("文件[%1]不是有效的Excel文件或已损坏（第%2行第%3列的数值%4不是有效的数）。")
                             .arg(FFileName)
                             .arg(row + 1)
                             .arg(column + 1)
                             .arg(value));
}
