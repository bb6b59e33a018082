/*
 * Resolves the data folders from the environment on each call, caching nothing. DataRoot and
 * DataFolder create what they return, with the result of mkpath ignored, while DataRootPath only
 * builds the text.
 */
#include "DataRoot.h"

#include <QDir>

QString DataRoot() {
  const QString root = DataRootPath();
  QDir().mkpath(root);
  return root;
}

QString DataRootPath() {
  QString root = qEnvironmentVariable("BREVIK_DATA_ROOT");
  if (root.isEmpty()) {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    root = base + QStringLiteral("/brevik");
  }
  if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
  return root;
}

QString DataFolder(const QString& name) {
  const QString folder = DataRoot() + name + QLatin1Char('/');
  QDir().mkpath(folder);
  return folder;
}
