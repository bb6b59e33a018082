#pragma once

// The binding of the outside database-component library: loaded once per
// module from a path, its export "NewDBService" looked up, freed at unload.

#include "DBServiceIntf.h"

// True when the library is loaded, or was already; false when the file is
// missing or cannot be loaded.
bool LoadDBLibrary(const QString& path);
// A new database service from the library, loading it first when needed;
// empty when the library cannot be loaded or lacks the export.
void CreateDBService(const QString& path, IntfPtr<IDBService>& service);
// Forgets the export and frees the library.
void FreeDBLibrary();
