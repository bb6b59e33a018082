#pragma once

// The steps every export of items to an Excel sheet shares: the header row
// of a new sheet of the host's Excel service, the row progress, and the
// save with its outcome in the caller's error list.

#include "ExcelServiceIntf.h"
#include "PageInfo.h"
#include "ProgressView.h"

#include "ErrorInfo.h"

#include <QStringList>

// The items of an export request, or none with the reason in errors: no
// items, or a file kind other than Excel (or text, where that is allowed).
IntfPtr<IItems> ItemsToExport(IPagedItems* param, IErrorInfo& errors, bool textAllowed);

// Closes any open workbook, writes the captions into the first row of the new
// one's active sheet and marks the table's extent of rows below it.
IntfPtr<IExcelSheet> NewExportSheet(IExcelService& excel, const QStringList& captions, int rows,
                                    IProgressView& progress);

// "正在导出[index+1/count]，请稍等" at the row's position.
void ShowExportProgress(IProgressView& progress, int index, int count);

// Fits the columns from first to last, saves the workbook under the file name
// and finishes the progress: 0 with "成功导出%d条信息。" in errors, or -1
// with the reason the file could not be written.
int32_t FinishExcelExport(IExcelService& excel, IExcelSheet& sheet, int firstColumn, int lastColumn,
                          const QString& fileName, int count, IProgressView& progress, IErrorInfo& errors);
