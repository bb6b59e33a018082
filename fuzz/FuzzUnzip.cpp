// Fuzz target of the host's unzipping: any bytes as a package, unpacked into
// a fresh folder that must hold nothing afterwards when the package is refused.

#include "FuzzScratch.h"

#include "Host/Services/ZipArchive.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString package = FuzzInputFile(QStringLiteral("package.zip"), data, size);
  const QString target = FuzzScratchFolder() + QStringLiteral("/unpacked");
  QDir(target).removeRecursively();
  TUnzipLimits limits;
  limits.maxTotalSize = 64LL * 1024 * 1024;
  limits.maxEntrySize = 64LL * 1024 * 1024;
  QStringList written;
  QString error;
  if (!UnzipFiles(package, target, written, error, limits)) {
    // All or nothing: a refused package leaves the folder as it found it.
    if (!QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) std::abort();
  } else {
    for (const QString& file : written)
      if (!file.startsWith(target + QLatin1Char('/'))) std::abort();
  }
  QDir(target).removeRecursively();
  return 0;
}
