// The host's services as a service library (Common/BrevikHostServices.so):
// the factory loads it from the service configuration, and its one unit
// enters every host class into the library's named class list, the way a
// plug-in's units register theirs.

#include "FaultCountdown.h"
#include "HostClasses.h"
#include "TableChangedListeners.h"

#include "Common/Framework/ServiceRegistry.h"
#include "Host/Certificates/CAManager.h"

namespace {

void RegisterHostServices() {
  RegisterHostClasses();
  const QHash<QString, const TClassRef*> classes = HostClassTable();
  for (auto it = classes.cbegin(); it != classes.cend(); ++it) RegisterServiceClassByName(it.key(), it.value());
}

void UnregisterHostServices() {
  for (const QString& name : HostClassTable().keys()) UnregisterServiceClassByName(name);
}

const TUnitRegistration gHostServices(&RegisterHostServices, &UnregisterHostServices);

}  // namespace

// Test hooks, never called in a normal run: arms the database service's fault
// countdown (FaultCountdown.h) and tells how many steps it has counted.
extern "C" __attribute__((visibility("default"))) void BrevikHostServicesFaultCountdown(int32_t step) {
  ArmFaultCountdown(step);
}
extern "C" __attribute__((visibility("default"))) int32_t BrevikHostServicesFaultSteps() { return FaultStepsCounted(); }

// Test hooks: the certificate manager's encryption notices (CAManager.h), and
// a listener of table changes (TableChangedListeners.h); a listener of none
// removes the one of that number.
extern "C" __attribute__((visibility("default"))) void BrevikHostServicesSetEncryptNotices(const TCANotice* before,
                                                                                           const TCANotice* after) {
  SetEncryptNotices(before ? *before : TCANotice(), after ? *after : TCANotice());
}
extern "C" __attribute__((visibility("default"))) int32_t BrevikHostServicesTableListener(
    const TTableChangedListener* listener, int32_t id) {
  if (!listener) {
    RemoveTableChangedListener(id);
    return 0;
  }
  return AddTableChangedListener(*listener);
}
// Test hook: arms the end of the process at a later database step (FaultCountdown.h).
extern "C" __attribute__((visibility("default"))) void BrevikHostServicesKillCountdown(int32_t step) {
  ArmKillCountdown(step);
}
