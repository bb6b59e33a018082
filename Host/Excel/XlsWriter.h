#pragma once

#include "ExcelWorkbook.h"

#include <QByteArray>

// The grid of the older file format.
inline constexpr int kXlsMaxRows = 65536;
inline constexpr int kXlsMaxColumns = 256;

// The workbook as an .xls file (BIFF8 in a compound document); raises
// EExcelFileError when a sheet does not fit the format.
QByteArray WriteXls(const TExcelWorkbookData& book);
