// The system-settings export.

#include "f_Kel_SystemSettings.h"

#include "HostGlue.h"

#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Application.h"

#include <QCoreApplication>

// Adds each code with its own "|", so the parts can be joined in any combination: both conditions
// give two codes, each closed by "|", and neither gives an empty text. Only the argument after the
// program's name is searched for the token.
QString SystemSettingHiddenMenus(const QStringList& hostArguments) {
  QString hidden;
  // A host started with a token hides the login password's page.
  if (hostArguments.size() > 1 && hostArguments.at(1).contains(QLatin1String("Token=")))
    hidden += QStringLiteral("01003-01-02-00-00|");
  if (!GetSysConfig()->GetKeepMenu300_07_03()) hidden += MenuManager()->GetCode_301_04_06_00_00() + QLatin1Char('|');
  return hidden;
}

// Tells the main frame before the settings open, then passes the hidden menus and the current
// sub-application as parameters. A failure at any step is logged and does not reach the host.
void ShowSystemSetting(HWND window, int32_t, char**) {
  const TLogScope scope(QStringLiteral("ShowSystemSetting"));
  try {
    Application().SetHandle(window);
    NotifyMainFrame(NOTICE_BEFORESETTINGS, QString());
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    // The text starts with the title already in "name=value;" form, and SetParamValue works on
    // this same text.
    QString params = QStringLiteral("FunTitle=系统设置;");
    funcs->SetParamValue(params, QStringLiteral("NoVisibleMenus"),
                         SystemSettingHiddenMenus(QCoreApplication::arguments()));
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    funcs->SetParamValue(params, QStringLiteral("curSubApp"), platform->GetCurrentSubApp());
    platform->RunFunction(0, QString::fromUtf16(kSystemSettingsFunction), params);
  } catch (...) {
    LogMessage(FailureText(QStringLiteral("ShowSystemSetting"), std::current_exception()));
  }
}
