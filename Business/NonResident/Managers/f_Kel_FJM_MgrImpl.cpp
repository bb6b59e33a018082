// The fourteen tax-item managers as services of the factory, registered and
// removed in the same order.

#include "TaxItemManagerKinds.h"

#include "Common/Framework/ServiceRegistry.h"

namespace {

void RegisterFJMManagerServices() {
#define BREVIK_REGISTER(kind) \
  RegisterServiceClass(IKel_FJM_TaxItemManager##kind::IID, BREVIK_CLASS_REF(TKel_FJM_TaxItemManager##kind));
  BREVIK_TAX_ITEM_MANAGER_KINDS(BREVIK_REGISTER)
#undef BREVIK_REGISTER
}

void UnregisterFJMManagerServices() {
#define BREVIK_UNREGISTER(kind) UnregisterServiceClass(IKel_FJM_TaxItemManager##kind::IID);
  BREVIK_TAX_ITEM_MANAGER_KINDS(BREVIK_UNREGISTER)
#undef BREVIK_UNREGISTER
}

const TUnitRegistration gRegistration(&RegisterFJMManagerServices, &UnregisterFJMManagerServices);

}  // namespace
