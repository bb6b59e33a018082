// A plug-in, built twice (AccessorPluginA and AccessorPluginB), that calls
// the framework's accessors from inside its own module, with its own caches.

#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/f_BusinessIntf.h"

// The instance the module's accessor gives (uncounted: the factory holds it), or null.
BREVIK_EXPORT void* AccessorProbeGlobalVars() {
  try {
    return GlobalVars().get();
  } catch (...) {
    return nullptr;
  }
}

BREVIK_EXPORT void* AccessorProbeTaxNsrManager() { return TaxNsrManager().get(); }
