#include "ServiceAccessor.h"

#include "TraceHelpers.h"

#include "Platform/Exceptions.h"

#include <algorithm>
#include <vector>

namespace {

// The caches this module has filled; constant-initialised, so an accessor may
// run before any other static of the module is built.
std::vector<void**>* gCaches = nullptr;

void RememberCache(void** cache) {
  if (!gCaches) gCaches = new std::vector<void**>();
  if (std::find(gCaches->begin(), gCaches->end(), cache) == gCaches->end()) gCaches->push_back(cache);
}

// The module's finalization: at unload the caches are emptied, nothing is released.
struct TAccessorFinalization {
  ~TAccessorFinalization() {
    framework_detail::ClearAccessorCaches();
    delete gCaches;
    gCaches = nullptr;
  }
} gAccessorFinalization;

const QString& DefaultName() {
  static const QString name = QStringLiteral("Default");
  return name;
}

[[noreturn]] void Refuse(const TAccessorSpec& spec) { throw Exception(QString::fromUtf8(spec.failureText)); }

void* Fill(const TAccessorSpec& spec, void*& cache, framework_detail::TAsInterface asInterface) {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  if (!factory) Refuse(spec);

  const bool named = spec.variant == TAccessorVariant::Named;
  void* instance = nullptr;  // one counted reference of spec.iid
  const bool found =
      named ? factory->GetNamedService(spec.iid, DefaultName(), &instance) : factory->GetService(spec.iid, &instance);
  if (!found || !instance) {
    instance = nullptr;
    const QString className = GUIDToString(spec.iid);
    const bool created = named ? factory->CreateNamedObject(className, spec.iid, &instance, DefaultName())
                               : factory->CreateObject(className, spec.iid, &instance);
    if (!created || !instance) Refuse(spec);
    if (named)
      factory->RegisterNamedService(spec.iid, DefaultName(), asInterface(instance));
    else
      factory->RegisterService(spec.iid, asInterface(instance));
  }
  // The factory keeps the instance; the cache only remembers it.
  cache = instance;
  asInterface(instance)->_Release();
  if (!factory->HasServiceRef(&cache)) factory->AddServiceRef(&cache);
  RememberCache(&cache);
  return cache;
}

}  // namespace

namespace framework_detail {

void* FindService(const TAccessorSpec& spec, void*& cache, TAsInterface asInterface) {
  if (cache) return cache;
  if (spec.variant != TAccessorVariant::Logged) return Fill(spec, cache, asInterface);
  return Guarded(QString::fromUtf8(spec.tag), nullptr, nullptr, [&] { return Fill(spec, cache, asInterface); });
}

void ClearAccessorCaches() {
  if (!gCaches) return;
  for (void** cache : *gCaches) *cache = nullptr;
}

}  // namespace framework_detail
