/*
 * Gives the host's code one place to get its shared services. Most getters make their object at
 * the first call and keep it in a member, so later callers share it and its state. The user
 * interface and the platform are looked up in the service factory first, with the host's own
 * singletons as the fallback. InitGlobalVars takes the start parameters, and the network channels
 * read the current company's code back through this object. RegisterGlobalVarsClasses puts the
 * services into the table from which the factory creates them.
 */
#include "GlobalVars.h"

#include "BaseFuncs.h"
#include "CurrentPeriod.h"
#include "DBMechanism.h"
#include "FileCryptKey.h"
#include "Host/Excel/ExcelService.h"
#include "HostClasses.h"
#include "HostPaths.h"
#include "InputLimits.h"
#include "KjywrInfo.h"
#include "NetManager.h"
#include "NetProtocol.h"
#include "OperationLog.h"
#include "ParamText.h"
#include "PlatformManager.h"
#include "RecordingUIService.h"
#include "SessionInfo.h"
#include "SubAppInfo.h"
#include "SysConfig.h"
#include "VersionStore.h"

#include "Host/Certificates/CAManager.h"

#include "Common/Framework/HostObjects.h"
#include "Common/Framework/f_ServiceIntf.h"

namespace {

// The user-interface service a program with windows registered with the
// factory, else the recording one.
IntfPtr<IUIService> CurrentUIService() {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  void* registered = nullptr;
  // Attach takes over the reference that GetService handed out through the pointer, without
  // counting another.
  if (factory && factory->GetService(IUIService::IID, &registered) && registered)
    return IntfPtr<IUIService>::Attach(static_cast<IUIService*>(registered));
  return THostSingleton<TRecordingUIService>::Instance();
}

// The factory's named user-interface service is the global-access service's.
class TUIServiceClass final : public TClassRef {
 public:
  QString ClassName() const override { return QStringLiteral("TUIService"); }
  // Detach passes the reference on to the caller; otherwise the temporary pointer would release it
  // on return.
  IInterface* CreateInstance() const override { return static_cast<IInterface*>(CurrentUIService().Detach()); }
};

// Makes a member on first use.
template <class Intf, class Impl, class... Args>
IntfPtr<Intf> Lazy(IntfPtr<Intf>& member, Args&&... args) {
  // The arguments count only while the member is empty; later calls return the kept object
  // whatever they pass. There is no lock here, so a member asked for from several threads needs
  // one around the call, as the JSON channel has.
  if (!member) member = IntfPtr<Intf>(new Impl(std::forward<Args>(args)...));
  return member;
}

}  // namespace

TGlobalVars::TGlobalVars() = default;

TGlobalVars::~TGlobalVars() { THostSingleton<TGlobalVars>::Detach(this); }

// The pointer can still be null when CreateErrorInfo supplies nothing, which is why InitGlobalVars
// tests it.
IntfPtr<IErrorInfo> TGlobalVars::GetErrorInfo() {
  if (!FErrorInfo) CreateErrorInfo(FErrorInfo);
  return FErrorInfo;
}

IntfPtr<IDBMechanism> TGlobalVars::GetDBMechanism() {
  // The path is fixed when the mechanism is made; a data folder changed afterwards does not move
  // it.
  return Lazy<IDBMechanism, TDBMechanism>(FDBMechanism, HostDatabaseFile());
}

IntfPtr<IUIService> TGlobalVars::GetUIService() {
  // The first answer is kept, so a program with windows must register its service before the first
  // call here. TUIServiceClass asks afresh each time.
  if (!FUIService) FUIService = CurrentUIService();
  return FUIService;
}

IntfPtr<IExcelService> TGlobalVars::GetExcelService() {
  if (!FExcelService) FExcelService = IntfPtr<IExcelService>(new TExcelService(ConfiguredExcelLimits()));
  return FExcelService;
}

IntfPtr<IBaseFuncs> TGlobalVars::GetBaseFuncs() {
  // The factory's named instance is the same object.
  if (!FBaseFuncs) FBaseFuncs = THostSingleton<TBaseFuncs>::Instance();
  return FBaseFuncs;
}

IntfPtr<IVersionStore> TGlobalVars::GetVersionStore() { return Lazy<IVersionStore, TVersionStore>(FVersionStore); }

IntfPtr<IPlatformManager> TGlobalVars::GetPlatform() {
  // The platform registered with the factory (a gateway's own), else the host's.
  IntfPtr<IServiceFactory> factory;
  // Looked up at each call and not kept in a member, so a platform registered later takes effect
  // at the next call.
  GetServiceFactory(factory);
  void* registered = nullptr;
  if (factory && factory->GetNamedService(IPlatformManager::IID, QStringLiteral("Default"), &registered) && registered)
    return IntfPtr<IPlatformManager>::Attach(static_cast<IPlatformManager*>(registered));
  return THostSingleton<TPlatformManager>::Instance();
}

IntfPtr<ICAManager> TGlobalVars::GetCAManager() {
  // The factory's instance under both certificate interfaces is the same object.
  // It is kept here for the process: the session token and the checks passed
  // would go with the last reference otherwise.
  if (!FCAManager) FCAManager = HostCAManager();
  return FCAManager;
}

IntfPtr<IKjywrInfo> TGlobalVars::GetCurrentKjywr() { return Lazy<IKjywrInfo, TKjywrInfo>(FCurrentKjywr); }

// The company goes into the existing object and the member is not replaced, so pointers handed out
// earlier still refer to the current company.
void TGlobalVars::SetCurrentKjywr(IKjywrInfo* company) { GetCurrentKjywr()->AssignFrom(company); }

IntfPtr<ISubAppInfo> TGlobalVars::GetSubAppInfo() { return Lazy<ISubAppInfo, TSubAppInfo>(FSubAppInfo); }

IntfPtr<ISysConfig> TGlobalVars::GetSysConfig() { return Lazy<ISysConfig, TSysConfig>(FSysConfig); }

IntfPtr<IUserConfig> TGlobalVars::GetUserConfig() { return Lazy<IUserConfig, TUserConfig>(FUserConfig); }

// The function passed in reads the company's code when it is called, not when the manager is made,
// so a change of company reaches an existing channel. It holds a plain pointer to this object and
// must not run after its end.
IntfPtr<INetManager> TGlobalVars::GetNetManager() {
  // The file channel names the company as the JSON channel does.
  return Lazy<INetManager, TNetManager>(FNetManager, QString::fromLatin1(kNetChannelFile),
                                        [this] { return GetCurrentKjywr()->GetKJYWRBM(); });
}

// Unlike the other two channels, this one is given no function for the company's code.
IntfPtr<INetManager> TGlobalVars::GetNetManager2() {
  return Lazy<INetManager, TNetManager>(FNetManager2, QString::fromLatin1(kNetChannelFile2));
}

IntfPtr<INetManager> TGlobalVars::GetJsonNetManager() {
  // The JSON services know the company a request is for by the current
  // company's code in the head.
  const std::lock_guard guard(FJsonNetManagerLock);
  // The lock covers both the test and the making; without it two threads could each find the
  // member empty and make a manager.
  return Lazy<INetManager, TNetManager>(FJsonNetManager, QString::fromLatin1(kNetChannelJson),
                                        [this] { return GetCurrentKjywr()->GetKJYWRBM(); });
}

IntfPtr<IDeclareConfig> TGlobalVars::GetDeclareConfig() { return Lazy<IDeclareConfig, TDeclareConfig>(FDeclareConfig); }

IntfPtr<ICurrentPeriod> TGlobalVars::GetCurrentPeriod() { return Lazy<ICurrentPeriod, TCurrentPeriod>(FCurrentPeriod); }

IntfPtr<ISessionInfo> TGlobalVars::GetSessionInfo() { return Lazy<ISessionInfo, TSessionInfo>(FSessionInfo); }

int32_t TGlobalVars::InitGlobalVars(const QString& params) {
  if (const IntfPtr<IErrorInfo> errors = GetErrorInfo()) errors->Clear();
  bool found = false;
  const QString startType = ReadParam(params, QStringLiteral("STARTTYPE"), &found);
  // A missing parameter leaves the earlier value. " 1 " gives "1"; another value, such as "2" or
  // an empty text, gives "0".
  if (found) FStartFlag = startType.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
  const QString startState = ReadParam(params, QStringLiteral("STARTSTATE"), &found);
  if (found) FStartState = startState.trimmed();
  return 0;
}

bool TGlobalVars::IsPublicComputer() {
  return GetSysConfig()->ReadBool(QStringLiteral("SysConfig"), QStringLiteral("PublicComputer"), false);
}

void TGlobalVars::WriteOperLog(const QString& text) { AppendOperationLog(text); }

// A new object at each call, so filling it does not touch the current company.
IntfPtr<IKjywrInfo> TGlobalVars::NewKjywrInfo() { return IntfPtr<IKjywrInfo>(new TKjywrInfo()); }

IntfPtr<IKjywrInfos> TGlobalVars::GetKjywrInfos() { return IntfPtr<IKjywrInfos>(new TKjywrInfos()); }

QString TGlobalVars::GetFileCryptKey() { return HostFileCryptKey(); }

IntfPtr<IDBQuery> TGlobalVars::GetDBQuery() {
  // All callers share this one query: new SQL set by one replaces another's. Code that reads two
  // results side by side needs its own query from NewQuery.
  if (!FDBQuery) FDBQuery = GetDBMechanism()->NewQuery();
  return FDBQuery;
}

void RegisterGlobalVarsClasses() {
  // Static, because the table keeps plain pointers to these class objects and they must outlive
  // this call.
  static const THostSingleton<TGlobalVars> globalVars("TGlobalVars");
  static const THostSingleton<TBaseFuncs> baseFuncs("TBaseFuncs");
  static const TUIServiceClass uiService;
  RegisterHostClass(IGlobalVars::IID, &globalVars);
  RegisterHostClass(IBaseFuncs::IID, &baseFuncs);
  RegisterHostClass(IUIService::IID, &uiService);
}
