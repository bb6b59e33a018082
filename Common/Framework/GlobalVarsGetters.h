#pragma once

// One getter per sub-service of the global-access service: each asks
// GlobalVars for it anew (no cache) and raises what GlobalVars raises.

#include "GlobalVarsIntf.h"
#include "KjywrInfoIntf.h"

// clang-format off
#define BREVIK_GLOBALVARS_GETTERS(X) \
  X(GetDBMechanism, IDBMechanism)    \
  X(GetUIService, IUIService)        \
  X(GetExcelService, IExcelService)  \
  X(GetTextService, ITextService)    \
  X(GetBaseFuncs, IBaseFuncs)        \
  X(GetVersionStore, IVersionStore)  \
  X(GetPlatform, IPlatformManager)   \
  X(GetSubAppInfo, ISubAppInfo)      \
  X(GetMainAppInfo, ISubAppInfo)     \
  X(GetSysConfig, ISysConfig)        \
  X(GetUserConfig, IUserConfig)      \
  X(GetNetManager, INetManager)      \
  X(GetCAManager, ICAManager)        \
  X(GetDeclareConfig, IDeclareConfig) \
  X(GetCurrentPeriod, ICurrentPeriod) \
  X(GetJsonNetManager, INetManager)  \
  X(GetSessionInfo, ISessionInfo)    \
  X(GetDBQuery, IDBQuery)
// clang-format on

#define BREVIK_DECLARE_GETTER(name, intf) IntfPtr<intf> name();
BREVIK_GLOBALVARS_GETTERS(BREVIK_DECLARE_GETTER)
#undef BREVIK_DECLARE_GETTER

// The current withholding agent; none instead of a failure.
IntfPtr<IKjywrInfo> GetCurrentKjywr();
