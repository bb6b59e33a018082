#include "f_ServiceIntf.h"

#include "Platform/Windows.h"

void GetServiceFactory(IntfPtr<IServiceFactory>& factory) {
  factory = nullptr;
  // The class is looked up on every call rather than cached: a service library
  // that was unloaded and loaded again must not leave this module calling into
  // code that is gone.
  static const QString className = QString::fromUtf16(kServiceFactoryClassName);
  LONG_PTR field = 0;
  if (!GetWindowClassInfo(className, field) || field == 0) return;
  const auto* entry = reinterpret_cast<const TServiceFactoryEntry*>(field);
  if (entry->GetInstance) entry->GetInstance(factory);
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
