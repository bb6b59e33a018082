#pragma once

#include "ExcelWorkbook.h"

// Reads the sheets of an .xlsx workbook into book; raises EExcelFileError with
// the reason when the file cannot be read.
struct TExcelLimits;
void ReadXlsx(const QString& fileName, TExcelWorkbookData& book, const TExcelLimits& limits);
