#pragma once

#include "ExcelWorkbook.h"

// Writes the workbook as an .xlsx file at fileName; raises EExcelFileError
// with the reason when it cannot be written.
void WriteXlsx(const TExcelWorkbookData& book, const QString& fileName);
