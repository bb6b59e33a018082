/*
 * Keeps the table from which the factory finds the host's service classes by interface GUID.
 * RegisterHostClasses fills it by calling each unit's routine, and HostGetServiceClass reads it,
 * so the filling must come first. The table does not own the classes and has no lock.
 */
#include "HostClasses.h"

#include "ColumnDescriptions.h"
#include "Common/Framework/ExcelServiceIntf.h"
#include "DBUpgradeService.h"
#include "ExportInfo.h"
#include "GatewayAccess.h"
#include "GlobalVars.h"
#include "Host/Certificates/CAManager.h"
#include "Host/CodeDict/CodeDictManager.h"
#include "Host/Declarations/DeclarationServices.h"
#include "Host/Excel/ExcelService.h"
#include "HttpClient.h"
#include "NoticeManager.h"
#include "Paging.h"
#include "PlatformManager.h"
#include "TaxNsrManager.h"

#include <QHash>

namespace {

// Made at the first call, so a registration cannot come before the table exists.
QHash<QString, const TClassRef*>& Classes() {
  static QHash<QString, const TClassRef*> classes;
  return classes;
}

}  // namespace

void RegisterHostClass(const TGUID& iid, const TClassRef* cls) { Classes().insert(GUIDToString(iid), cls); }

// Returns a copy; classes registered later do not appear in it.
QHash<QString, const TClassRef*> HostClassTable() { return Classes(); }

const TClassRef* HostGetServiceClass(const QString& name, QString& errorText) {
  errorText.clear();
  // Names match in either case because they are upper-cased here, which requires the stored keys
  // to be in upper case.
  const TClassRef* cls = Classes().value(name.toUpper(), nullptr);
  if (!cls) errorText = QStringLiteral("%1服务不存在或尚未注册！").arg(name);
  return cls;
}

// The Excel service (Host/Excel).
static void RegisterExcelClasses() { RegisterHostClass(IExcelService::IID, TExcelService::ClassRef()); }

void RegisterHostClasses() {
  // One line per host unit that offers classes to the factory.
  RegisterGlobalVarsClasses();
  RegisterColumnDescriptionClasses();
  RegisterPagingClasses();
  RegisterExportInfoClasses();
  RegisterExcelClasses();
  RegisterTaxNsrClasses();
  RegisterCodeDictClasses();
  RegisterDBUpgradeClasses();
  RegisterPlatformManagerClasses();
  RegisterGatewayAccessClasses();
  RegisterCAManagerClasses();
  RegisterDeclarationClasses();
  RegisterHttpClientClasses();
  RegisterNoticeClasses();
}
