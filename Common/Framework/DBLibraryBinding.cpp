/*
 * Keeps one loaded library and its resolved export in a single module-wide record. CreateDBService
 * loads on demand and calls the export; FreeDBLibrary or the record's destructor unloads.
 */
#include "DBLibraryBinding.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

struct TDBLibrary {
  QLibrary* library = nullptr;
  TNewDBServiceProc newDBService = nullptr;

  // Also run at unload.
  ~TDBLibrary() { Free(); }
  void Free() {
    newDBService = nullptr;
    if (library) {
      library->unload();
      delete library;
      library = nullptr;
    }
  }
} gDBLibrary;

}  // namespace

bool LoadDBLibrary(const QString& path) {
  // While a library is held, a different path is ignored until FreeDBLibrary runs.
  if (gDBLibrary.library) return true;
  const QString file = path.trimmed();
  if (!QFileInfo(file).isFile()) return false;
  auto* library = new QLibrary(file);
  if (!library->load()) {
    delete library;
    return false;
  }
  gDBLibrary.library = library;
  // A missing export leaves null here yet the load still counts as successful, so CreateDBService
  // has to test the pointer again.
  gDBLibrary.newDBService = reinterpret_cast<TNewDBServiceProc>(library->resolve("NewDBService"));
  return true;
}

void CreateDBService(const QString& path, IntfPtr<IDBService>& service) {
  service = nullptr;
  if (!gDBLibrary.newDBService && !LoadDBLibrary(path)) return;
  if (gDBLibrary.newDBService) gDBLibrary.newDBService(service);
}

void FreeDBLibrary() { gDBLibrary.Free(); }
