// Entering the request's company and month: the checks of the request, the
// caller's pairing key, the company's download, the current company, and the
// business information of the month (period, declaration record,
// dictionaries, taxpayer store).

#include "OptionWithDataBase.h"

#include "KHDMessages.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GatewayAccessIntf.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "Common/Framework/f_Kel_DeclareInfoIntf.h"

namespace {

// UpdateCompanyInfo's answers that stop the entry: the download failed (1,
// 2) or brought no assessed information at all (3); -1 goes on with the
// stored information, as the login does.
bool CompanyUpdateFailed(int32_t answer) { return answer >= 1 && answer <= 3; }

}  // namespace

// A request that does not parse leaves with the answer InitParams wrote, before the company or the
// database is touched; every later outcome is answered by DoEnterCompany.
bool TOptionWithDataBase::EnterCompany(const QString& request, QString& result) {
  if (!InitParams(request, result)) return false;
  return DoEnterCompany(result);
}

// Reads the key from FRequest, so InitParams must have run first. An empty key or an absent access
// service refuses the company just as a wrong key does.
bool TOptionWithDataBase::CheckAccess(const QString& nsrsbh) const {
  const QString key = FRequest.TextAt(QStringLiteral("accessKey"));
  if (key.isEmpty()) return false;
  const IntfPtr<IGatewayAccess> access = GatewayAccess();
  return access && access->CheckKey(nsrsbh, key);
}

IntfPtr<IKjywrInfo> TOptionWithDataBase::FindValidCompany(const QString& nsrsbh) {
  const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
  // The lists are read anew: a company registered since is found too.
  IntfPtr<IKjywrInfos> all;
  manager->GetAllCompanies(all);
  // The full list is emptied before the valid one is requested; the search below runs over the
  // valid list only.
  if (all) all->Clear();
  IntfPtr<IKjywrInfos> valid;
  manager->GetValidCompanies(valid);
  for (int32_t i = 0; valid && i < valid->GetCount(); ++i) {
    const IntfPtr<IKjywrInfo> candidate = valid->GetKjywrInfo(i);
    // The comparison is exact, so callers trim the number first, as DoEnterCompany and
    // DoUpdateDJXH do. The first match wins, and an absent list ends in the null answer below.
    if (candidate && candidate->GetNSRSBH() == nsrsbh) return candidate;
  }
  return nullptr;
}

bool TOptionWithDataBase::DoEnterCompany(QString& result) {
  const TLogScope scope(QStringLiteral("TOptionWithDataBase.DoEnterCompany"));
  TJsonValue answer = NewKHDAnswer();
  bool entered = false;
  try {
    const QString nsrsbh = FRequest.TextAt(QStringLiteral("nsrsbh")).trimmed();
    const QString sdyf = FRequest.TextAt(QStringLiteral("sdyf")).trimmed();
    // "2024-03" and "202403" both become "202403", the form the period is compared with later; a
    // text that is no month becomes empty and is refused below.
    const QString month = PeriodMonth(sdyf);
    if (nsrsbh.isEmpty()) {
      SetKHDFailure(answer, kmTaxpayerNumber);
    } else if (month.isEmpty()) {
      SetKHDFailure(answer, kmIncomeMonth);
    } else {
      const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
      const IntfPtr<IKjywrInfo> company = FindValidCompany(nsrsbh);
      if (!company) {
        SetKHDFailure(answer, ExecDeviceConfigured() ? kmNotRegisteredDevice : kmNotRegistered);
      } else if (!CheckAccess(nsrsbh)) {
        // The key is checked before the download and before the company becomes current, so a
        // refused caller changes neither.
        SetKHDFailure(answer, kmNotAuthorised);
      } else if (const TJsonValue* update = FRequest.Find(QStringLiteral("updateQyxx"));
                 update && update->ToBool() &&
                 CompanyUpdateFailed(manager->UpdateCompanyInfo(company.get(), {}, nullptr))) {
        // Reached only when "updateQyxx" is present and true, as the conditions stop at the first
        // false one. An answer of 2 ends the entry here, while -1 or 0 falls through to the branch
        // below.
        SetKHDFailure(answer, kmCompanyUpdate, nsrsbh);
      } else {
        // Set before the business information is prepared, and not taken back when that
        // preparation fails.
        GlobalVars()->SetCurrentKjywr(company.get());
        const TJsonValue* reset = FRequest.Find(QStringLiteral("needResetNsrManager"));
        // A missing "needResetNsrManager" is passed as an empty text, which means that the
        // taxpayer store is read again.
        if (InitDKDJBusinessInfo(month, reset ? reset->Text() : QString())) {
          answer.Set(QStringLiteral("success"), true);
          entered = true;
        } else {
          SetKHDFailure(answer, kmBusinessInfo);
        }
      }
    }
  } catch (...) {
    LogMessage(FailureText(scope.MethodName(), std::current_exception()));
    // A new answer replaces the old one, so nothing set before the exception reaches the caller.
    answer = NewKHDAnswer();
    SetKHDFailure(answer, kmComponent);
    entered = false;
  }
  // Placed after the try block because the handler swallows the exception: refused, failed and
  // successful entries all pass here.
  DisconnectDatabase();
  result = answer.ToJson();
  return entered;
}

bool TOptionWithDataBase::InitDKDJBusinessInfo(const QString& month, const QString& resetFlag) {
  try {
    const IntfPtr<IGlobalVars> globals = GlobalVars();
    const IntfPtr<ICurrentPeriod> period = globals->GetCurrentPeriod();
    // The period is switched only when the month differs: with "202403" already set, a request for
    // "202403" makes no call and cannot fail here.
    if (period->GetIncomeMonth() != month && !period->ChangeIncomeMonth(month, 0, nullptr)) {
      FLastError = QStringLiteral("切换所得月份失败:") + ErrorText(period->GetErrorInfo().get());
      return false;
    }
    const IntfPtr<IKel_YKYJ_CategoryManager> category = Kel_YKYJ_CategoryManager();
    const IntfPtr<IKel_DeclareManager> declarations = category ? category->GetDeclareManager() : nullptr;
    // Init comes before the record is requested. Its own outcome is not looked at; the test is
    // whether GetDeclareInfo then gives a record.
    if (declarations) declarations->Init();
    if (!declarations || !declarations->GetDeclareInfo()) {
      FLastError = QStringLiteral("获取当月申报信息失败");
      return false;
    }
    CodeDictManager()->Refresh();
    // Only the exact text "0" keeps the store as it is. The period, declaration record and
    // dictionaries above are renewed in either case.
    if (resetFlag == QLatin1String("0")) return true;
    // A store that could not be read again stays unread: a later add would
    // insert its persons a second time, so the entry fails.
    const IntfPtr<ITaxNsrManager> persons = TaxNsrManager();
    if (!persons) {
      FLastError = QStringLiteral("创建纳税人管理接口失败！");
      return false;
    }
    persons->Reset();
    QString message;
    // Zero means success. The message filled by the call is preferred, and the store's error list
    // is used only when that message is empty.
    if (persons->Reload(message, nullptr) != 0) {
      FLastError = message.isEmpty() ? ErrorText(persons->GetErrorInfo().get()) : message;
      return false;
    }
    return true;
  } catch (...) {
    // The exception ends here as false, so DoEnterCompany answers kmBusinessInfo and not
    // kmComponent; the detail stays in FLastError and the log.
    FLastError = FailureText(QStringLiteral("TOptionWithDataBase.InitDKDJBusinessInfo"), std::current_exception());
    LogMessage(FLastError);
    return false;
  }
}
