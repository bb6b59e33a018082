#pragma once

// The plug-in's small file helpers: folders, and whole files read and
// written byte for byte.

#include <QByteArray>
#include <QString>

// True when the path exists and is a folder.
bool DirExists(const QString& path);
// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceDir(const QString& path);
// The whole file; empty when it cannot be read.
QByteArray LoadFileText(const QString& path);
// Creates the file's folder, then creates or truncates the file and writes
// the bytes; false when that fails.
bool SaveFileText(const QString& path, const QByteArray& text);
// Copies a file over the target (an existing target is replaced).
bool CopyFileOver(const QString& source, const QString& target);
// Deletes the file when it exists.
void DeleteIfExists(const QString& path);
