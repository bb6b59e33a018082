/*
 * Works out the folders of the installation and of the user's data as texts ending in "/", so that
 * callers can append a file name directly. The installation folder is looked up anew at each call.
 */
#include "HostPaths.h"

#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/DataRoot.h"

#include <QDir>

namespace {

QString& InstallDirSetting() {
  static QString folder;
  return folder;
}

QString WithSlash(QString folder) {
  // The test keeps the root folder "/" from becoming "//".
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

}  // namespace

QString HostInstallDir() {
  if (!InstallDirSetting().isEmpty()) return InstallDirSetting();
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  if (factory) {
    IntfPtr<IVariables> variables;
    factory->GetVariables(variables);
    const QString folder = variables ? variables->GetValue(QStringLiteral("InstallDir")) : QString();
    if (!folder.isEmpty()) return WithSlash(QDir(folder).absolutePath());
  }
  const QString stage = qEnvironmentVariable("BREVIK_STAGE_DIR");
  return WithSlash(QDir(stage.isEmpty() ? QDir::currentPath() : stage).absolutePath());
}

void SetHostInstallDir(const QString& folder) {
  // An empty text clears the setting, and HostInstallDir goes back to its other sources.
  InstallDirSetting() = folder.isEmpty() ? QString() : WithSlash(QDir(folder).absolutePath());
}

QString HostInstallFolder(const QString& name) { return HostInstallDir() + name + QLatin1Char('/'); }

QString HostDataFolder(const QString& name) { return DataFolder(name); }

QString HostDataPath(const QString& name) { return DataRootPath() + name + QLatin1Char('/'); }

// Uses the creating variant, since SQLite does not make missing folders.
QString HostDatabaseFile() { return HostDataFolder(QStringLiteral("database")) + QStringLiteral("brevik.db"); }
