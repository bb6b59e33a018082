#include "Hollin.h"

#include "ServiceFactory.h"

#include "Platform/Windows.h"

namespace {

TServiceFactory* gFactory = nullptr;  // one counted reference while the factory is up

void GetFactoryInstance(IntfPtr<IServiceFactory>& factory) { factory = gFactory; }
void ReleaseFactoryInstance() {}

const TServiceFactoryEntry gEntry{&GetFactoryInstance, &ReleaseFactoryInstance};

}  // namespace

bool InitServiceFactory(const QString& appCode) {
  try {
    if (gFactory) return true;
    gFactory = new TServiceFactory(appCode);
    gFactory->_AddRef();
    RegisterWindowClass(QString::fromUtf16(kServiceFactoryClassName), reinterpret_cast<LONG_PTR>(&gEntry));
    return true;
  } catch (...) {
    return false;
  }
}

void UnServiceFactory() {
  try {
    if (!gFactory) return;
    TServiceFactory* factory = gFactory;
    // The services go first, then the service libraries that made them (last
    // first), while they can still find the factory.
    factory->ReleaseAll();
    factory->UnloadServiceLibraries();
    UnregisterWindowClass(QString::fromUtf16(kServiceFactoryClassName));
    gFactory = nullptr;
    factory->_Release();
  } catch (...) {
  }
}

void HollinAddServiceLibrary(TGetServiceClassProc getServiceClass) {
  if (gFactory) gFactory->AddServiceLibrary(getServiceClass);
}

void HollinRemoveServiceLibrary(TGetServiceClassProc getServiceClass) {
  try {
    if (gFactory) gFactory->RemoveServiceLibrary(getServiceClass);
  } catch (...) {
  }
}
