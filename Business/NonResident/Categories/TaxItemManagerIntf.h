#pragma once

// The non-resident tax-item manager as the report categories use it.

#include "Common/Framework/BusinessObject.h"

class IKel_FJM_TaxItemManager : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{BE2AF7EB-FE96-48B6-8389-CEB59D06D245}")
  // The short display name of the income kind.
  virtual QString GetSDXMName() = 0;
  // Forgets the loaded state: the monthly summary turns stale, the query
  // condition and the lists are cleared.
  virtual void DoReSet() = 0;
};
