// The gateway library's two exports and its module state: they publish the
// entry-point pair of the client manager through a global window class. The
// library's load initialises COM on the loading thread; its unload releases
// the manager and uninitialises COM.

#include "KHDManager.h"
#include "KHDManagerIntf.h"

#include "Platform/Windows.h"

#define PELLARD_API extern "C" __attribute__((visibility("default")))

namespace {

bool gPublished = false;
bool gUnpublished = false;

const TKHDManagerEntry gEntry{&khd_module::GetInstance, &khd_module::ReleaseInstance};

HMODULE OwnModule() { return ModuleOfAddress(reinterpret_cast<const void*>(&OwnModule)); }

QString ClassName() { return QString::fromUtf16(kKHDManagerClassName); }

struct TModuleLifetime {
  TModuleLifetime() { CoInitialize(); }
  ~TModuleLifetime() {
    khd_module::ReleaseInstance();
    CoUninitialize();
  }
} gModuleLifetime;

}  // namespace

PELLARD_API bool InitServiceFactory() {
  try {
    if (gPublished) return true;
    TWndClass registered;
    if (!GetClassInfo(OwnModule(), ClassName(), registered)) {
      const TWndClass wndClass{CS_GLOBALCLASS, reinterpret_cast<LONG_PTR>(&gEntry), OwnModule(), ClassName()};
      if (!RegisterClass(wndClass)) return false;
    }
    IKel_KHD_Manager* manager = nullptr;
    khd_module::GetInstance(&manager);
    if (!manager) return false;
    gPublished = true;
    manager->_Release();
    return true;
  } catch (...) {
    return false;
  }
}

PELLARD_API bool UnServiceFactory() {
  try {
    if (gUnpublished) return true;
    if (!UnregisterClass(ClassName(), OwnModule())) return false;
    gUnpublished = true;
    return true;
  } catch (...) {
    return false;
  }
}
