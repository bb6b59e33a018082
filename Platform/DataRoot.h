#pragma once

#include "PlatformExport.h"

#include <QString>

// The per-user data root that holds the database, configuration, logs and
// work folders: the setting BREVIK_DATA_ROOT, else $XDG_DATA_HOME/brevik,
// else ~/.local/share/brevik. Always ends with "/"; created on first use.
PLATFORM_API QString DataRoot();
// The same path, not created: for reading what may be there.
PLATFORM_API QString DataRootPath();
// A folder below the data root ("logs", "temp", ...), created on first use, ending with "/".
PLATFORM_API QString DataFolder(const QString& name);
