// The host's platform manager. The portal's online help is the host's: it
// notes the address it was asked to open in the operation log.

#include "PlatformManager.h"

#include "BaseFuncs.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "GlobalVars.h"
#include "HostClasses.h"
#include "HostPaths.h"
#include "OperationLog.h"
#include "ParamText.h"
#include "SubAppInfo.h"
#include "SysConfig.h"

namespace {

const QString kPlatform = QStringLiteral("Platform");

// The host's menus, asked of the service factory on every call and not cached. Null without a
// factory or when the service is not available, so each caller has to test the result.
IntfPtr<IHostMenus> HostMenus() {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  void* menus = nullptr;
  if (!factory || !factory->GetService(IHostMenus::IID, &menus)) return nullptr;
  return IntfPtr<IHostMenus>::Attach(static_cast<IHostMenus*>(menus));
}

}  // namespace

QString TPlatformManager::GetPlatformType() {
  return TSysConfig().ReadString(kPlatform, QStringLiteral("Type"), QStringLiteral("M9"));
}

QString TPlatformManager::GetCurrentXZQHDM() {
  return TSysConfig().ReadString(kPlatform, QStringLiteral("Region"), QString());
}

QString TPlatformManager::GetPlatformPath() { return TSubAppInfo().GetRootPath(); }

QString TPlatformManager::GetSubAppDBFile() { return HostDatabaseFile(); }

// Null, not an empty list, when the menus or the list service are missing.
IntfPtr<IStringList> TPlatformManager::GetMenuCodes() {
  const IntfPtr<IHostMenus> menus = HostMenus();
  if (!menus) return nullptr;
  IntfPtr<IListService> lists;
  GetListService(lists);
  if (!lists) return nullptr;
  IntfPtr<IStringList> codes;
  lists->NewStringList(codes);
  for (const QString& code : menus->Codes()) codes->Add(code);
  return codes;
}

void TPlatformManager::SetMenuVisible(const QString& commaCodes, int32_t flag) {
  if (const IntfPtr<IHostMenus> menus = HostMenus()) menus->SetMenuVisible(commaCodes, flag);
}

bool TPlatformManager::ShowOnlineHelps(const QString& address, int32_t kind) {
  // The address is filled in last, so a "%1" or "%2" inside it is not taken for a place marker.
  AppendOperationLog(QStringLiteral("在线帮助(%1)：%2").arg(kind).arg(address));
  return true;
}

void TPlatformManager::SetOnlineHelpParam(QString& params, const QString& key, const QString& value) {
  THostSingleton<TBaseFuncs>::Instance()->SetParamValue(params, key, value);
}

// --- functions of the host's menus

bool TPlatformManager::RunFunction(int32_t, const QString& functionCode, QString& params) {
  // The default reason, set before the call: without menus it is what the caller finds under
  // "ExecuteMsg".
  QString refusal = QStringLiteral("【%1】暂不可用。").arg(functionCode);
  const IntfPtr<IHostMenus> menus = HostMenus();
  if (menus && menus->RunFunction(functionCode, params, refusal)) return true;
  // WriteParam escapes "=" and ";" in the reason, so it has to be read back with ReadParam or the
  // escapes undone.
  WriteParam(params, QStringLiteral("ExecuteMsg"), refusal);
  return false;
}

void TPlatformManager::SetNavItemCount(const QString& navKey, int32_t count) {
  if (const IntfPtr<IHostMenus> menus = HostMenus()) menus->SetItemCount(navKey, count);
}

// Answers true even when there are no menus to select in.
bool TPlatformManager::Slot77Text(const QString& functionCode) {
  if (const IntfPtr<IHostMenus> menus = HostMenus()) menus->SelectFunction(functionCode);
  return true;
}

bool TPlatformManager::CheckOption(const QString& code) {
  const IntfPtr<IHostMenus> menus = HostMenus();
  return menus && menus->HasFunction(code);
}

// The company logged in, as the frame's title bar names it.
void TPlatformManager::RefreshFrameCompanyInfo(int32_t, const QString& caption) {
  if (const IntfPtr<IHostMenus> menus = HostMenus()) menus->ShowCompany(caption);
}

// --- the portal

QString TPlatformManager::GetCurrentCompanyID() {
  const IntfPtr<IKjywrInfo> company = THostSingleton<TGlobalVars>::Instance()->GetCurrentKjywr();
  // An id of 0 counts as no company and gives an empty text, not "0".
  return company && company->GetKJYWRID() != 0 ? QString::number(company->GetKJYWRID()) : QString();
}

// Kinds 1 and 2 are accepted with nothing stored and json left alone; for other kinds json is
// overwritten with the refusal.
bool TPlatformManager::WriteCompanyInfo(const QString&, int32_t kind, QString& json) {
  if (kind == 1 || kind == 2) return true;
  json = QStringLiteral("不支持的企业信息类型【%1】。").arg(kind);
  return false;
}

// On this refusal value holds a message for the user, so callers must test the result before using
// it as data.
bool TPlatformManager::GetCurrentVOParam(const QString& key, QString& value) {
  value = QStringLiteral("门户未提供当前企业的【%1】。").arg(key);
  return false;
}

void RegisterPlatformManagerClasses() {
  // Static because the class table is given its address: an ordinary local would be gone when this
  // function returns.
  static const THostSingleton<TPlatformManager> platformManager("TPlatformManager");
  RegisterHostClass(IPlatformManager::IID, &platformManager);
}
