#pragma once

// The configuration files of the host: the installation's Config/SysConfig.ini
// and the user's config/SysConfig.ini under the data root, which wins.

#include <QString>

QString InstallConfigFile();
QString UserConfigFile();

// The value in one ini file; the default when the file, section or key is missing.
QString ReadIniText(const QString& fileName, const QString& section, const QString& key, const QString& defaultValue);
// Writes one value, creating the file (readable by its owner only when new).
void WriteIniText(const QString& fileName, const QString& section, const QString& key, const QString& value);

// The user's value when set, else the installation's, else the default.
QString ReadConfigValue(const QString& section, const QString& key, const QString& defaultValue);
