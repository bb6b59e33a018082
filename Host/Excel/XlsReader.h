#pragma once

#include "ExcelWorkbook.h"

// Reads the sheets of an .xls workbook (BIFF5 to BIFF8) into book; raises
// EExcelFileError with the reason when the file cannot be read or passes
// the limits.
struct TExcelLimits;
void ReadXls(const QString& fileName, TExcelWorkbookData& book, const TExcelLimits& limits);
