// The login into one company: the checks before it, the security check of
// the regions that ask for a certificate, the business of the company made
// ready, the portal told and the company recorded in the shared file.

#include "CommonCompanyFile.h"
#include "DKDJCompanyDownLoader.h"
#include "StringLists.h"
#include "f_DKDJCompanyMgrImpl.h"
#include "f_DKDJSystemLoginHelper.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/BusinessIncomeTypes.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/Conversions.h"

#include <cstdlib>
#include <stdexcept>

namespace {

// Logs the user into one company and prepares its business data. Login refuses a record outside
// the valid list, has the identity manager verify it and the registration number checked, and then
// calls DoLogin. That runs the security check, updates the company, copies it into the shared
// current company and calls InitDKDJBusinessInfo, which works on that current company; the session
// token, the portal, the callback and the shared file follow. The number check must come before
// the copying, or the current company would carry the old number. Reasons for a refusal gather in
// FErrorInfo.
const QString kSystemFailure = QStringLiteral("系统异常，请联系服务商。");

// A service the login cannot do without; its accessor has logged why it is missing.
template <class I>
IntfPtr<I> Required(IntfPtr<I> service, const char* what) {
  // The throw is caught by the Guarded of the calling step, so a lacking service fails that step
  // instead of being called through null.
  if (!service) throw std::runtime_error(what);
  return service;
}

// The sub-application codes of the companion modules, which choose their
// company themselves: a comma list in the system configuration.
QStringList CompanionSubApps() {
  // Empty parts are dropped, so an unset key gives an empty list and IsMutilSubAppExist subtracts
  // nothing.
  return GetSysConfig()
      ->ReadString(QStringLiteral("Login"), QStringLiteral("CompanionSubApps"), QString())
      .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString BoolText(const QString& value) {
  return value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
             ? QStringLiteral("True")
             : QStringLiteral("False");
}

}  // namespace

// --- Login

bool TDKDJCompanyManager::Login(IKjywrInfo* company, IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.Login"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (!company || company->GetKJYWRBM().isEmpty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("登录时未指定扣缴义务人信息。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.Login AKJYWR is empty，提示：") + FErrorInfo->GetText());
      return false;
    }
    LogMessage(
        QStringLiteral("**********企业ID【%1】名称【%2】税号【%3】登记序号【%4】申报模式【%5】准备登录系统。**********")
            .arg(company->GetKJYWRID())
            .arg(company->GetValue(QStringLiteral("KJYWRMC")), company->GetKJYWRBM(), company->GetDJXH())
            .arg(company->GetDeclareMode()));
    IntfPtr<IKjywrInfos> valid;
    GetValidCompanies(valid);
    bool known = false;
    // Compares instances, not codes: a copy with the same values is refused, since the record must
    // be one the valid list holds. A null list leaves known false and refuses too.
    for (int32_t i = 0; valid && i < valid->GetCount() && !known; ++i) known = valid->GetKjywrInfo(i).get() == company;
    if (!known) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("指定纳税人信息不存在。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.Login 登录时传入的扣缴义务人实例在内存中不存在。"));
      return false;
    }
    const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
    const IntfPtr<IIdentityManager> identity = Required(IdentityManager(), "IdentityManager");
    if (identity->CompanyAuthVerify(company) != 0) {
      FErrorInfo->AddErrors(identity->GetLastError().get());
      return false;
    }
    // Must come before DoLogin, which copies the record into the current company; an updated DJXH
    // thus reaches the business set-up and the shared file.
    if (UpdateDJXH(company, view.get()) != 0) {
      QString text;
      PlatformManager()->NotifyLoginFailed(text);
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("单位登记信息更新失败，请检查网络并重新登录系统进行重试。"));
      LogMessage(QStringLiteral("TDKDJCompanyManager.Login 国地税并库企业登记序号更新失败。"));
      return false;
    }
    if (!DoLogin(*company, *view)) return false;
    // Set after success alone, so a failed login leaves the earlier logged-in company in place.
    FLoginedKJYWR = company;
    return true;
  });
}

bool TDKDJCompanyManager::DoLogin(IKjywrInfo& company, IProgressView& progress) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.DoLogin"));
  // Lives outside Guarded: the early returns leave it false, while a failure after it has been set
  // true, for example in the callback, no longer turns the login into a refusal.
  bool result = false;
  IntfPtr<IKjywrInfo> earlier;
  const auto restoreCurrent = [&] {
    const IntfPtr<IKjywrInfo> current = GetCurrentKjywr();
    // Copies the values back into the same current record, so holders of that record see the old
    // company again. Does nothing until earlier has been filled.
    if (earlier && current) current->AssignFrom(earlier.get());
  };
  Guarded(scope, FErrorInfo.get(), [&] {
    // The security check is skipped only for the company the registration
    // wizard has just logged in; the mark is used once.
    const IntfPtr<IVariables> variables = FactoryVariables();
    bool skipCheck = false;
    if (variables && variables->IndexOf(kSystemLoginedName) >= 0) {
      skipCheck = variables->GetValue(kSystemLoginedName) == company.GetKJYWRBM();
      // Removed whether or not the code matched: a mark left for A is gone after a login into B,
      // and the next login into A is checked.
      variables->Remove(kSystemLoginedName);
    }
    if (!skipCheck && SecurityCheck(company, progress) == -1) return;

    const IntfPtr<IPlatformManager> platform = PlatformManager();
    if (!platform->IsMutilVersion()) platform->SwitchCompanyContext(company.GetKJYWRBM());
    const int32_t update = UpdateCompanyInfo(&company, QString(), &progress);
    if (update == 1 || update == 2 || update == 3) return;

    const IntfPtr<IKjywrInfo> current = Required(GetCurrentKjywr(), "CurrentKjywr");
    // The snapshot is taken before the overwrite, for restoreCurrent. The current company must
    // carry the new values before InitDKDJBusinessInfo, which reads it and takes no company as a
    // parameter.
    earlier = GlobalVars()->NewKjywrInfo();
    earlier->AssignFrom(current.get());
    current->AssignFrom(&company);
    QString message;
    if (!InitDKDJBusinessInfo(message, &progress)) {
      // The business of this company cannot be prepared: the reasons stand in
      // the error list, the current company is what it was, and the shell
      // shuts down in order.
      GetUIService()->ShowInfo(kSystemFailure, QString());
      FErrorInfo->Add(kMessageErrorCode, kSystemFailure);
      restoreCurrent();
      return;
    }
    result = true;

    const QString storedCode =
        GetUserConfig()->ReadValue(QStringLiteral("CurrentNsrsbh_BJ"), QStringLiteral("CurrentNsrsbh"), QString());
    const QString ticket = platform->GetStartParam(QStringLiteral("ticket"));
    const IntfPtr<ICAManager> certificates = GetCAManager();
    // The token goes over when the program was started with a ticket, that ticket is not the
    // switch ticket and the code stored by the download is this company's. After a ticket download
    // for A, a login into B fails the last test, so token and state are reset and B does not run
    // on A's session.
    if (!ticket.isEmpty() && ticket != SwitchTicket() && storedCode == current->GetKJYWRBM()) {
      certificates->SetSessionToken(DKDJSessionToken());
    } else {
      certificates->SetSessionToken(QString());
      certificates->SetSessionState(0);
    }

    bool callback = true;
    // The first login that gets this far raises the callback, except on platform type M9. Later
    // ones raise it too, and before that select the company in the portal when more than one
    // sub-application counts, the type is not 13 and portal mode is off.
    if (FFirstLogin) {
      FFirstLogin = false;
      callback = platform->GetPlatformType() != QLatin1String("M9");
    } else if (IsMutilSubAppExist() && platform->GetPlatformType() != QLatin1String("13") &&
               !GetSysConfig()->GetPortalMode()) {
      QString companyId;
      platform->GetCompanyIDByCode(company.GetKJYWRBM(), companyId);
      int32_t id = -1;
      // An empty or non-numeric ID is passed on as "-1".
      if (!TryStrToInt(companyId, id)) id = -1;
      platform->SelectCompany(QString::number(id), 0);
    }
    if (callback && FOnLogined) {
      QString text;
      FOnLogined(text);
    }
    // Comes last and has no effect on the result: it logs its own failure and returns false, which
    // is ignored here.
    WriteQYXXToCommonFile(company);
  });
  return result;
}

// --- the security check

int32_t TDKDJCompanyManager::SecurityCheck(IKjywrInfo& company, IProgressView& progress) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.SecurityCheck"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    const QString region = PlatformManager()->GetCurrentXZQHDM();
    // Region codes are compared whole, not by prefix as in IsDJXHRegion. Within these regions a
    // true GetSFQY, declare mode 0 or cryptType "0006" ends with 0 before the regional service is
    // asked. An exception gives -1, which stops DoLogin.
    if (region != QLatin1String("31") && region != QLatin1String("3100")) return int32_t{0};
    // The certificate type is kept once, where the host's certificate layer
    // and the shell keep it: the sub-application's section of the company's
    // taxpayer number.
    const QString cryptType =
        GetSubAppInfo()->ReadUserConfigText(company.GetNSRSBH(), QStringLiteral("cryptType"), QString()).trimmed();
    const IntfPtr<ICZYManager> operators = CZYManager();
    if (operators && operators->GetSFQY()) return int32_t{0};
    if (company.GetDeclareMode() == 0) return int32_t{0};
    if (cryptType == QLatin1String("0006")) return int32_t{0};
    const IntfPtr<ISHCAManager> regional = SHCAManager();
    const int32_t answer = regional->RegisterCompany(&company, &progress);
    if (answer != 0) FErrorInfo->AddErrors(regional->GetLastError().get());
    return answer;
  });
}

// --- the business of the current company

bool TDKDJCompanyManager::InitDKDJBusinessInfo(QString& message, IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.InitDKDJBusinessInfo"));
  const IntfPtr<IProgressView> view = ProgressViewOrDefault(progress);
  const TProgressFinish finish(*view);
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    view->SetPosition(0);
    view->Start(QStringLiteral("进度"), 100, QStringLiteral("正在初始化申报信息，请稍候..."));
    // The random start of 0 to 29, like the 0 to 39 added later, only moves the bar; no step
    // depends on it.
    view->SetPosition(std::rand() % 30);

    if (GlobalVars()->GetStartState() == QLatin1String("0")) {
      const IntfPtr<IKjywrInfo> current = Required(GetCurrentKjywr(), "CurrentKjywr");
      TraceSeparator();
      TraceMsg(QStringLiteral("当前企业信息:"));
      TraceMsg(QStringLiteral("扣缴义务人名称：%1").arg(current->GetValue(QStringLiteral("KJYWRMC"))));
      TraceMsg(QStringLiteral("扣缴义务人编码：%1").arg(current->GetKJYWRBM()));
      TraceMsg(QStringLiteral("税务登记证号：%1").arg(current->GetSWDJZH()));
      TraceMsg(QStringLiteral("企业ID：%1").arg(current->GetKJYWRID()));
      TraceMsg(QStringLiteral("是否上市：%1").arg(BoolText(current->GetValue(QStringLiteral("SFSS")))));
      TraceMsg(QStringLiteral("是否特定行业：%1").arg(BoolText(current->GetValue(QStringLiteral("SFTDHY")))));
      TraceMsg(
          QStringLiteral("所得月份：%1")
              .arg(GetBaseFuncs()->FormatDate(GetCurrentPeriod()->GetIncomeMonth(), QStringLiteral("yyyy年MM月"))));
      TraceSeparator();

      const IntfPtr<ITaxNsrManager> store = Required(TaxNsrManager(), "TaxNsrManager");
      const auto reload = [&] {
        store->Reset();
        if (store->Reload(message, view.get()) == 0) return true;
        FErrorInfo->AddErrors(store->GetErrorInfo().get());
        return false;
      };
      if (!reload()) return false;
      const IntfPtr<INsrItems> persons = store->GetNsrItems();
      if (!persons || persons->GetCount() == 0) {
        // With nobody loaded, the store is given the current income month without dashes,
        // "2024-05" becoming "202405", and asked once more. A second empty load is no failure.
        store->SetIncomeMonth(GetCurrentPeriod()->GetIncomeMonth().remove(QLatin1Char('-')));
        if (!reload()) return false;
      }
      GetCAManager()->TaxNsrLoaded();
    }

    view->SetHint(QStringLiteral("正在加载核定信息，请稍候..."));
    CodeDictManager()->Refresh();
    view->SetPosition(view->GetPosition() + std::rand() % 40);
    view->SetHint(QStringLiteral("正在初始化业务信息，请稍候..."));

    // The three categories are prepared in turn and the first non-zero result ends with false,
    // leaving the later ones untouched; a null manager throws in Required and ends the same way.
    if (Required(Kel_YKYJ_CategoryManager(), "Kel_YKYJ_CategoryManager")->Init() != 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("初始化综合所得预扣预缴失败。"));
      return false;
    }
    if (Required(Kel_FLSD_CategoryManager(), "Kel_FLSD_CategoryManager")->ReSet() != 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("初始化分类所得代扣代缴失败。"));
      return false;
    }
    if (Required(Kel_FJM_CategoryManager(), "Kel_FJM_CategoryManager")->ReSet() != 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("初始化非居民代扣代缴失败。"));
      return false;
    }
    return true;
  });
}

bool TDKDJCompanyManager::IsMutilSubAppExist() {
  // Tells whether more than one module counts. Two listed sub-applications, one of them a
  // companion, count 1; a valid company whose JJLX has business income adds 1, giving 2 and true.
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.IsMutilSubAppExist"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const IntfPtr<IStringList> subApps = NewStringList();
    PlatformManager()->GetSubAppList(subApps.get());
    int32_t count = subApps->GetCount();
    for (const QString& code : CompanionSubApps())
      if (subApps->IndexOf(code.trimmed()) >= 0) --count;
    IntfPtr<IKjywrInfos> valid;
    GetValidCompanies(valid);
    for (int32_t i = 0; valid && i < valid->GetCount(); ++i) {
      const QString type = valid->GetKjywrInfo(i)->GetValue(QStringLiteral("JJLX"));
      if (HasBusinessIncome(type)) {
        // Added once however many companies qualify, hence the break.
        ++count;
        break;
      }
    }
    return count > 1;
  });
}
