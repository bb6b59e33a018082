// The start road of the company manager: SystemLogin, the choice of the
// pre-login object for the start environment, and the pre-login objects of
// the desktop, portal and third-program starts.

#include "f_DKDJCompanyMgrImpl.h"
#include "f_DKDJSystemLoginHelper.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include <stdexcept>

namespace {

// Turns the way the program was started into a logged-in company. SystemLogin has InitPreLoginInfo
// pick one pre-login object; that object's Init fills the registration info and creates the login
// helper, and PreLoginProcess then verifies the info and lets the helper deliver the company. A
// null company is the sign of failure, and the errors are handed up from helper to pre-login
// object to manager. The names below are indexed by the pre-login type, so their order has to
// follow that enumeration.
const char* const kPreLoginTypeNames[] = {"ptShortcut", "ptPelmora", "ptThird", "ptValueAdd"};

}  // namespace

// --- SystemLogin

bool TDKDJCompanyManager::SystemLogin(IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.SystemLogin"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    InitPreLoginInfo();
    // InitPreLoginInfo returns nothing, so a choice that failed shows only as a null FPreLogin.
    if (!FPreLogin) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("系统错误，请联系软件提供商。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.SystemLogin FPreLogin = nil，详情：") + FErrorInfo->GetText());
      return false;
    }
    IntfPtr<IKjywrInfo> company;
    FPreLogin->PreLoginProcess(view.get(), company);
    if (!company) {
      FErrorInfo->AddErrors(FPreLogin->GetLastError().get());
      return false;
    }
    const IntfPtr<IVariables> variables = FactoryVariables();
    if (variables && variables->IndexOf(kSystemLoginedName) >= 0) {
      const QString logined = variables->GetValue(kSystemLoginedName);
      // The mark is removed as soon as it is read, so it serves one start only. If the test below
      // fails, the company still goes through the normal Login.
      variables->Remove(kSystemLoginedName);
      // The wizard's own login counts only when it succeeded for this company.
      if (FLoginedKJYWR && FLoginedKJYWR.get() == company.get() && company->GetKJYWRBM() == logined) return true;
    }
    return Login(company.get(), view.get());
  });
}

void TDKDJCompanyManager::InitPreLoginInfo() {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.InitPreLoginInfo"));
  Guarded(scope, FErrorInfo.get(), [&] {
    // Cleared first, so that a failed choice cannot leave the object of an earlier call in place.
    FPreLogin = nullptr;
    // Portal mode is asked first and wins over the start flag: portal mode with flag "1" still
    // gives the Pelmora object. Without portal mode, flag "1" gives the third-program start, and
    // every other value, an empty one included, the shortcut start.
    if (GetSysConfig()->GetPortalMode())
      FPreLogin = IntfPtr<IDKDJPreLogin>(new TDKDJPreLoginPelmora(*this));
    else if (GlobalVars()->GetStartFlag() != QLatin1String("1"))
      FPreLogin = IntfPtr<IDKDJPreLogin>(new TDKDJPreLoginShortCut(*this));
    else
      FPreLogin = IntfPtr<IDKDJPreLogin>(new TDKDJPreLoginThird(*this));
    LogMessage(QStringLiteral("TDKDJCompanyManager.InitPreLoginInfo 当前环境的登录方式为：") +
               QLatin1String(kPreLoginTypeNames[FPreLogin->GetPreLoginType()]));
  });
}

// --- the pre-login base

TDKDJPreLoginBase::TDKDJPreLoginBase(IDKDJCompanyManager& owner, TPreLoginType type)
    : FOwner(owner), FPreLoginType(type) {
  CreateErrorInfo(FErrorInfo);
  FRegInfo = IntfPtr<IDKDJRegisteInfo>(new TDKDJRegisteInfo());
  FXZQHDM = PlatformManager()->GetCurrentXZQHDM();
}

bool TDKDJPreLoginBase::CheckRegInfo() {
  QString message;
  if (FRegInfo->Verify(message)) return true;
  FErrorInfo->Add(kMessageErrorCode, message);
  return false;
}

// Init must come first, because it fills FRegInfo for CheckRegInfo and creates the FLoginHelper
// used afterwards. When either step returns false the method ends with company null, and the
// caller finds the reason in this object's error info.
void TDKDJPreLoginBase::PreLoginProcess(IProgressView* progress, IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("TDKDJPreLoginBase.PreLoginProcess"));
  Guarded(scope, FErrorInfo.get(), [&] {
    company = nullptr;
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    if (!Init() || !CheckRegInfo()) return;
    if (!FLoginHelper) throw std::runtime_error("处理预登录数据异常。");
    FLoginHelper->Process(FRegInfo.get(), view.get(), company);
    if (!company) FErrorInfo->AddErrors(FLoginHelper->GetLastError().get());
  });
}

// --- the three starts

bool TDKDJPreLoginBase::InitOnce(const QString& logName, const std::function<void()>& prepare) {
  // The qualified call asks the base version whether the work is already done; a plain Init()
  // would lead back into the derived override that called this method. FInited is set after
  // prepare, so a prepare that throws leaves it unset and the next call tries again.
  const TLogScope scope(logName);
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (TDKDJPreLoginBase::Init()) return true;
    prepare();
    FInited = true;
    return true;
  });
}

bool TDKDJPreLoginShortCut::Init() {
  return InitOnce(QStringLiteral("TDKDJPreLoginShortCut.Init"), [&] {
    // Nothing is filled in after the clearing, so PreLoginProcess verifies an empty registration
    // info for this start.
    FRegInfo->Clear();
    FLoginHelper = IntfPtr<ISystemLoginHelper>(new TDKDJSystemLoginHelperCommon(FOwner));
  });
}

bool TDKDJPreLoginPelmora::Init() {
  return InitOnce(QStringLiteral("TDKDJPreLoginPelmora.Init"), [&] {
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    FRegInfo->Clear();
    FRegInfo->SetKJYWRBM(platform->GetCurrentCompanyCode());
    FRegInfo->SetKJYWRMC(platform->GetStartParamText());
    FRegInfo->SetRegisteType(rtByCode);
    FLoginHelper = IntfPtr<ISystemLoginHelper>(new TDKDJSystemLoginHelperNSRSBH(FOwner));
  });
}

bool TDKDJPreLoginThird::Init() {
  return InitOnce(QStringLiteral("TDKDJPreLoginThird.Init"), [&] {
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    const QString region = platform->GetCurrentXZQHDM();
    // Outside these two region codes the company is named directly by the nsrsbh start parameter.
    // Inside them the ticket parameter decides what is filled in.
    if (region != QLatin1String("11") && region != QLatin1String("1100")) {
      FRegInfo->SetKJYWRBM(platform->GetStartParam(QStringLiteral("nsrsbh")));
      FRegInfo->SetRegisteType(rtByCode);
    } else {
      const QString ticket = platform->GetStartParam(QStringLiteral("ticket"));
      // The switch ticket, compared without regard to case, means that the start parameters
      // themselves name the company. SwitchKjywrbm is preferred: with SwitchKjywrbm=A and NSRSBH=B
      // the code is A, and B is used only when the first is empty. A different ticket is passed on
      // as the account.
      if (ticket.compare(SwitchTicket(), Qt::CaseInsensitive) == 0) {
        const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
        const QString params = platform->GetStartParams();
        QString code = funcs->GetParamValue(params, QStringLiteral("SwitchKjywrbm"));
        if (code.isEmpty()) code = funcs->GetParamValue(params, QStringLiteral("NSRSBH"));
        FRegInfo->SetKJYWRBM(code);
        FRegInfo->SetRegisteType(rtByCode);
      } else {
        FRegInfo->SetAccount(ticket);
        FRegInfo->SetRegisteType(rtByStartParam);
      }
    }
    // The helper follows the registration type set above, so only the start with a real ticket
    // gets the ticket helper; the switch ticket has become a plain code by now.
    if (FRegInfo->GetRegisteType() != rtByCode)
      FLoginHelper = IntfPtr<ISystemLoginHelper>(new TDKDJSystemLoginHelperTicket(FOwner));
    else
      FLoginHelper = IntfPtr<ISystemLoginHelper>(new TDKDJSystemLoginHelperNSRSBH(FOwner));
  });
}
