#include "HostConfig.h"

#include "HostPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

QString InstallConfigFile() { return HostInstallFolder(QStringLiteral("Config")) + QStringLiteral("SysConfig.ini"); }

// Read for every setting, so not made here: the writes make its folder.
QString UserConfigFile() { return HostDataPath(QStringLiteral("config")) + QStringLiteral("SysConfig.ini"); }

namespace {

// One ini file as last parsed, kept until the file changes, so that settings
// read for every row of a list cost a look-up, not a parse of the file.
struct TIniFile {
  int64_t ModifiedNs = -1;
  int64_t Size = -1;
  std::unique_ptr<QSettings> Settings;
};

QMutex gIniFilesLock;
std::unordered_map<QString, TIniFile> gIniFiles;

// The file's settings, parsed again when its time or size changed; none when
// it is missing. One stat a read: settings are read for every row of a list.
QSettings* CurrentSettings(const QString& fileName) {
  struct stat status {};
  if (::stat(QFile::encodeName(fileName).constData(), &status) != 0) {
    gIniFiles.erase(fileName);
    return nullptr;
  }
  const int64_t modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  const int64_t size = static_cast<int64_t>(status.st_size);
  TIniFile& file = gIniFiles[fileName];
  if (!file.Settings || file.ModifiedNs != modified || file.Size != size) {
    file.Settings = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    file.ModifiedNs = modified;
    file.Size = size;
  }
  return file.Settings.get();
}

}  // namespace

QString ReadIniText(const QString& fileName, const QString& section, const QString& key, const QString& defaultValue) {
  const QMutexLocker lock(&gIniFilesLock);
  QSettings* ini = CurrentSettings(fileName);
  if (!ini) return defaultValue;
  const QVariant value = ini->value(section + QLatin1Char('/') + key);
  // A list value (a text with commas) comes back as its parts.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
  return value.isValid() ? value.toString() : defaultValue;
}

void WriteIniText(const QString& fileName, const QString& section, const QString& key, const QString& value) {
  const QMutexLocker lock(&gIniFilesLock);
  gIniFiles.erase(fileName);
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
