/*
 * Wraps Qt's file classes so that the callers get plain results: a failed read gives empty bytes,
 * the other failures give false, and a failed delete goes unreported.
 */
#include "CAFileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool DirExists(const QString& path) { return QFileInfo(path).isDir(); }

bool ForceDir(const QString& path) { return !path.isEmpty() && QDir().mkpath(path); }

QByteArray LoadFileText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool SaveFileText(const QString& path, const QByteArray& text) {
  // The result needs no check: without the folder, the open below fails.
  ForceDir(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text) == text.size();
}

bool CopyFileOver(const QString& source, const QString& target) {
  if (!QFileInfo(source).isFile()) return false;
  // QFile::copy does not overwrite, so an existing target has to go first.
  if (QFileInfo::exists(target) && !QFile::remove(target)) return false;
  return QFile::copy(source, target);
}

void DeleteIfExists(const QString& path) {
  if (!path.isEmpty() && QFileInfo::exists(path)) QFile::remove(path);
}
