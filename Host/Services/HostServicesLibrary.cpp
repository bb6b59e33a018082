// The host's services as a service library (Common/BrevikHostServices.so):
// the factory loads it from the service configuration, and its one unit
// enters every host class into the library's named class list, the way a
// plug-in's units register theirs.

#include "HostClasses.h"

#include "Common/Framework/ServiceRegistry.h"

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
