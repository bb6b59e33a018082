/*
 * Brings up the service library, then the deliverables, and takes them down in the opposite order.
 * StartServiceLibrary starts the factory and gives it the configuration; LoadDeliverable then
 * loads a plug-in and hands its class lookup to that factory. Failures leave their text in FError
 * and return false or null.
 */
#include "PluginHost.h"

#include "Host/Caddow/CaddowHost.h"

#include "Host/Hollin/Hollin.h"

#include "Common/Framework/f_ServiceIntf.h"

#include <QDir>
#include <QFileInfo>

TPluginHost::TPluginHost(QString installDir) : FInstallDir(QDir(installDir).absolutePath() + QLatin1Char('/')) {}

TPluginHost::~TPluginHost() { Shutdown(); }

QStringList TPluginHost::DeliverableNames() {
  return {QStringLiteral("Dunmere"), QStringLiteral("Quarrin"), QStringLiteral("Tessivar"), QStringLiteral("Pellard"),
          QStringLiteral("Ostrel"),  QStringLiteral("Tolvane"), QStringLiteral("Wendle"),   QStringLiteral("Vessick")};
}

QString TPluginHost::ServiceLibraryPath() const { return FInstallDir + QStringLiteral("Common/Hollin.so"); }

QString TPluginHost::DeliverablePath(const QString& name) const {
  // A slash marks a path, which is taken as it stands; "Quarrin" becomes the installation folder
  // plus "Quarrin.so".
  if (name.contains(QLatin1Char('/'))) return name;
  return FInstallDir + name + QStringLiteral(".so");
}

bool TPluginHost::StartServiceLibrary(const QString& appCode) {
  if (FHollin.IsLoaded()) return true;
  if (!FHollin.Load(ServiceLibraryPath())) {
    FError = FHollin.LastError();
    return false;
  }
  const auto init = FHollin.Proc<TInitServiceFactoryProc>("InitServiceFactory");
  if (!init || !init(appCode)) {
    FError = QStringLiteral("the service factory could not be started");
    FHollin.Unload();
    return false;
  }
  // The factory loads the host's services (and whatever else the application
  // lists) from the installation's configuration.
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  if (!factory || !factory->LoadConfig(FInstallDir + ServiceConfigFileName(), 0) || !factory->SetCurrentApp(appCode)) {
    FError = factory ? factory->GetLastError() : QStringLiteral("the service factory cannot be found");
    // The reference is dropped before Shutdown unloads the library, so no release runs into
    // unloaded code.
    factory = nullptr;
    Shutdown();
    return false;
  }
  return true;
}

TPluginLibrary* TPluginHost::LoadDeliverable(const QString& nameOrPath) {
  auto library = std::make_unique<TPluginLibrary>();
  if (!library->Load(DeliverablePath(nameOrPath))) {
    FError = library->LastError();
    return nullptr;
  }
  CaddowRegisterModule(library->Path(), QStringLiteral("M9"));
  library->SetAppHandle(FAppHandle);
  library->ServicesInit(ServiceLibraryPath());
  // Proc gives null while the service library is not loaded; the deliverable is then kept without
  // being offered to a factory.
  if (const auto add = FHollin.Proc<THollinServiceLibraryProc>("HollinAddServiceLibrary"))
    add(library->GetServiceClass());
  FDeliverables.push_back(std::move(library));
  return FDeliverables.back().get();
}

// Stops at the first failure; the deliverables loaded before it stay loaded.
bool TPluginHost::LoadAll() {
  for (const QString& name : DeliverableNames())
    if (!LoadDeliverable(name)) return false;
  return true;
}

void TPluginHost::UnloadDeliverable(TPluginLibrary* library) {
  for (auto it = FDeliverables.begin(); it != FDeliverables.end(); ++it) {
    if (it->get() != library) continue;
    library->ServicesFinal();
    const auto remove = FHollin.Proc<THollinServiceLibraryProc>("HollinRemoveServiceLibrary");
    // The class lookup is withdrawn before the unload, while its address is still valid. For a
    // library the factory started, this is left to the factory.
    if (remove && !library->StartedByFactory()) remove(library->GetServiceClass());
    library->Unload();
    // The erase destroys the object behind library and invalidates the iterator, so the loop must
    // end here.
    FDeliverables.erase(it);
    return;
  }
}

// Can run twice, as when the destructor follows an explicit call: the list and the library handle
// are then empty.
void TPluginHost::Shutdown() {
  while (!FDeliverables.empty()) UnloadDeliverable(FDeliverables.back().get());
  if (FHollin.IsLoaded()) {
    if (const auto un = FHollin.Proc<TUnServiceFactoryProc>("UnServiceFactory")) un();
    FHollin.Unload();
  }
}
