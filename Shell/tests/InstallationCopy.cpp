/*
 * Walks the staged tree and recreates each relative path under the target, stopping at the first
 * file that can be neither linked nor copied, with the earlier ones left in place.
 */
#include "InstallationCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

bool LayOutInstallation(const QString& stage, const QString& target, const QStringList& leftOut) {
  QDirIterator entries(stage, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QString source = entries.next();
    const QString relative = QDir(stage).relativeFilePath(source);
    if (leftOut.contains(relative)) continue;
    const QString copy = QDir(target).filePath(relative);
    QDir().mkpath(QFileInfo(copy).absolutePath());
    // A linked file shares its content with the staged one, so tests may remove it but not write
    // into it.
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(copy).constData()) != 0 &&
        !QFile::copy(source, copy))
      return false;
  }
  return true;
}
