#pragma once

// Zip packing, the one writer of the host's base functions and of the
// gateway: each file deflated under its own file name (UTF-8).

#include "PlatformExport.h"

#include <QString>
#include <QStringList>

// Packs the files, each under its own file name (names must differ), into a
// new zip file; an empty list gives an empty package. On failure no zip file
// is left and error tells why.
PLATFORM_API bool ZipFiles(const QStringList& files, const QString& zipPath, QString& error);
