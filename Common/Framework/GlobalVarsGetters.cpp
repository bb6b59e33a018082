/*
 * Expands the header's getter list into functions that forward to the GlobalVars method of the
 * same name.
 */
#include "GlobalVarsGetters.h"

#include "ServiceAccessors.h"

#define BREVIK_DEFINE_GETTER(name, intf) \
  IntfPtr<intf> name() { return GlobalVars()->name(); }
BREVIK_GLOBALVARS_GETTERS(BREVIK_DEFINE_GETTER)
#undef BREVIK_DEFINE_GETTER

IntfPtr<IKjywrInfo> GetCurrentKjywr() {
  try {
    return GlobalVars()->GetCurrentKjywr();
  } catch (...) {
    // Covers GlobalVars() itself raising too.
    return nullptr;
  }
}
