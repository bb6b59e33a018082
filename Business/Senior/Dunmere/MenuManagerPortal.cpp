// Whether a function may be used: while the client only submits
// declarations and the portal's tax-management frame is open, only the
// functions of submission and the home page are.

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "MenuManager.h"

#include "Platform/UI/WinUser.h"

#include <QSet>

namespace {

// The search for the portal's view window, shared by the library: the
// windows visited by the last walk and the view window it found.
struct TPortalSearch {
  QSet<HWND> visited;
  HWND portalView = 0;
};

TPortalSearch*& PortalSearch() {
  static TPortalSearch* search = nullptr;
  return search;
}

TPortalSearch& PortalSearchState() {
  TPortalSearch*& search = PortalSearch();
  if (!search) search = new TPortalSearch();
  return *search;
}

}  // namespace

void ForgetPortalSearch() {
  delete PortalSearch();
  PortalSearch() = nullptr;
}

bool TMenuManager::IsNSGLIsOpen() {
  const TLogScope scope(QStringLiteral("TMenuManager.IsNSGLIsOpen"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    TPortalSearch& search = PortalSearchState();
    if (!search.portalView) {
      search.visited.clear();
      if (const HWND portal = FindWindow(QStringLiteral("Tfrm_MainFrame"), QStringLiteral("Sallock门户"))) {
        // The walk reaches every descendant, each child's own right after it.
        EnumChildWindows(portal, [&search](HWND window) {
          if (search.visited.contains(window)) return true;
          search.visited.insert(window);
          if (GetClassName(window).left(255) == QLatin1String("TFrmView")) search.portalView = window;
          return true;
        });
      }
    }
    if (!search.portalView) return false;
    const HWND frame =
        FindWindowEx(search.portalView, 0, QStringLiteral("TfrmMainFrameNSGL"), QStringLiteral("纳税管理首页"));
    if (!frame) return false;
    search.portalView = 0;
    return true;
  });
}

bool TMenuManager::IsMenuUse(const QString& params) {
  const TLogScope scope(QStringLiteral("TMenuManager.IsMenuUse"));
  bool result = true;
  try {
    if (!IsNSGLIsOpen()) return result;
    if (GetSysConfig()->GetDeclareOnlyMode() != 1) return result;
    // A text without "funccode" names the function itself.
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    const QString code = funcs->HasParam(params, QStringLiteral("funccode"))
                             ? funcs->GetParamValue(params, QStringLiteral("funccode"))
                             : params.trimmed();
    if (code.isEmpty()) return result;
    QStringList allowed{GetCode_103_02_00_00_00(), GetCode_100_01_00_00_00()};
    allowed += GetCodeList_101_03().split(QLatin1Char(','));
    if (allowed.contains(code)) return result;
    result = false;
    GetUIService()->ShowInfo(
        QStringLiteral("系统只提供申报表报送功能，如需修改申报数据请登录【Morvane-个人所得税管理】软件。"), QString());
  } catch (...) {
    LogMessage(FailureText(scope.MethodName(), std::current_exception()));
  }
  return result;
}
