// The tool-set exports. The multi-company manager is the company manager's
// multi-company view, which the start-up handed over; this export only
// asks the host first and logs in to the company chosen.

#include "f_Kel_Pelmora_ToolSets.h"

#include "HostGlue.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Host/Caddow/Caddow.h"
#include "Platform/Application.h"
#include "Platform/UI/ShellApi.h"

#include <QDir>
#include <QUrl>

namespace {

// Starts with a slash; UserManualURL strips the trailing slashes of the base so that exactly one
// stands between the two.
const QString kManualPath = QStringLiteral("/uploads/Brevik用户操作手册.doc");

// Runs an export's body in its trace under its name; a failure is logged and the buffer stays as it was.
template <class F>
void RunExport(const char* name, F body) {
  const QString export_ = QString::fromLatin1(name);
  const TLogScope scope(export_);
  try {
    body();
  } catch (...) {
    // Catches everything, so no exception leaves an exported function into the host that called
    // it.
    LogMessage(FailureText(export_, std::current_exception()));
  }
}

}  // namespace

// Tries the user's setting, then the general one, then the web site's address. Each is tested
// trimmed, so a value of blanks counts as unset and the next source is asked. A base that ends in
// "//" loses both slashes before the path is added.
QString UserManualURL() {
  const IntfPtr<ISubAppInfo> subApp = GetSubAppInfo();
  QString base =
      subApp->ReadUserConfigText(QStringLiteral("SysConfig"), QStringLiteral("ManualDownloadURL"), QString());
  if (base.trimmed().isEmpty())
    base = subApp->ReadConfigText(QStringLiteral("SysConfig"), QStringLiteral("ManualDownloadURL"), QString());
  if (base.trimmed().isEmpty()) base = GetSysConfig()->GetWebSiteURL();
  base = base.trimmed();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  // An empty base gives an empty address rather than a bare path; OperationClick then finds no
  // valid URL, logs it and opens nothing.
  return base.isEmpty() ? QString() : base + kManualPath;
}

// The channel shows for every version type code except "10".
void IsShowMutiCompany(HWND, int32_t, char** buffer) {
  RunExport("IsShowMutiCompany", [&] { AnswerChannelVisible(buffer, vxAppVerTypeCode() != QLatin1String("10")); });
}

// Visible only where the module's folder exists under the platform path, so the switch is not
// offered without something to switch to.
void CanSwitchVersionVisible(HWND, int32_t, char** buffer) {
  RunExport("CanSwitchVersionVisible", [&] {
    const QString folder = QDir(PlatformManager()->GetPlatformPath()).filePath(QStringLiteral("AppModules/Tavolin"));
    AnswerChannelVisible(buffer, QDir(folder).exists());
  });
}

// Hands the host the target "93" and the current company's number, or an empty text when no
// company is current.
void SwitchVersion(HWND, int32_t, char**) {
  RunExport("SwitchVersion", [&] {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    PlatformManager()->SwitchVersion(QStringLiteral("93"), agent ? agent->GetNSRSBH() : QString());
  });
}

void OperationClick(HWND window, int32_t, char**) {
  RunExport("OperationClick", [&] {
    // Only a web address is handed to the desktop.
    const QUrl url(UserManualURL());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
      LogMessage(QStringLiteral("[OperationClick]用户手册地址【%1】不是网址，不予打开。").arg(url.toString()));
      return;
    }
    ShellOpenURL(window, url.toString());
  });
}

// Asks the host first, then announces the dialog, lets the user choose and logs in to the choice.
// A refusal ends it before the notice is sent or the company manager is touched. A successful
// login returns silently; otherwise the manager's last error decides whether a message appears.
void ShowMutilCompanyViewer(HWND window, int32_t, char**) {
  RunExport("ShowMutilCompanyViewer", [&] {
    // A null window leaves the application's present handle in place.
    if (window) Application().SetHandle(window);
    if (SendToMainFrameEx(WM_HOST_BEFORESWITCH, 0, 0) == kHostRefuses) return;
    NotifyMainFrame(NOTICE_BEFORESETTINGS, QString());
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    const IntfPtr<IDKDJMutilSelector> selector = manager ? manager->GetMutilSelector() : nullptr;
    if (!manager || !selector) {
      GetUIService()->ShowInfo(QStringLiteral("系统异常，请联系服务提供商。"), QString());
      LogMessage(
          QStringLiteral("ShowMutilCompanyViewer DKDJCompanyManager = nil) or (DKDJCompanyManager.MutilSelector "
                         "= nil，提示：系统异常，请联系服务提供商。"));
      return;
    }
    // Cleared before the companies are fetched, so the text read at the end comes from this run
    // and not from an earlier failure.
    manager->GetLastError()->Clear();
    IntfPtr<IKjywrInfos> companies;
    manager->GetValidCompanies(companies);
    IntfPtr<IKjywrInfo> chosen;
    selector->Select(companies.get(), chosen);
    if (chosen && manager->Login(chosen.get(), GetUIService()->NewProgressView().get())) return;
    // Closing the dialog without a choice leaves no text: then nothing is shown.
    const QString reason = manager->GetLastError()->GetText();
    if (!reason.isEmpty()) GetUIService()->ShowInfo(reason, QString());
  });
}
