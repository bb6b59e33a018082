#pragma once

// Zip packages of the HTTP pass-through: files packed with deflate, each
// under its own file name.

#include <QString>

// Packs the files of the list (one path a line) into a new zip file; an
// empty list gives an empty package. False when a file cannot be read or
// the package cannot be written; no package is left then.
bool ZipFileList(const QString& fileList, const QString& zipPath);
// The same for one file.
bool ZipFile(const QString& file, const QString& zipPath);
