/*
 * Keeps the registered services, creates objects from the service libraries and controls when both
 * go away. Libraries come in through LoadConfig and SetCurrentApp, or directly through
 * AddServiceLibrary, and CreateObject asks them in that order. Each pointer handed out is tied to
 * its object's identity, so that caller-owned cache variables can be set to null when the object
 * leaves the factory. Teardown releases services before closing the libraries that hold their
 * code. The maps have no lock, so calls must not overlap between threads.
 */
#include "ServiceFactory.h"

#include "Debugger.h"
#include "NamedClassList.h"
#include "ServiceProcs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

TServiceFactory::TServiceFactory(QString appCode)
    : FAppCode(std::move(appCode)),
      FVariables(new TVariables()),
      FListService(new TListService()),
      FDebugger(new TDebugger()) {}

TServiceFactory::~TServiceFactory() {
  ReleaseAll();
  UnloadServiceLibraries();
}

// One object may show a different pointer for each interface; its IInterface pointer serves as the
// single value the maps compare.
IntfPtr<IInterface> TServiceFactory::Identity(IInterface* obj) { return Supports<IInterface>(obj); }

void TServiceFactory::NoteHandedOut(void* pointer, IInterface* identity) {
  // Neither pointer is counted here, so InstanceGone must remove the entries before the object can
  // be destroyed.
  if (pointer) FHandedOut[pointer] = identity;
}

bool TServiceFactory::Lookup(const TServiceKey& key, const TGUID& iid, void** service) {
  *service = nullptr;
  const auto it = FServices.find(key);
  if (it == FServices.end()) return false;
  // A registered service that lacks the requested interface is reported just like a missing one.
  if (it->second.instance->QueryInterface(iid, service) != S_OK) return false;
  NoteHandedOut(*service, it->second.instance.get());
  return true;
}

bool TServiceFactory::GetService(const TGUID& iid, void** service) {
  return Lookup({GUIDToString(iid), QString()}, iid, service);
}

bool TServiceFactory::GetNamedService(const TGUID& iid, const QString& name, void** service) {
  const QString key = GUIDToString(iid);
  // Names are stored in upper case, so "Main" and "MAIN" are the same service.
  if (Lookup({key, name.toUpper()}, iid, service)) return true;
  // A service registered without a name is the instance "Default" while
  // none of that name exists (a gateway registers its platform so).
  return name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0 && Lookup({key, QString()}, iid, service);
}

void TServiceFactory::Register(const TServiceKey& key, IInterface* service) {
  IntfPtr<IInterface> identity = Identity(service);
  if (!identity) return;
  const auto it = FServices.find(key);
  if (it != FServices.end()) {
    if (it->second.instance == identity) return;
    // The old instance is held until InstanceGone has cleared its caches; it keeps its place in
    // the registration order for the new one.
    IntfPtr<IInterface> previous = std::move(it->second.instance);
    it->second.instance = identity;
    InstanceGone(previous.get());
    return;
  }
  FServices[key] = TServiceEntry{identity};
  FRegistrationOrder.push_back(key);
}

void TServiceFactory::RegisterService(const TGUID& iid, IInterface* service) {
  Register({GUIDToString(iid), QString()}, service);
}

void TServiceFactory::RegisterNamedService(const TGUID& iid, const QString& name, IInterface* service) {
  Register({GUIDToString(iid), name.toUpper()}, service);
}

// Call this after the cache has been filled with a pointer from this factory. An empty or unknown
// pointer is recorded with a null identity, and such a cache is not cleared when a single service
// goes, only by ReleaseAll.
void TServiceFactory::AddServiceRef(void** cache) {
  if (!cache) return;
  IInterface* identity = nullptr;
  if (*cache) {
    const auto it = FHandedOut.find(*cache);
    if (it != FHandedOut.end()) identity = it->second;
  }
  FCaches[cache] = identity;
}

bool TServiceFactory::HasServiceRef(void** cache) { return FCaches.count(cache) > 0; }

void TServiceFactory::InstanceGone(IInterface* identity) {
  // The address stored is that of the caller's variable, so the variable must still exist when its
  // service goes.
  for (auto it = FCaches.begin(); it != FCaches.end();) {
    if (it->second == identity) {
      *it->first = nullptr;
      it = FCaches.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = FHandedOut.begin(); it != FHandedOut.end();) {
    it = it->second == identity ? FHandedOut.erase(it) : std::next(it);
  }
  FCreatedBy.erase(identity);
}

bool TServiceFactory::CreateObject(const QString& className, const TGUID& iid, void** obj) {
  *obj = nullptr;
  for (TGetServiceClassProc getServiceClass : FLibraries) {
    QString error;
    const TClassRef* cls = getServiceClass(className, error);
    // Only a library that does not know the class passes the request on; once one does, a failed
    // creation or missing interface ends the search.
    if (!cls) continue;
    IInterface* raw = cls->CreateInstance();
    if (!raw) return false;
    // Attach takes over the reference from CreateInstance, so the temporary one is dropped on
    // every way out while obj keeps its own.
    IntfPtr<IInterface> instance = IntfPtr<IInterface>::Attach(raw);
    if (instance->QueryInterface(iid, obj) != S_OK) return false;
    IntfPtr<IInterface> identity = Identity(instance.get());
    // Remembered so that RemoveServiceLibrary can tell which registered services run on the
    // library's code.
    FCreatedBy[identity.get()] = getServiceClass;
    NoteHandedOut(*obj, identity.get());
    return true;
  }
  return false;
}

bool TServiceFactory::CreateNamedObject(const QString& className, const TGUID& iid, void** obj, const QString&) {
  return CreateObject(className, iid, obj);
}

void* TServiceFactory::GetProc(const QString& name) { return FindServiceProc(name); }

void TServiceFactory::AddServiceLibrary(TGetServiceClassProc getServiceClass) {
  if (!getServiceClass) return;
  for (TGetServiceClassProc known : FLibraries)
    if (known == getServiceClass) return;
  FLibraries.push_back(getServiceClass);
}

void TServiceFactory::RemoveServiceLibrary(TGetServiceClassProc getServiceClass) {
  // Taken off the list first, so no new object can come from this library while its old ones are
  // released.
  std::erase(FLibraries, getServiceClass);
  Dl_info library{};
  if (!dladdr(reinterpret_cast<void*>(getServiceClass), &library)) return;
  const auto inLibrary = [&library](const void* address) {
    Dl_info info{};
    // Two addresses belong to the same library when their load base is equal; heap addresses match
    // no library and give false.
    return dladdr(address, &info) && info.dli_fbase == library.dli_fbase;
  };
  // Forget the library's cache variables: they go away with it.
  for (auto it = FCaches.begin(); it != FCaches.end();) {
    it = inLibrary(it->first) ? FCaches.erase(it) : std::next(it);
  }
  // Its instances cannot outlive its code.
  std::vector<IntfPtr<IInterface>> released;
  for (auto key = FRegistrationOrder.begin(); key != FRegistrationOrder.end();) {
    // Used without an end check because FRegistrationOrder and FServices hold the same keys; any
    // change must update both.
    const auto entry = FServices.find(*key);
    IInterface* identity = entry->second.instance.get();
    const auto creator = FCreatedBy.find(identity);
    if (creator != FCreatedBy.end() && creator->second == getServiceClass) {
      // Moved aside rather than released, since a destructor that calls the factory could change
      // the containers during this loop. The releases follow below, last registered first.
      released.push_back(std::move(entry->second.instance));
      FServices.erase(entry);
      key = FRegistrationOrder.erase(key);
      InstanceGone(identity);
    } else {
      ++key;
    }
  }
  while (!released.empty()) released.pop_back();
}

void TServiceFactory::ReleaseAll() {
  // Last registered goes first; a service may still ask the factory while it goes.
  while (!FRegistrationOrder.empty()) {
    // Copied because pop_back destroys the element. The loop tests the list afresh each time, so a
    // service registered during teardown is released too.
    const TServiceKey key = FRegistrationOrder.back();
    FRegistrationOrder.pop_back();
    const auto entry = FServices.find(key);
    if (entry == FServices.end()) continue;
    IntfPtr<IInterface> instance = std::move(entry->second.instance);
    // The entry and its caches are cleared before the last reference goes, so a service asking for
    // itself while ending finds nothing.
    FServices.erase(entry);
    InstanceGone(instance.get());
    instance = nullptr;
  }
  // What remains are caches without a known identity or with objects that were never registered.
  for (auto& [cache, identity] : FCaches) *cache = nullptr;
  FCaches.clear();
  FHandedOut.clear();
  FCreatedBy.clear();
}

// --- service configuration

namespace {

// The library of this factory; the installation folder is the one above its Common/.
QString HollinPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&HollinPath), &info) || !info.dli_fname) return {};
  return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
}

}  // namespace

bool TServiceFactory::LoadConfig(const QString& file, int32_t) {
  QString path = file;
  // From "/opt/app/Common/lib.so" the name "ServiceConfig.app" becomes
  // "/opt/app/Common/../ServiceConfig.app", which cleanPath shortens to
  // "/opt/app/ServiceConfig.app".
  if (QDir::isRelativePath(path)) path = QFileInfo(HollinPath()).dir().absoluteFilePath(QStringLiteral("../") + file);
  QString error;
  // Loaded into a local object, so a faulty file leaves the earlier configuration in use.
  TServiceConfig config;
  if (!config.Load(QDir::cleanPath(path), error)) {
    FLastError = error;
    return false;
  }
  FConfig = std::move(config);
  FConfigLoaded = true;
  FLastError.clear();
  return true;
}

bool TServiceFactory::SetCurrentApp(const QString& appCode) {
  const TServiceApp* app = FConfigLoaded ? FConfig.App(appCode) : nullptr;
  if (!app) {
    FLastError = QStringLiteral("服务配置文件[%1]中没有应用[%2]。").arg(FConfig.File(), appCode);
    return false;
  }
  FAppCode = app->Code;
  // Who selects another application for a while can put this one back.
  FVariables->SetValue(QStringLiteral("CurrentApp"), FAppCode);
  FVariables->SetValue(QStringLiteral("InstallDir"), FConfig.Folder());
  // Set after the two built-in variables and before the gateway test, so a section can override
  // them or switch GatewayMode itself. Failure further down does not undo these values or the
  // libraries already loaded.
  for (const auto& [name, value] : app->Variables) FVariables->SetValue(name, value);
  for (const QString& library : app->Libraries)
    if (!LoadServiceLibrary(library)) return false;
  if (FVariables->GetValue(QStringLiteral("GatewayMode")) != QLatin1String("1")) return true;
  for (const QString& library : app->GatewayLibraries)
    if (!LoadServiceLibrary(library)) return false;
  return true;
}

bool TServiceFactory::LoadServiceLibrary(const QString& path) {
  for (const TLoadedLibrary& loaded : FLoaded)
    if (loaded.Path == path) return true;
  TLoadedLibrary library{path};
  if (!OpenServiceLibrary(path, library.Handle, FLastError)) return false;
  library.GetServiceClass =
      reinterpret_cast<TGetServiceClassProc>(dlsym(library.Handle, "GetServiceClass_50F165E61988"));
  library.ServicesFinal = reinterpret_cast<TServicesFinalProc>(dlsym(library.Handle, "ServicesFinal_50F165E61988"));
  const auto init = reinterpret_cast<TServicesInitProc>(dlsym(library.Handle, "ServicesInit_50F165E61988"));
  // Initialised before it is added, so CreateObject never asks a library that has not been set up.
  init(QStringLiteral("SERVICEDLL=%1;").arg(HollinPath()));
  AddServiceLibrary(library.GetServiceClass);
  FLoaded.push_back(library);
  return true;
}

void TServiceFactory::UnloadServiceLibraries() {
  while (!FLoaded.empty()) {
    const TLoadedLibrary library = FLoaded.back();
    FLoaded.pop_back();
    // The order matters: the library ends its own work, then its remaining services are released
    // while their code is still mapped, and only then is it closed.
    library.ServicesFinal();
    RemoveServiceLibrary(library.GetServiceClass);
    dlclose(library.Handle);
  }
}
