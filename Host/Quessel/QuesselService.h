#pragma once

// The database service of the database-component library: the connection
// definitions of a configuration file, and one database per connection.

#include "QuesselConnections.h"

#include "Common/Framework/DBServiceIntf.h"
#include "Platform/InterfacedObject.h"

#include <QHash>

class TQuesselService final : public TInterfaced<TInterfacedObject, IDBService> {
 public:
  // Replaces the definitions with those of the file; false when it cannot be
  // read or holds no valid list (the definitions loaded before stay).
  bool LoadConfig(const QString& folder, const QString& configFile, IInterface* reserved, int32_t flags) override;
  // The same database for every call with one name; none for an unknown name.
  void GetMechanism(const QString& connection, IntfPtr<IDBMechanism>& mechanism) override;

 private:
  QHash<QString, TQuesselConnection> FConnections;
  QHash<QString, IntfPtr<IDBMechanism>> FMechanisms;
};
