#pragma once

// Where the host keeps things. The installation folder holds what ships with
// the client (Config/, Templates/, Help/, Images/, Report/, Update/); the
// data root (Platform's DataRoot) holds the user's data:
//
//   database/brevik.db     the client database
//   config/SysConfig.ini   the user's configuration (read after the installation's Config/SysConfig.ini)
//   config/UserConfig.ini  the user's per-company settings
//   config/FileCrypt.key   the file-encryption key, owner-only, when not set in the environment
//   logs/debug.log         the debugger's log, only while it is enabled
//   logs/operation.log     the operation log
//   KelKHD/, UserData/, Work/, Query/, temp/   data, column settings, request and temporary files
//
// Every folder text ends with "/".

#include <QString>

// The installation folder: the one set here (unit tests of a static build),
// else the factory's variable "InstallDir" (the folder of the service
// configuration, which a test may point elsewhere), else the setting
// BREVIK_STAGE_DIR, else the current folder.
QString HostInstallDir();
void SetHostInstallDir(const QString& folder);
// A folder of the installation (not created).
QString HostInstallFolder(const QString& name);
// A folder under the data root, created on first use.
QString HostDataFolder(const QString& name);
// The same folder's path, not created: for files that are only read there.
QString HostDataPath(const QString& name);
// The client database file.
QString HostDatabaseFile();
