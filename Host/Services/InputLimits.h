#pragma once

// The limits of what the host unpacks and reads from outside files, as the
// settings give them: sections [Unzip] and [Excel] of SysConfig.ini (the
// user's file wins over the installation's). A missing or unreadable value
// takes the default of the limit's own declaration.

#include "Host/Excel/ExcelReadLimits.h"
#include "ZipArchive.h"

// [Unzip] MaxTotalSize, MaxEntrySize, MaxEntries, MaxRatio.
TUnzipLimits ConfiguredUnzipLimits();
// [Excel] MaxCells, MaxSheets, MaxMergedAreas, MaxTextLength, MaxUnpackedSize.
TExcelLimits ConfiguredExcelLimits();
