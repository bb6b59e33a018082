/*
 * Wraps dlopen, dlsym and dlclose, and on top of them resolves the five entry points a plug-in
 * must export. A load that lacks one of them is undone at once. Whether the library was already
 * open in the process is recorded at load time and decides later if ServicesInit and ServicesFinal
 * are run from here.
 */
#include "PluginLibrary.h"

#include <dlfcn.h>

bool TSharedLibrary::Load(const QString& path) {
  // Closes a library held from an earlier load, whose handle would otherwise be lost.
  Unload();
  FError.clear();
  // RTLD_NOW makes an unresolved function fail here instead of at its first call.
  FHandle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) {
    FError = QString::fromLocal8Bit(dlerror());
    return false;
  }
  FPath = path;
  return true;
}

void TSharedLibrary::Unload() {
  if (FHandle) dlclose(FHandle);
  FHandle = nullptr;
  FPath.clear();
}

void* TSharedLibrary::Symbol(const char* name) const { return FHandle ? dlsym(FHandle, name) : nullptr; }

bool TPluginLibrary::Load(const QString& path) {
  FError.clear();
  // A library the service factory loaded from the configuration is started
  // and stopped by the factory: once per library and process.
  void* loaded = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so this test must
  // precede the real load. It also takes a reference, which the dlclose gives back.
  FStartedByFactory = loaded != nullptr;
  if (loaded) dlclose(loaded);
  if (!FLibrary.Load(path)) {
    FError = FLibrary.LastError();
    return false;
  }
  FGetServiceClass = FLibrary.Proc<TGetServiceClassProc>("GetServiceClass_50F165E61988");
  FSetAppHandle = FLibrary.Proc<TSetAppHandleProc>("SetAppHandle_50F165E61988");
  FSetServiceFactory = FLibrary.Proc<TSetServiceFactoryProc>("SetServiceFactory_50F165E61988");
  FServicesInit = FLibrary.Proc<TServicesInitProc>("ServicesInit_50F165E61988");
  FServicesFinal = FLibrary.Proc<TServicesFinalProc>("ServicesFinal_50F165E61988");
  if (!FGetServiceClass || !FSetAppHandle || !FSetServiceFactory || !FServicesInit || !FServicesFinal) {
    FError = QStringLiteral("%1 is not a plug-in library: an entry point is missing").arg(path);
    Unload();
    return false;
  }
  return true;
}

void TPluginLibrary::SetAppHandle(HWND handle) const {
  if (FSetAppHandle) FSetAppHandle(handle);
}

void TPluginLibrary::ServicesInit(const QString& serviceLibraryPath) const {
  if (FServicesInit && !FStartedByFactory) FServicesInit(QStringLiteral("SERVICEDLL=%1;").arg(serviceLibraryPath));
}

void TPluginLibrary::ServicesFinal() const {
  if (FServicesFinal && !FStartedByFactory) FServicesFinal();
}

void TPluginLibrary::Unload() {
  FGetServiceClass = nullptr;
  FSetAppHandle = nullptr;
  FSetServiceFactory = nullptr;
  FServicesInit = nullptr;
  FServicesFinal = nullptr;
  FLibrary.Unload();
}
