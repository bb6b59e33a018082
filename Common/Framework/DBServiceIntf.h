#pragma once

// The database service of the outside database-component library, which the
// data migration loads to read the previous generation's database.

#include "DBMechanismIntf.h"

class IDBService : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{339AB034-EA72-46CC-B39C-1F9E19E3E08E}")
  // Loads the connection definitions of a configuration file in a folder.
  virtual bool LoadConfig(const QString& folder, const QString& configFile, IInterface* reserved, int32_t flags) = 0;
  // The database of a named connection; none when it is unknown.
  virtual void GetMechanism(const QString& connection, IntfPtr<IDBMechanism>& mechanism) = 0;
};

// The library's export "NewDBService".
using TNewDBServiceProc = void (*)(IntfPtr<IDBService>& service);
