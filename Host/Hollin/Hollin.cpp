#include "Hollin.h"

#include "ServiceFactory.h"

#include "Platform/Windows.h"

namespace {

TServiceFactory* gFactory = nullptr;  // one counted reference while the factory is up
// Every start is paired with a stop: the factory of a client that a payroll
// program started outlives a pass-through request that starts and stops the
// library inside it.
int gStarts = 0;

void GetFactoryInstance(IntfPtr<IServiceFactory>& factory) { factory = gFactory; }
void ReleaseFactoryInstance() {}

const TServiceFactoryEntry gEntry{&GetFactoryInstance, &ReleaseFactoryInstance};

}  // namespace

bool InitServiceFactory(const QString& appCode) {
  try {
    if (gFactory) {
      ++gStarts;
      return true;
    }
    gFactory = new TServiceFactory(appCode);
    gFactory->_AddRef();
    RegisterWindowClass(QString::fromUtf16(kServiceFactoryClassName), reinterpret_cast<LONG_PTR>(&gEntry));
    gStarts = 1;
    return true;
  } catch (...) {
    return false;
  }
}

void UnServiceFactory() {
  try {
    if (!gFactory) return;
    if (--gStarts > 0) return;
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
