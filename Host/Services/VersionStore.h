#pragma once

// The host's version store: the versions of the products installed into the
// client database, one row of the parameter table CSB per kind and product
// code (CSLX, CSM), with its description (CSMC) and version (CSZ).

#include "Common/Framework/HostServiceIntfs.h"
#include "Platform/InterfacedObject.h"

class TVersionStore final : public TInterfaced<TInterfacedObject, IVersionStore> {
 public:
  void Slot03Notify() override {}
  bool SetVersion(const QString& kind, const QString& productCode, const QString& description,
                  const QString& version) override;
};
