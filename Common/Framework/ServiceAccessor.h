#pragma once

// The one way code of the system reaches a service: an accessor function per
// service interface that takes the instance from the module's cache, else
// from the factory, else has the factory create and register it.
//
// A cache is an uncounted pointer: the factory owns every instance. Caches
// are emptied without release when the module is unloaded, and by the
// factory as the instance goes: every accessor hands the factory the
// address of its cache once, so that no cache outlives its instance.

#include "f_ServiceIntf.h"

#include "Platform/IntfPtr.h"

enum class TAccessorVariant {
  Plain,   // raises the failure text
  Logged,  // logs "[tag]" and the failure, and gives none
  Named,   // the factory's instance named "Default"; raises the failure text
};

struct TAccessorSpec {
  TGUID iid;
  TAccessorVariant variant;
  const char* tag;          // UTF-8; the bracketed log name of the logged variant
  const char* failureText;  // UTF-8
};

namespace framework_detail {

// Turns an instance pointer of the accessor's interface into its counted base.
using TAsInterface = IInterface* (*)(void* instance);

// The cached instance for spec (an uncounted pointer of the interface spec.iid),
// filling the cache first. Raises, or for the logged variant logs and gives null.
void* FindService(const TAccessorSpec& spec, void*& cache, TAsInterface asInterface);

// Empties every accessor cache of this module without releasing anything; the
// module's finalization runs it at unload.
void ClearAccessorCaches();

}  // namespace framework_detail

// A counted reference to the service of interface I described by spec.
template <class I>
IntfPtr<I> AccessService(const TAccessorSpec& spec, void*& cache) {
  const auto asInterface = [](void* instance) -> IInterface* { return static_cast<I*>(instance); };
  return IntfPtr<I>(static_cast<I*>(framework_detail::FindService(spec, cache, asInterface)));
}
