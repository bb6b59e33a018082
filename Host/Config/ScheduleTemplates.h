#pragma once

// The fixed layouts of the schedules' Excel templates: the reduction import
// sheet, the reduction export sheet and the equity-transfer export sheet.
// The managers write into the cells these layouts leave for them; a test of
// the templates reads those cells back.

#include "Host/Excel/ExcelWorkbook.h"

#include <QString>

#include <memory>

// The workbook of a layout ("JMImport", "JMExport", "GQZRExport"); none for another name.
std::shared_ptr<TExcelWorkbookData> ScheduleTemplate(const QString& layout);
