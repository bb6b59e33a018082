/*
 * Turns the accessor list into function definitions, each with its own constant spec and a static
 * cache pointer that persists between calls, so a filled cache answers without asking the factory
 * again.
 */
#include "ServiceAccessors.h"

#include "GlobalVarsIntf.h"

// Each accessor has its own module-wide cache.
#define BREVIK_DEFINE_ACCESSOR(name, intf, variant, tag, failureText)                            \
  IntfPtr<intf> name() {                                                                         \
    static constexpr TAccessorSpec spec{intf::IID, TAccessorVariant::variant, tag, failureText}; \
    static void* cache = nullptr;                                                                \
    return AccessService<intf>(spec, cache);                                                     \
  }
BREVIK_SERVICE_ACCESSORS(BREVIK_DEFINE_ACCESSOR)
#undef BREVIK_DEFINE_ACCESSOR
