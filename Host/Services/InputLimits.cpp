/*
 * Builds the limit structures for unpacking and for reading workbooks by starting from their
 * declared defaults and letting ReadLimit overwrite single fields from the settings.
 */
#include "InputLimits.h"

#include "HostConfig.h"

#include <limits>

namespace {

// A positive whole number of the setting, else the default.
template <class T>
void ReadLimit(const char* section, const char* key, T& value) {
  bool ok = false;
  const qint64 read = ReadConfigValue(QLatin1String(section), QLatin1String(key), QString()).trimmed().toLongLong(&ok);
  // Text such as "", "abc", "0" or "-5" leaves the value untouched. The upper bound is tested
  // before the cast, so a number too large for the field's type is ignored instead of wrapping
  // round.
  if (ok && read > 0 && read <= std::numeric_limits<T>::max()) value = static_cast<T>(read);
}

}  // namespace

TUnzipLimits ConfiguredUnzipLimits() {
  TUnzipLimits limits;
  ReadLimit("Unzip", "MaxTotalSize", limits.maxTotalSize);
  ReadLimit("Unzip", "MaxEntrySize", limits.maxEntrySize);
  ReadLimit("Unzip", "MaxEntries", limits.maxEntries);
  ReadLimit("Unzip", "MaxRatio", limits.maxRatio);
  return limits;
}

TExcelLimits ConfiguredExcelLimits() {
  TExcelLimits limits;
  ReadLimit("Excel", "MaxCells", limits.maxCells);
  ReadLimit("Excel", "MaxSheets", limits.maxSheets);
  ReadLimit("Excel", "MaxMergedAreas", limits.maxMergedAreas);
  ReadLimit("Excel", "MaxTextLength", limits.maxTextLength);
  ReadLimit("Excel", "MaxUnpackedSize", limits.maxUnpackedSize);
  return limits;
}
