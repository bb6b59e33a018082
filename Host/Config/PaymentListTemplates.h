#pragma once

// The fixed layouts of the payment lists' Excel templates: the payment
// detail print of the batches to pay, and the query lists of payment batches
// and of levy items. The tax-payment manager's export writes into the rows
// below their captions; a test of the export reads those cells back.

#include "Host/Excel/ExcelWorkbook.h"

#include <QString>

#include <memory>

// The workbook of a layout ("JKMXPrint", "JKPCQuery", "JKMXQuery"); none for another name.
std::shared_ptr<TExcelWorkbookData> PaymentListTemplate(const QString& layout);
