// The login helpers of the start road: the shared process, the desktop
// start, the start by code and the start with a ticket.

#include "f_DKDJSystemLoginHelper.h"

#include "CZYManagerIntf.h"
#include "f_IdentityVerificationIntf.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

// Name of the variable in which the desktop start keeps the code of a company just registered
// through the wizard.
const QString kSystemLoginedName = QStringLiteral("System_Logined");

namespace {

const QString kSystemFailure = QStringLiteral("系统错误，请联系服务提供商。");

}  // namespace

QString SwitchTicket() {
  return GetSysConfig()->ReadString(QStringLiteral("Login"), QStringLiteral("SwitchTicket"),
                                    QStringLiteral("{3A7D1F24-9C6B-4E58-A0D2-71F9B3C8E6A4}"));
}

// Either service alone can demand the dialog: an identity manager in any state but
// lsNotConfigured, or an operator manager whose GetSFQY is true. A service that is absent demands
// nothing, so with both absent the answer is false.
bool LoginDialogRequired() {
  const IntfPtr<IIdentityManager> identity = IdentityManager();
  if (identity && identity->GetLoginState() != lsNotConfigured) return true;
  const IntfPtr<ICZYManager> operators = CZYManager();
  return operators && operators->GetSFQY();
}

// --- the shared process

TDKDJSystemLoginHelperBase::TDKDJSystemLoginHelperBase(IDKDJCompanyManager& owner) : FOwner(owner) {
  CreateErrorInfo(FErrorInfo);
}

// The common entry of the helpers: it resets the result, keeps the registration information for
// the kind's DoProcess and hands over. A company left empty means the start failed, with reasons
// in FErrorInfo, or was cancelled, with none.
void TDKDJSystemLoginHelperBase::Process(IDKDJRegisteInfo* info, IProgressView* progress,
                                         IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("TDKDJSystemLoginHelperBase.Process"));
  Guarded(scope, FErrorInfo.get(), [&] {
    company = nullptr;
    FRegInfo = info;
    if (!info) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("参数传入异常。"));
      LogMessage(QStringLiteral("TDKDJSystemLoginHelperBase.Process ARegInfo = nil，提示：") + FErrorInfo->GetText());
      return;
    }
    // DoProcess takes a reference, so a null progress view has to be replaced first.
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    DoProcess(*view, company);
  });
}

// Collects the companies whose code equals the given one exactly. Without an input list the result
// is left as the caller passed it, so callers check their list first.
void TDKDJSystemLoginHelperBase::FilterByKJYWRBM(IKjywrInfos* companies, const QString& code,
                                                 IntfPtr<IKjywrInfos>& filtered) {
  const TLogScope scope(QStringLiteral("TDKDJSystemLoginHelperBase.FilterByKJYWRBM"));
  if (!companies) return;
  filtered = GlobalVars()->GetKjywrInfos();
  for (int32_t i = 0; i < companies->GetCount(); ++i) {
    const IntfPtr<IKjywrInfo> company = companies->GetKjywrInfo(i);
    if (company && company->GetKJYWRBM() == code) filtered->Add(company.get());
  }
}

void TDKDJSystemLoginHelperBase::SelectMinKJYWR(IKjywrInfos* companies, IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("TDKDJSystemLoginHelperCommon.SelectMinKJYWR"));
  company = nullptr;
  if (!companies) return;
  for (int32_t i = 0; i < companies->GetCount(); ++i) {
    const IntfPtr<IKjywrInfo> candidate = companies->GetKjywrInfo(i);
    // The strict comparison keeps the earlier record on equal ids; ids 7, 3, 5 give the company
    // with 3.
    if (candidate && (!company || candidate->GetKJYWRID() < company->GetKJYWRID())) company = candidate;
  }
}

// None means the list could not be obtained, and the manager's errors are taken over. An empty
// list is a normal answer, which leads the callers to registration.
IntfPtr<IKjywrInfos> TDKDJSystemLoginHelperBase::ValidCompanies() {
  IntfPtr<IKjywrInfos> valid;
  FOwner.GetValidCompanies(valid);
  if (!valid) FErrorInfo->AddErrors(FOwner.GetLastError().get());
  return valid;
}

// The user gets a general message, while the log names the place and the view that is not set.
void TDKDJSystemLoginHelperBase::MissingView(const char* site, const char* view) {
  FErrorInfo->Add(kMessageErrorCode, kSystemFailure);
  LogMessage(QStringLiteral("%1 FOwner.%2 = nil，外部提示：%3")
                 .arg(QLatin1String(site), QLatin1String(view), FErrorInfo->GetText()));
}

// True lets the start go on, either because no dialog is needed or because the user logged in.
// Abandoning the dialog gives false without an error entry, which callers treat as a quiet cancel.
bool TDKDJSystemLoginHelperBase::LoginWhenRequired(const char* site) {
  // Asked by the rule alone: no start parameter may skip the operator's
  // password or the real-name login.
  if (!LoginDialogRequired()) return true;
  const IntfPtr<IDKDJLoginView> view = FOwner.GetLoginView();
  if (!view) {
    MissingView(site, "DKDJLoginView");
    return false;
  }
  QString message;
  return view->ShowLongin(message);
}

// --- the desktop start

void TDKDJSystemLoginHelperCommon::DoProcess(IProgressView&, IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("TDKDJSystemLoginHelperCommon.DoProcess"));
  Guarded(scope, FErrorInfo.get(), [&] {
    const IntfPtr<IKjywrInfos> valid = ValidCompanies();
    if (!valid) return;
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    const QString switchCode =
        GetBaseFuncs()->GetParamValue(platform->GetStartParams(), QStringLiteral("SwitchKjywrbm"));
    // Stands before the company count, so neither the wizard nor a company choice appears until
    // the login is done.
    if (!LoginWhenRequired("TDKDJSystemLoginHelperCommon.DoProcess")) return;

    const int32_t count = valid->GetCount();
    if (count == 0) {
      const IntfPtr<IDKDJRegisteView> wizard = FOwner.GetRegisteView();
      if (!wizard) {
        MissingView("TDKDJSystemLoginHelperCommon.DoProcess", "RegisteView");
        return;
      }
      // Only result 0 counts as registered; for any other result a company the wizard may have set
      // is dropped.
      if (wizard->ShowRegiste(FRegInfo.get(), company) != 0) {
        company = nullptr;
      } else if (company) {
        const IntfPtr<IVariables> variables = FactoryVariables();
        // A value already present is kept; the code is written only when the name is not there
        // yet.
        if (variables && variables->IndexOf(kSystemLoginedName) < 0)
          variables->SetValue(kSystemLoginedName, company->GetKJYWRBM());
      }
    } else if (count == 1) {
      // A single company is taken without looking at the switch code.
      company = valid->GetKjywrInfo(0);
    } else {
      // The first company with the switch code wins: with codes A, B, C and switch code B, the
      // second is taken and no selector opens. An empty or unknown code falls through to the
      // choice below.
      for (int32_t i = 0; i < count && !company && !switchCode.isEmpty(); ++i)
        if (valid->GetKjywrInfo(i)->GetKJYWRBM() == switchCode) company = valid->GetKjywrInfo(i);
      if (!company) {
        // The user chooses only if the platform is the multi version and the setting allows it;
        // otherwise the smallest id decides. A selector closed without a choice leaves no company
        // and no error.
        if (platform->IsMutilVersion() && GetSysConfig()->GetMultiCompanyLogin()) {
          const IntfPtr<IDKDJMutilSelector> selector = FOwner.GetMutilSelector();
          if (!selector) {
            MissingView("TDKDJSystemLoginHelperCommon.DoProcess", "MutilSelector");
            return;
          }
          selector->Select(valid.get(), company);
        } else {
          SelectMinKJYWR(valid.get(), company);
        }
      }
    }
    // The shell sets a welcome view; a road without one goes on without it.
    if (company)
      if (const IntfPtr<IDKDJWelcomeView> welcome = FOwner.GetWelcomeView()) welcome->ShowModal();
  });
}

// --- the start by code

void TDKDJSystemLoginHelperNSRSBH::DoProcess(IProgressView& progress, IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("TDKDJSystemLoginHelperNSRSBH.DoProcess"));
  Guarded(scope, FErrorInfo.get(), [&] {
    // No portal login stands before this start here: the dialog is asked for
    // by the same rule as on the desktop.
    if (!LoginWhenRequired("TDKDJSystemLoginHelperNSRSBH.DoProcess")) return;
    const IntfPtr<IKjywrInfos> valid = ValidCompanies();
    if (!valid) return;
    IntfPtr<IKjywrInfos> matches;
    FilterByKJYWRBM(valid.get(), FRegInfo->GetKJYWRBM(), matches);
    // A code not yet among the valid companies is registered on the spot.
    if (matches->GetCount() == 0) {
      FOwner.RegisteCompany(FRegInfo.get(), &progress, company);
      if (!company) {
        FErrorInfo->AddErrors(FOwner.GetLastError().get());
        QString text;
        // Called for its effect alone: the text is dropped, and the manager's errors stay the
        // reported reason.
        PlatformManager()->NotifyLoginFailed(text);
      }
    } else if (matches->GetCount() == 1) {
      company = matches->GetKjywrInfo(0);
    } else {
      // Two valid records with one code give no ground for choosing, so the start stops instead of
      // taking the first.
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("扣缴义务人信息异常，请联系服务提供商。"));
      LogMessage(QStringLiteral("TDKDJSystemLoginHelperNSRSBH.DoProcess 税号【%1】存在多个有效企业。")
                     .arg(FRegInfo->GetKJYWRBM()));
    }
  });
}

// --- the start with a ticket

void TDKDJSystemLoginHelperTicket::DoProcess(IProgressView& progress, IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("TDKDJSystemLoginHelperTicket.DoProcess"));
  Guarded(scope, FErrorInfo.get(), [&] {
    // The list of valid companies is not searched here; RegisteCompany gets the information
    // directly and finds the company.
    FOwner.RegisteCompany(FRegInfo.get(), &progress, company);
    if (company) return;
    QString text;
    // When the platform answers true, its text is reported in place of the manager's errors;
    // otherwise those errors are passed on.
    if (PlatformManager()->NotifyLoginFailed(text)) {
      FErrorInfo->Add(kMessageErrorCode, text);
      LogMessage(QStringLiteral("TDKDJSystemLoginHelperTicket.DoProcess 升级失败：") + text);
    } else {
      FErrorInfo->AddErrors(FOwner.GetLastError().get());
    }
  });
}
