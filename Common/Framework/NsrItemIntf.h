#pragma once

// A person of the host's taxpayer store. Its operations are declared as the
// parts of the system that read them come.

#include <QString>

#include "BusinessObject.h"

class INsrItem : public virtual IBusinessObject {
 public:
  BREVIK_INTERFACE(IBusinessObject, "{88B9B252-510A-45D7-9BD7-C9BB8F8FB03F}")
  // The store's identifier of the person.
  virtual QString GetNSRID() = 0;
  // The code of the person's country or region.
  virtual QString GetGJ() = 0;
};
