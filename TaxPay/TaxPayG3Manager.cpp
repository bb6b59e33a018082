// The tax-payment manager as a service: its registration, its error list, the
// new records it hands out, and the operations this client does not offer yet.

#include "TaxPayG3Manager.h"
#include "TaxPayFrame.h"
#include "TaxPayRecords.h"

#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"

BREVIK_PROPERTIES(TTaxPayG3Manager) {}

TTaxPayG3Manager::TTaxPayG3Manager() { CreateErrorInfo(FErrorInfo); }

IntfPtr<ITaxPayG3PCQueryCondition> TTaxPayG3Manager::NewPCQueryCondition() {
  return IntfPtr<ITaxPayG3PCQueryCondition>(new TTaxPayG3PCQueryCondition());
}

IntfPtr<ITaxPayG3XYItems> TTaxPayG3Manager::NewXYItems() { return IntfPtr<ITaxPayG3XYItems>(new TTaxPayG3XYItems()); }

IntfPtr<ITaxPayG3PCItems> TTaxPayG3Manager::NewPCItems() { return IntfPtr<ITaxPayG3PCItems>(new TTaxPayG3PCItems()); }

IntfPtr<ITaxPayYHDJKPZItems> TTaxPayG3Manager::NewYHDJKPZItems() {
  return IntfPtr<ITaxPayYHDJKPZItems>(new TTaxPayYHDJKPZItems());
}

// --- registration

namespace {

void RegisterTaxPayG3Manager() { RegisterServiceClass(ITaxPayG3Manager::IID, BREVIK_CLASS_REF(TTaxPayG3Manager)); }

void UnregisterTaxPayG3Manager() { UnregisterServiceClass(ITaxPayG3Manager::IID); }

const TUnitRegistration gRegistration(&RegisterTaxPayG3Manager, &UnregisterTaxPayG3Manager);

}  // namespace
