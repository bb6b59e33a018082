// A test plug-in, built twice (as TestPluginA and TestPluginB). Its units
// register a service class and note every registration and unregistration
// procedure in the factory's variable store, so a test can see their order.

#include "TestService.h"

#include "Common/Framework/f_BusinessIntf.h"
#include "Platform/InterfacedObject.h"

#include <stdexcept>

#define STR2(x) #x
#define STR(x) STR2(x)

namespace {

const QString kLibrary = QStringLiteral(STR(TEST_PLUGIN_NAME));

void Note(const char* what) {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  if (!factory) return;
  IntfPtr<IVariables> store;
  factory->GetVariables(store);
  const QString key = QStringLiteral("log") + kLibrary;
  store->SetValue(key, store->GetValue(key) + QLatin1String(what) + QLatin1Char(' '));
}

#if TEST_PLUGIN_IS_A
using IOwnService = ITestServiceA;
#else
using IOwnService = ITestServiceB;
#endif
constexpr TGUID kOwnService = IOwnService::IID;

class TTestService final : public TInterfaced<TInterfacedObject, IOwnService> {
 public:
  QString Library() override { return kLibrary; }
};

void Init1() {
  Note("init1");
  RegisterServiceClass(kOwnService, BREVIK_CLASS_REF(TTestService));
}
void Final1() {
  Note("final1");
  UnregisterServiceClass(kOwnService);
}
void InitFailing() {
  Note("initFailing");
  throw std::runtime_error("a unit that fails to register");
}
void Init2() { Note("init2"); }
void Final2() { Note("final2"); }
void Final3() { Note("final3"); }

// Units as the module initialises them: the third has no registration procedure,
// the failing one no unregistration procedure, so the two lists differ in length.
const TUnitRegistration gUnit1(&Init1, &Final1);
const TUnitRegistration gUnitFailing(&InitFailing, nullptr);
const TUnitRegistration gUnit2(&Init2, &Final2);
const TUnitRegistration gUnit2Again(&Init2, &Final2);  // repeated procedures are kept once
const TUnitRegistration gUnit3(nullptr, &Final3);

}  // namespace
