#include "f_ServiceIntf.h"

#include "Platform/Windows.h"

namespace {

// The factory's entry pair, cached once found; the module keeps it for its lifetime.
TServiceFactoryEntry gEntry{nullptr, nullptr};

}  // namespace

void GetServiceFactory(IntfPtr<IServiceFactory>& factory) {
  factory = nullptr;
  if (!gEntry.GetInstance) {
    LONG_PTR field = 0;
    if (GetWindowClassInfo(QString::fromUtf16(kServiceFactoryClassName), field) && field != 0) {
      gEntry = *reinterpret_cast<const TServiceFactoryEntry*>(field);
    }
  }
  if (gEntry.GetInstance) gEntry.GetInstance(factory);
}

bool HasServiceFactory() {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  return static_cast<bool>(factory);
}

void GetListService(IntfPtr<IListService>& service) {
  service = nullptr;
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  if (factory) factory->GetListService(service);
}

void GetDebugger(IntfPtr<IDebugger>& debugger) {
  debugger = nullptr;
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  if (factory) factory->GetDebugger(debugger);
}
