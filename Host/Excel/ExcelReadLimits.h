#pragma once

// What one workbook read from a file may hold, and the count the readers keep
// of it while they read: a small file must not cost minutes or gigabytes.

#include "ExcelFiles.h"
#include "ExcelWorkbook.h"

#include <QString>

// The limits, each a setting of the section [Excel] (ExcelLimitsFromConfig,
// Host/Services); the defaults lie far above any real payroll sheet.
struct TExcelLimits {
  qint64 maxCells = 10'000'000;                   // MaxCells, of all sheets
  int maxSheets = 1000;                           // MaxSheets
  qint64 maxMergedAreas = 500'000;                // MaxMergedAreas, of all sheets
  qsizetype maxTextLength = 1'000'000;            // MaxTextLength, characters of one text
  qint64 maxUnpackedSize = 1024LL * 1024 * 1024;  // MaxUnpackedSize, bytes of the file's data unpacked
};

// A workbook past a limit; the message names the file, the limit and its setting.
class EExcelLimitError : public EExcelFileError {
 public:
  using EExcelFileError::EExcelFileError;
};

// The count of one file's reading. Each check raises EExcelLimitError.
class TExcelReadBudget {
 public:
  TExcelReadBudget(QString fileName, const TExcelLimits& limits) : FFileName(std::move(fileName)), FLimits(limits) {}

  const TExcelLimits& Limits() const { return FLimits; }
  // What is left of the unpacked size; Unpacked takes bytes read from it.
  qint64 UnpackedLeft() const { return FLimits.maxUnpackedSize - FUnpacked; }
  void Unpacked(qint64 bytes);
  void Sheets(qsizetype count);
  void MergedAreas(qsizetype count);
  void Text(const QString& text) const;
  // One more cell value read.
  void Cell();
  // A number of a cell: infinite and undefined numbers are no cell values.
  void Number(double value, int column, int row) const;

 private:
  [[noreturn]] void Exceeded(const QString& what, qint64 limit, const char* setting) const;

  QString FFileName;
  TExcelLimits FLimits;
  qint64 FUnpacked = 0;
  qint64 FCells = 0;
  qint64 FMergedAreas = 0;
};
