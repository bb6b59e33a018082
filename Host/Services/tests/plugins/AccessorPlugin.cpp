// A plug-in, built twice (AccessorPluginA and AccessorPluginB), that calls
// the framework's accessors from inside its own module, with its own caches.
// It also stands in for a database-component library.

#include "Business/NonResident/Items/tests/TaxItemManagerStub.h"
#include "Common/Framework/DBServiceIntf.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/f_BusinessIntf.h"
#include "Platform/InterfacedObject.h"

namespace {

class TTestDBService final : public TInterfaced<TInterfacedObject, IDBService> {
 public:
  bool LoadConfig(const QString&, const QString&, IInterface*, int32_t) override { return true; }
  void GetMechanism(const QString&, IntfPtr<IDBMechanism>& mechanism) override { mechanism = nullptr; }
};

// A stand-in for the annual-bonus manager, so that the dispatcher has one to find.
class TTestAnnualBonusManager final : public TTaxItemManagerStub<IKel_FJM_TaxItemManagerQNJ> {};

void RegisterManager() {
  RegisterServiceClass(IKel_FJM_TaxItemManagerQNJ::IID, BREVIK_CLASS_REF(TTestAnnualBonusManager));
}
void UnregisterManager() { UnregisterServiceClass(IKel_FJM_TaxItemManagerQNJ::IID); }
const TUnitRegistration gManagerUnit(&RegisterManager, &UnregisterManager);

}  // namespace

BREVIK_EXPORT void NewDBService(IntfPtr<IDBService>& service) { service = IntfPtr<IDBService>(new TTestDBService()); }

// The instance the module's accessor gives (uncounted: the factory holds it), or null.
BREVIK_EXPORT void* AccessorProbeGlobalVars() {
  try {
    return GlobalVars().get();
  } catch (...) {
    return nullptr;
  }
}

BREVIK_EXPORT void* AccessorProbeTaxNsrManager() { return TaxNsrManager().get(); }
