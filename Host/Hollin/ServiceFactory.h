#pragma once

#include "ServiceConfig.h"

#include "Common/Framework/PluginEntryPoints.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/InterfacedObject.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

// The service factory: one instance per interface GUID (and per GUID and
// name), created from the class a loaded plug-in registered for the GUID.
class TServiceFactory final : public TInterfaced<TInterfacedObject, IServiceFactory> {
 public:
  explicit TServiceFactory(QString appCode);
  ~TServiceFactory() override;

  void GetVariables(IntfPtr<IVariables>& store) override { store = FVariables; }
  void GetListService(IntfPtr<IListService>& service) override { service = FListService; }
  void GetDebugger(IntfPtr<IDebugger>& debugger) override { debugger = FDebugger; }
  bool GetService(const TGUID& iid, void** service) override;
  bool GetNamedService(const TGUID& iid, const QString& name, void** service) override;
  void RegisterService(const TGUID& iid, IInterface* service) override;
  void RegisterNamedService(const TGUID& iid, const QString& name, IInterface* service) override;
  void AddServiceRef(void** cache) override;
  bool HasServiceRef(void** cache) override;
  bool CreateObject(const QString& className, const TGUID& iid, void** obj) override;
  bool CreateNamedObject(const QString& className, const TGUID& iid, void** obj, const QString& name) override;
  void* GetProc(const QString& name) override;
  bool LoadConfig(const QString& file, int32_t flags) override;
  bool SetCurrentApp(const QString& appCode) override;
  QString GetLastError() override { return FLastError; }

  void AddServiceLibrary(TGetServiceClassProc getServiceClass);
  void RemoveServiceLibrary(TGetServiceClassProc getServiceClass);
  // Releases every service; every cache the factory knows is emptied.
  void ReleaseAll();
  // The libraries SetCurrentApp loaded, last first: ServicesFinal, withdrawal, unload.
  void UnloadServiceLibraries();

  const QString& AppCode() const { return FAppCode; }

 private:
  using TServiceKey = std::pair<QString, QString>;  // GUID string, upper-cased name ("" for plain services)

  struct TServiceEntry {
    IntfPtr<IInterface> instance;  // the object's identity
  };

  bool Lookup(const TServiceKey& key, const TGUID& iid, void** service);
  void Register(const TServiceKey& key, IInterface* service);
  void InstanceGone(IInterface* identity);
  void NoteHandedOut(void* pointer, IInterface* identity);
  static IntfPtr<IInterface> Identity(IInterface* obj);

  // A service library of the configuration, loaded by SetCurrentApp.
  struct TLoadedLibrary {
    QString Path;
    void* Handle = nullptr;
    TGetServiceClassProc GetServiceClass = nullptr;
    TServicesFinalProc ServicesFinal = nullptr;
  };
  bool LoadServiceLibrary(const QString& path);

  QString FAppCode;
  QString FLastError;
  TServiceConfig FConfig;
  bool FConfigLoaded = false;
  std::vector<TLoadedLibrary> FLoaded;
  IntfPtr<IVariables> FVariables;
  IntfPtr<IListService> FListService;
  IntfPtr<IDebugger> FDebugger;
  std::map<TServiceKey, TServiceEntry> FServices;
  std::vector<TServiceKey> FRegistrationOrder;
  std::vector<TGetServiceClassProc> FLibraries;
  std::map<IInterface*, TGetServiceClassProc> FCreatedBy;  // identity -> the library whose class made it
  std::map<void*, IInterface*> FHandedOut;                 // interface pointer -> identity
  std::map<void**, IInterface*> FCaches;                   // cache address -> identity cached there
};
