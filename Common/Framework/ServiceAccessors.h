/*
 * Holds the services as one macro table and expands it twice, here into function declarations and
 * in ServiceAccessors.cpp into their definitions, so a new row gives both at once. X stands for
 * the macro that receives each row's five arguments. The variant decides what a caller must
 * handle: Plain and Named raise the failure text as an exception, while Logged returns an empty
 * pointer on failure, which has to be tested before use. Named also looks up and registers the
 * instance under "Default" instead of by interface alone. The tag matters for Logged rows only.
 */
#pragma once

// The accessor of every service interface, one line each: the accessor's
// name, the interface (which carries the GUID), the variant, the log tag of
// the logged variant and the failure text.

#include "BusinessServiceIntfs.h"
#include "GatewayAccessIntf.h"
#include "HostServiceIntfs.h"
#include "ServiceAccessor.h"

// Naming the classes is enough to declare the accessors. The definitions need the complete types,
// because they read intf::IID and convert the instance pointer to IInterface, and a caller that
// uses the returned service needs the interface's own header as well.
class IGlobalVars;
class IBaseFuncs;
class IUIService;

// clang-format off
#define BREVIK_SERVICE_ACCESSORS(X) \
  X(GlobalVars, IGlobalVars, Plain, "", "创建全局访问接口失败！") \
  X(BaseFuncs, IBaseFuncs, Named, "", "创建公共函数集组件接口失败！") \
  X(PlatformManager, IPlatformManager, Named, "", "创建门户代理平台组件接口失败！") \
  X(ExcelService, IExcelService, Named, "", "创建Excel管理组件接口失败！") \
  X(HttpClient, IHttpClient, Named, "", "创建基础网络通信组件接口失败！") \
  X(DBUpgradeService, IDBUpgradeService, Named, "", "创建数据库升级接口失败！") \
  X(CodeDictManager, ICodeDictManager, Plain, "", "创建编码字典访问接口失败！") \
  X(Kel_XSGZR_DeclareManager, IKel_XSGZR_DeclareManager, Plain, "", "创建限售股转让所得扣缴表管理接口失败！") \
  X(TaxNsrManager, ITaxNsrManager, Logged, "TaxNsrManager", "创建纳税人管理接口失败！") \
  X(Kel_YKYJ_CategoryManager, IKel_YKYJ_CategoryManager, Logged, "Kel_YKYJ_CategoryManager", "创建所得项目管理接口失败！") \
  X(Kel_YKYJ_CalcManager, IKel_YKYJ_CalcManager, Logged, "Kel_YKYJ_CalcManager", "创建预扣预缴累计不平均计税管理接口失败！") \
  X(YKYJPreviousTaxManager, IYKYJPreviousTaxManager, Logged, "YKYJPreviousTaxManager", "创建预扣预缴往月累计数据下载管理接口失败！") \
  X(Kel_ZXFJKC_CategoryManager, IKel_ZXFJKC_CategoryManager, Logged, "Kel_ZXFJKC_CategoryManager", "创建专项附加扣除综合管理接口失败！") \
  X(Kel_FJM_CategoryManager, IKel_FJM_CategoryManager, Logged, "Kel_FJM_CategoryManager", "创建填写报表模式管理接口失败！") \
  X(Kel_FLSD_CategoryManager, IKel_FLSD_CategoryManager, Logged, "CategoryManager", "创建填写报表模式管理接口失败！") \
  X(Kel_FJM_JMXXManager, IKel_FJM_JMXXManager, Logged, "Kel_FJM_JMXXManager", "创建减免信息管理接口失败！") \
  X(FJM_GQZRFB_Manager, IFJM_GQZRFB_Manager, Logged, "FJM_GQZRFB_Manager", "创建非居民股权转让附表管理接口失败！") \
  X(Kel_FJM_SBCBManager, IKel_FJM_SBCBManager, Logged, "Kel_FJM_SBCBManager", "创建申报从表管理接口失败！") \
  X(NoticeManager, INoticeManager, Logged, "NoticeManager", "创建消息中心管理接口失败！") \
  X(DKDJCompanyManager, IDKDJCompanyManager, Logged, "DKDJCompanyManager", "创建代扣代缴系统管理接口失败！") \
  X(MenuManager, IMenuManager, Logged, "MenuManager", "创建代理版管理接口失败！") \
  X(ColumnSetManager, IColumnSetManager, Logged, "ColumnSetManager", "创建列设置管理接口失败！") \
  X(CZYManager, ICZYManager, Logged, "ICZYManager", "创建操作员信息管理单元出错。") \
  X(IdentityManager, IIdentityManager, Logged, "IdentityManager", "创建代扣代缴系统管理接口失败！") \
  X(Kel_FJM_TaxItemManagerWJRZCGZXJ, IKel_FJM_TaxItemManagerWJRZCGZXJ, Logged, "Kel_FJM_TaxItemManagerWJRZCGZXJ", "创建外籍人正常工资薪金管理接口失败！") \
  X(Kel_FJM_TaxItemManagerWJRYSYJJ, IKel_FJM_TaxItemManagerWJRYSYJJ, Logged, "Kel_FJM_TaxItemManagerWJRYSYJJ", "创建外籍人数月奖金管理接口失败！") \
  X(Kel_FJM_TaxItemManagerJCLDHTYCXBC, IKel_FJM_TaxItemManagerJCLDHTYCXBC, Logged, "Kel_FJM_TaxItemManagerJCLDHTYCXBC", "创建解除劳动合同管理接口失败！") \
  X(Kel_FJM_TaxItemManagerGPQQXQSR, IKel_FJM_TaxItemManagerGPQQXQSR, Logged, "Kel_FJM_TaxItemManagerGPQQXQSR", "创建股票期权行权管理接口失败！") \
  X(Kel_FJM_TaxItemManagerLWBC, IKel_FJM_TaxItemManagerLWBC, Logged, "Kel_FJM_TaxItemManagerLWBC", "创建劳务报酬管理接口失败！") \
  X(Kel_FJM_TaxItemManagerGCSD, IKel_FJM_TaxItemManagerGCSD, Logged, "Kel_FJM_TaxItemManagerGCSD", "创建稿酬所得管理接口失败！") \
  X(Kel_FJM_TaxItemManagerTXQSYFSD, IKel_FJM_TaxItemManagerTXQSYFSD, Logged, "Kel_FJM_TaxItemManagerTXQSYFSD", "创建特许权使用费所得管理接口失败！") \
  X(Kel_FJM_TaxItemManagerLGH, IKel_FJM_TaxItemManagerLGH, Logged, "Kel_FJM_TaxItemManagerLGH", "创建利息股息红利管理接口失败！") \
  X(Kel_FJM_TaxItemManagerQTCCZL, IKel_FJM_TaxItemManagerQTCCZL, Logged, "Kel_FJM_TaxItemManagerQTCCZL", "创建其他财产租赁管理接口失败！") \
  X(Kel_FJM_TaxItemManagerPMSD, IKel_FJM_TaxItemManagerPMSD, Logged, "Kel_FJM_TaxItemManagerPMSD", "创建拍卖所得管理接口失败！") \
  X(Kel_FJM_TaxItemManagerGQZR, IKel_FJM_TaxItemManagerGQZR, Logged, "Kel_FJM_TaxItemManagerGQZR", "创建股权转让管理接口失败！") \
  X(Kel_FJM_TaxItemManagerCCZR, IKel_FJM_TaxItemManagerCCZR, Logged, "Kel_FJM_TaxItemManagerCCZR", "创建财产转让管理接口失败！") \
  X(Kel_FJM_TaxItemManagerORSD, IKel_FJM_TaxItemManagerORSD, Logged, "Kel_FJM_TaxItemManagerORSD", "创建偶然所得管理接口失败！") \
  X(Kel_FJM_TaxItemManagerQNJ, IKel_FJM_TaxItemManagerQNJ, Logged, "Kel_FJM_TaxItemManagerQNJ", "创建全年一次性奖金管理接口失败！") \
  X(UIService, IUIService, Named, "", "创建通用界面管理接口失败！") \
  X(SHCAManager, ISHCAManager, Plain, "", "创建上海CA管理接口失败！") \
  X(GatewayAccess, IGatewayAccess, Plain, "", "创建外部程序接入管理接口失败！") \
  X(TaxPayG3Manager, ITaxPayG3Manager, Logged, "TaxPayG3Manager", "创建税款缴纳管理接口失败！")
// clang-format on

#define BREVIK_DECLARE_ACCESSOR(name, intf, variant, tag, failureText) IntfPtr<intf> name();
// The first row becomes "IntfPtr<IGlobalVars> GlobalVars();". Variant, tag and text are dropped
// here, yet a row must still supply them, since both expanding macros take five arguments. The
// list macro stays defined after this point because ServiceAccessors.cpp expands it again. Its
// rows are joined by trailing backslashes: a row that loses its backslash ends the macro, and the
// rows below it are then parsed as ordinary code.
BREVIK_SERVICE_ACCESSORS(BREVIK_DECLARE_ACCESSOR)
#undef BREVIK_DECLARE_ACCESSOR
