#pragma once

// The accessor of every service interface, one line each: the accessor's
// name, the interface (which carries the GUID), the variant, the log tag of
// the logged variant and the failure text.

#include "ServiceAccessor.h"

class IGlobalVars;
class IBaseFuncs;
class IPlatformManager;
class IExcelService;
class IHttpClient;
class IDBUpgradeService;
class ICodeDictManager;
class IUIService;
class ISHCAManager;

#define BREVIK_SERVICE_ACCESSORS(X)                                                                     \
  X(GlobalVars, IGlobalVars, Plain, "", "创建全局访问接口失败！")                                       \
  X(BaseFuncs, IBaseFuncs, Named, "", "创建公共函数集组件接口失败！")                                   \
  X(PlatformManager, IPlatformManager, Named, "", "创建门户代理平台组件接口失败！")                     \
  X(ExcelService, IExcelService, Named, "", "创建Excel管理组件接口失败！")                              \
  X(HttpClient, IHttpClient, Named, "", "创建基础网络通信组件接口失败！")                               \
  X(DBUpgradeService, IDBUpgradeService, NamedWithRef, "", "创建数据库升级接口失败！")                  \
  X(CodeDictManager, ICodeDictManager, Plain, "", "创建编码字典访问接口失败！")                         \
  X(UIService, IUIService, Named, "", "创建通用界面管理接口失败！")                                     \
  X(SHCAManager, ISHCAManager, Plain, "", "创建上海CA管理接口失败！")

#define BREVIK_DECLARE_ACCESSOR(name, intf, variant, tag, failureText) IntfPtr<intf> name();
BREVIK_SERVICE_ACCESSORS(BREVIK_DECLARE_ACCESSOR)
#undef BREVIK_DECLARE_ACCESSOR
