#pragma once

// The host's database-upgrade service: runs the signed steps of an upgrade
// file that the database has not run yet, and records each in the table
// DBUPGRADESTEP.

#include "Common/Framework/HostServiceIntfs.h"
#include "Platform/ClassRef.h"
#include "Platform/InterfacedObject.h"

class TDBUpgradeService final : public TInterfaced<TInterfacedObject, IDBUpgradeService> {
 public:
  int32_t Upgrade(const QString& fileName, IDBMechanism* database, IInterface* reserved) override;
  QString GetLastError() override { return FLastError; }

  static const TClassRef* ClassRef();

 private:
  int32_t Fail(const QString& reason);

  QString FLastError;
};

// Enters the upgrade service into the host class table.
void RegisterDBUpgradeClasses();
