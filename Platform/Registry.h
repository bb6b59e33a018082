#pragma once

// The registry of the operating system, stood in by one ini file per root
// key under the data root ("registry/HKEY_CURRENT_USER.ini"): a key path is
// an ini group, a value a key in it. Only reading is offered.

#include "PlatformExport.h"

#include <QString>

inline const QString HKEY_CURRENT_USER = QStringLiteral("HKEY_CURRENT_USER");
inline const QString HKEY_LOCAL_MACHINE = QStringLiteral("HKEY_LOCAL_MACHINE");

// The text of a value; empty when the key or the value does not exist.
PLATFORM_API QString RegistryReadString(const QString& root, const QString& keyPath, const QString& valueName);
