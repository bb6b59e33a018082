#pragma once

// Zip packing and unpacking of the host's base functions.

#include <QString>
#include <QStringList>

// Packs the files, each under its own file name (names must differ), into a
// new zip file. On failure no zip file is left and error tells why.
bool ZipFiles(const QStringList& files, const QString& zipPath, QString& error);

// Unpacks every entry into folder (created when missing), overwriting files
// of the same name; written receives the paths of the unpacked files. A
// package with an entry that is absolute or steps out of the folder with ".."
// is refused whole before anything is written.
bool UnzipFiles(const QString& zipPath, const QString& folder, QStringList& written, QString& error);
