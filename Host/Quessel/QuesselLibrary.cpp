// The database-component library the migration of the previous generation's
// database loads from the installation folder.

#include "QuesselService.h"

#include "Common/Framework/PluginEntryPoints.h"

BREVIK_EXPORT void NewDBService(IntfPtr<IDBService>& service) { service = IntfPtr<IDBService>(new TQuesselService()); }
