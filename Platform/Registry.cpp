/*
 * Answers a registry read from an ini file: a missing file gives an empty string, and backslashes
 * in the key path become the slashes QSettings uses for nested groups.
 */
#include "Registry.h"

#include "DataRoot.h"

#include <QFile>
#include <QSettings>

QString RegistryReadString(const QString& root, const QString& keyPath, const QString& valueName) {
  const QString file = DataRoot() + QStringLiteral("registry/") + root + QStringLiteral(".ini");
  if (!QFile::exists(file)) return {};
  QSettings settings(file, QSettings::IniFormat);
  QString group = keyPath;
  group.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (group.startsWith(QLatin1Char('/'))) group.remove(0, 1);
  settings.beginGroup(group);
  return settings.value(valueName).toString();
}
