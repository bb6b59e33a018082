// Fuzz target of the Excel service's readers: any bytes as a workbook file;
// the content tells the format (.xls compound document or .xlsx zip).

#include "FuzzScratch.h"

#include "Host/Excel/ExcelFiles.h"
#include "Host/Excel/ExcelReadLimits.h"

#include <cstdint>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString file = FuzzInputFile(QStringLiteral("book"), data, size);
  // Limits a fuzzing run can afford; the readers hold to them as to the settings.
  TExcelLimits limits;
  limits.maxCells = 200'000;
  limits.maxUnpackedSize = 64LL * 1024 * 1024;
  try {
    const auto book = ReadWorkbookFile(file, limits);
    for (const auto& sheet : book->sheets)
      for (const auto& [row, cells] : sheet->Rows())
        for (const TExcelCellEntry& cell : cells) ExcelValueText(cell.value);
  } catch (const Exception&) {
  }
  return 0;
}
