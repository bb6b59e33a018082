#include "HostConfig.h"

#include "HostPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSettings>

QString InstallConfigFile() { return HostInstallFolder(QStringLiteral("Config")) + QStringLiteral("SysConfig.ini"); }

QString UserConfigFile() { return HostDataFolder(QStringLiteral("config")) + QStringLiteral("SysConfig.ini"); }

QString ReadIniText(const QString& fileName, const QString& section, const QString& key, const QString& defaultValue) {
  if (!QFileInfo::exists(fileName)) return defaultValue;
  QSettings ini(fileName, QSettings::IniFormat);
  const QVariant value = ini.value(section + QLatin1Char('/') + key);
  // A list value (a text with commas) comes back as its parts.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
  return value.isValid() ? value.toString() : defaultValue;
}

void WriteIniText(const QString& fileName, const QString& section, const QString& key, const QString& value) {
  const bool existed = QFileInfo::exists(fileName);
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  {
    QSettings ini(fileName, QSettings::IniFormat);
    ini.setValue(section + QLatin1Char('/') + key, value);
    ini.sync();
  }
  if (!existed) QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString ReadConfigValue(const QString& section, const QString& key, const QString& defaultValue) {
  const QString user = ReadIniText(UserConfigFile(), section, key, QString());
  if (!user.isEmpty()) return user;
  return ReadIniText(InstallConfigFile(), section, key, defaultValue);
}
