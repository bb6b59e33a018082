/*
 * Answers what the sub-application is called and where its folders lie, and creates temporary
 * files. Program folders resolve through the install helpers and working folders through the
 * data-root helpers, which keeps the two apart. Name, product code and version come from the
 * configuration, with built-in defaults, and settings written here go to the user's file.
 */
#include "SubAppInfo.h"

#include "HostConfig.h"
#include "HostPaths.h"

#include "Platform/Exceptions.h"

#include <QFile>
#include <QUuid>

namespace {

const QString kSubApp = QStringLiteral("SubApp");

}  // namespace

// The extension may come with or without its dot: "xml" and " .xml " both give ".xml", and an
// empty one adds nothing. The caller owns the file and has to delete it.
QString NewHostTempFile(const QString& extension) {
  QString ext = extension.trimmed();
  if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.'))) ext.prepend(QLatin1Char('.'));
  const QString folder = HostDataFolder(QStringLiteral("temp"));
  for (int attempt = 0; attempt < 16; ++attempt) {
    // The name is joined on without a separator, so the folder text has to end with one.
    const QString path = folder + QUuid::createUuid().toString(QUuid::Id128).toUpper() + ext;
    QFile file(path);
    // NewOnly: the name is ours alone, also against another process.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      return path;
    }
  }
  // A failure that repeats, such as a folder that cannot be written, uses up the 16 tries and ends
  // here; no empty path is returned.
  throw EInOutError(QStringLiteral("无法在%1中创建临时文件").arg(folder));
}

QString TSubAppInfo::GetProductCode() {
  return ReadConfigValue(kSubApp, QStringLiteral("ProductCode"), QStringLiteral("22660100010000"));
}
QString TSubAppInfo::GetAppName() {
  return ReadConfigValue(kSubApp, QStringLiteral("Name"), QStringLiteral("扣缴客户端"));
}
QString TSubAppInfo::GetVersion() {
  return ReadConfigValue(kSubApp, QStringLiteral("Version"), QStringLiteral("V3.1.0001"));
}
// Needs the exact text "1"; "true" gives false here, unlike in TSysConfig::ReadBool.
bool TSubAppInfo::IsPortalStyle() {
  return ReadConfigValue(kSubApp, QStringLiteral("PortalStyle"), QStringLiteral("0")) == QLatin1String("1");
}

QString TSubAppInfo::GetRootPath() { return HostInstallDir(); }
QString TSubAppInfo::GetModulePath() { return HostInstallDir(); }
QString TSubAppInfo::GetConfigPath() { return HostInstallFolder(QStringLiteral("Config")); }
QString TSubAppInfo::GetTemplatePath() { return HostInstallFolder(QStringLiteral("Templates")); }
QString TSubAppInfo::GetReportPath() { return HostInstallFolder(QStringLiteral("Report")); }
QString TSubAppInfo::GetHelpPath() { return HostInstallFolder(QStringLiteral("Help")); }
QString TSubAppInfo::GetImagePath() { return HostInstallFolder(QStringLiteral("Images")); }
QString TSubAppInfo::GetDBUpgradePath() { return HostInstallFolder(QStringLiteral("Update")); }

QString TSubAppInfo::GetAppDataPath() { return HostDataFolder(QStringLiteral("KelKHD")); }
QString TSubAppInfo::GetUserDataPath() { return HostDataFolder(QStringLiteral("UserData")); }
QString TSubAppInfo::GetWorkPath() { return HostDataFolder(QStringLiteral("Work")); }
QString TSubAppInfo::GetQueryPath() { return HostDataFolder(QStringLiteral("Query")); }
QString TSubAppInfo::GetTempPath() { return HostDataFolder(QStringLiteral("temp")); }
QString TSubAppInfo::GetTempFileName(const QString& extension) { return NewHostTempFile(extension); }

QString TSubAppInfo::ReadConfigText(const QString& section, const QString& key, const QString& defaultValue) {
  return ReadIniText(InstallConfigFile(), section, key, defaultValue);
}

QString TSubAppInfo::ReadUserConfigText(const QString& section, const QString& key, const QString& defaultValue) {
  return ReadIniText(UserConfigFile(), section, key, defaultValue);
}

// Read back with ReadUserConfigText; ReadConfigText looks in the installation's file instead.
void TSubAppInfo::WriteConfigText(const QString& section, const QString& key, const QString& value) {
  WriteIniText(UserConfigFile(), section, key, value);
}
