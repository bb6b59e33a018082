#pragma once

// The export template of the bank-side payment vouchers,
// "银行端查询缴税凭证.xls": ten sheets, one per voucher, each with its
// captions beside the cells the export fills (column, row from 0):
// the number (2, 1), the date (5, 1), the agent's code (1, 2) and name
// (1, 3), the tax authority's code (6, 2) and name (6, 3), the deadline
// (6, 5), the lines from row 7 (inserted there), the totals (0, 8) and
// (0, 9), the print count (6, 17).

#include "Host/Excel/ExcelWorkbook.h"

#include <QString>

#include <memory>

// The workbook of the layout "YHJKPZExport"; none for another name.
std::shared_ptr<TExcelWorkbookData> VoucherTemplate(const QString& layout);
