/*
 * Finds a manager by interface GUID in one of two fixed tables, whose entries pair a GUID with a
 * function that fetches the manager. Both public functions share one linear search and differ only
 * in the table they pass, so each finds only the managers listed in its own table.
 */
#include "ManagerDispatch.h"

#include "ServiceAccessors.h"

namespace {

struct TManagerEntry {
  TGUID iid;
  IntfPtr<IBusinessObject> (*accessor)();
};

// The lambda captures nothing, so it converts to the entry's plain function pointer; the accessor
// runs only when its entry is matched, not when the table is built.
#define BREVIK_MANAGER_ENTRY(name)                                      \
  TManagerEntry {                                                       \
    I##name::IID, [] { return IntfPtr<IBusinessObject>(name().get()); } \
  }

// In the order of the accessor table.
const TManagerEntry kTaxItemManagers[] = {
    BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerWJRZCGZXJ),   BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerWJRYSYJJ),
    BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerJCLDHTYCXBC), BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerGPQQXQSR),
    BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerLWBC),        BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerGCSD),
    BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerTXQSYFSD),    BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerLGH),
    BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerQTCCZL),      BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerPMSD),
    BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerGQZR),        BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerCCZR),
    BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerORSD),        BREVIK_MANAGER_ENTRY(Kel_FJM_TaxItemManagerQNJ),
};

const TManagerEntry kScheduleManagers[] = {
    BREVIK_MANAGER_ENTRY(Kel_FJM_JMXXManager),
    BREVIK_MANAGER_ENTRY(FJM_GQZRFB_Manager),
};

#undef BREVIK_MANAGER_ENTRY

template <std::size_t N>
void Dispatch(const TManagerEntry (&table)[N], const TGUID& iid, IntfPtr<IBusinessObject>& manager) {
  // Cleared first, so an unknown GUID yields null rather than the caller's earlier reference.
  manager = nullptr;
  for (const TManagerEntry& entry : table) {
    if (entry.iid == iid) {
      manager = entry.accessor();
      return;
    }
  }
}

}  // namespace

void GetTaxItemManagerByGUID(const TGUID& iid, IntfPtr<IBusinessObject>& manager) {
  Dispatch(kTaxItemManagers, iid, manager);
}

void GetFJMScheduleManagerByGUID(const TGUID& iid, IntfPtr<IBusinessObject>& manager) {
  Dispatch(kScheduleManagers, iid, manager);
}
