#pragma once

// Reading and writing workbook files. The format is told by the file's
// content when reading and by the name's extension when writing.

#include "ExcelWorkbook.h"
#include "Platform/Exceptions.h"

#include <memory>

// A file that cannot be read or written; the message is the reason shown to the user.
class EExcelFileError : public Exception {
 public:
  using Exception::Exception;
};

struct TExcelLimits;
// The workbook of the file, held to the limits (ExcelReadLimits.h).
std::shared_ptr<TExcelWorkbookData> ReadWorkbookFile(const QString& fileName, const TExcelLimits& limits);
// .xlsx when the name ends so (without regard to case), otherwise .xls. The
// file is written beside the target and moved over it once complete.
void WriteWorkbookFile(const TExcelWorkbookData& book, const QString& fileName);

// Raises the error of a file that is not a readable workbook, with the detail.
[[noreturn]] void RaiseUnreadableWorkbook(const QString& fileName, const QString& detail);
