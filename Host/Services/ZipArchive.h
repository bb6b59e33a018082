#pragma once

// Zip packing and unpacking of the host's base functions. Packages come from
// outside: unpacking is all or nothing and held to limits.

#include "Platform/ZipWriter.h"

#include <QString>
#include <QStringList>

// What one unpacking may write at most.
struct TUnzipLimits {
  qint64 maxTotalSize = 512LL * 1024 * 1024;
  qint64 maxEntrySize = 512LL * 1024 * 1024;
  int maxEntries = 20000;
  // Unpacked bytes per packed byte of an entry, for entries past 1 MiB.
  int maxRatio = 200;
};

// Unpacks every entry into folder (created when missing), overwriting files
// of the same name; written receives the paths of the unpacked files. All or
// nothing: a package with an entry whose name is not a safe, portable path
// below the folder (see PortableZipEntryPath), that meets a file or a link
// leading out of the folder, or that passes the limits is refused with the
// reason in error, and every file written and folder made for it goes again.
bool UnzipFiles(const QString& zipPath, const QString& folder, QStringList& written, QString& error,
                const TUnzipLimits& limits = {});
