#pragma once

#include "HostSingleton.h"

#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Platform/InterfacedObject.h"

#include <mutex>

class TKjywrInfo;

// The host's global-access service: one per process while the factory holds
// it, with the sub-services made on first use.
class TGlobalVars final : public TInterfaced<TInterfacedObject, IGlobalVars> {
 public:
  TGlobalVars();
  ~TGlobalVars() override;

  IntfPtr<IErrorInfo> GetErrorInfo() override;
  QString GetStartState() override { return FStartState; }
  IntfPtr<IDBMechanism> GetDBMechanism() override;
  IntfPtr<IUIService> GetUIService() override;
  IntfPtr<IExcelService> GetExcelService() override;
  IntfPtr<ITextService> GetTextService() override { return nullptr; }
  IntfPtr<IBaseFuncs> GetBaseFuncs() override;
  IntfPtr<IVersionStore> GetVersionStore() override;
  IntfPtr<IPlatformManager> GetPlatform() override;
  IntfPtr<IKjywrInfo> GetCurrentKjywr() override;
  void SetCurrentKjywr(IKjywrInfo* company) override;
  IntfPtr<ISubAppInfo> GetSubAppInfo() override;
  IntfPtr<ISubAppInfo> GetMainAppInfo() override { return GetSubAppInfo(); }
  IntfPtr<ISysConfig> GetSysConfig() override;
  IntfPtr<IUserConfig> GetUserConfig() override;
  IntfPtr<INetManager> GetNetManager() override;
  IntfPtr<INetManager> GetNetManager2() override;
  IntfPtr<INetManager> GetJsonNetManager() override;
  IntfPtr<ICAManager> GetCAManager() override;
  IntfPtr<IDeclareConfig> GetDeclareConfig() override;
  IntfPtr<ICurrentPeriod> GetCurrentPeriod() override;
  IntfPtr<ISessionInfo> GetSessionInfo() override;
  int32_t InitGlobalVars(const QString& params) override;
  QString GetStartFlag() override { return FStartFlag; }
  bool IsPublicComputer() override;
  void WriteOperLog(const QString& text) override;
  IntfPtr<IKjywrInfo> NewKjywrInfo() override;
  IntfPtr<IKjywrInfos> GetKjywrInfos() override;
  QString GetFileCryptKey() override;
  IntfPtr<IDBQuery> GetDBQuery() override;

 private:
  IntfPtr<IDBMechanism> FDBMechanism;
  IntfPtr<IBaseFuncs> FBaseFuncs;
  IntfPtr<IExcelService> FExcelService;
  IntfPtr<IUIService> FUIService;
  IntfPtr<ISubAppInfo> FSubAppInfo;
  IntfPtr<ISysConfig> FSysConfig;
  IntfPtr<IUserConfig> FUserConfig;
  IntfPtr<IVersionStore> FVersionStore;
  IntfPtr<INetManager> FNetManager;
  IntfPtr<INetManager> FNetManager2;
  IntfPtr<INetManager> FJsonNetManager;
  // The JSON channel is also asked for from the QR-code poll thread.
  std::mutex FJsonNetManagerLock;
  IntfPtr<IDeclareConfig> FDeclareConfig;
  IntfPtr<ICurrentPeriod> FCurrentPeriod;
  IntfPtr<ISessionInfo> FSessionInfo;
  IntfPtr<IKjywrInfo> FCurrentKjywr;
  IntfPtr<ICAManager> FCAManager;
  IntfPtr<IDBQuery> FDBQuery;
  IntfPtr<IErrorInfo> FErrorInfo;
  QString FStartFlag = QStringLiteral("0");
  // "0" for a normal start; a parameter text with "STARTSTATE" gives another.
  QString FStartState = QStringLiteral("0");
};

// Enters the global-access service and the host's named services into the
// host class table.
void RegisterGlobalVarsClasses();
