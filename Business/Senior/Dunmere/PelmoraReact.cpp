// The portal reaction: where a company stands in the portal, its
// registration there with the tax officer, the company messages, the frame
// caption, the removal and the change of the taxpayer number.

#include "PelmoraReact.h"

#include "StringLists.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/f_ServiceIntf.h"

#include "Platform/Currency.h"
#include "Platform/DateTimeText.h"
#include "Platform/Json.h"

#include <stdexcept>

namespace {

const QString kRegionKey = QStringLiteral("XZQHDM");
const QString kPortalSection = QStringLiteral("Portal");
const QString kAssociationFailed = QStringLiteral("执行纳税人信息关联处理失败。");

// The tax officer the client adds to a portal that has none; settings, with
// the portal's usual values as defaults.
struct TTaxOfficerSetting {
  // The key is read as Latin-1 and must stay within it; the default is UTF-16 because it may hold
  // Chinese text.
  const char* key;
  const char16_t* defaultValue;
};
// clang-format off
const TTaxOfficerSetting kTaxOfficerMobile = {"TaxOfficerMobile", u"18888888888"};
const TTaxOfficerSetting kTaxOfficerRole   = {"TaxOfficerRole",   u"超级管理员"};
const TTaxOfficerSetting kTaxOfficerUser   = {"TaxOfficerUser",   u"admin"};
// clang-format on

QString TaxOfficerSetting(const TTaxOfficerSetting& setting) {
  return GetSysConfig()->ReadString(kPortalSection, QLatin1String(setting.key),
                                    QString::fromUtf16(setting.defaultValue));
}

// The last six characters of a code; a shorter code whole.
QString CodeTail(const QString& code) { return code.right(6); }

// DoRegistePelmora refuses a parameter text without this region entry, so the texts for
// registration start here.
QString RegionParams(const QString& region) {
  QString params;
  GetBaseFuncs()->SetParamValue(params, kRegionKey, region);
  return params;
}

// One member of a portal message: its key, "=" and the value.
void AddMember(TJsonValue& message, const char* key, const QString& value) {
  // The key is repeated inside the value: key "YZBM" with value "100000" gives the member "YZBM"
  // holding "YZBM=100000".
  message.Set(QLatin1String(key), QLatin1String(key) + QLatin1Char('=') + value);
}

// Text that does not parse as an amount, such as a blank field, is passed on unchanged instead of
// becoming zero.
QString ShortestAmount(const QString& text) {
  Currency amount;
  return Currency::TryParse(text, amount) ? amount.ToString() : text;
}

}  // namespace

// The error list has to exist before any other method runs, since Refuse and the Guarded calls use
// it.
TPelmoraReact::TPelmoraReact() { CreateErrorInfo(FErrorInfo); }

// The result is false on every path, so a failing step can write "return Refuse(...)". The logged
// text is that of the whole list, which may include earlier errors.
bool TPelmoraReact::Refuse(const QString& message, const QString& log) {
  FErrorInfo->Add(kMessageErrorCode, message);
  LogMessage(log + FErrorInfo->GetText());
  return false;
}

// --- where the company stands

TPelmoraStatus TPelmoraReact::CompanyExistStatusInPelmora(IKjywrInfo& company, QString& portalCode) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.CompanyExistStatusInPelmora"));
  // The caller's variable is emptied first, so a code left in it from before cannot be taken for a
  // match when the company is absent.
  portalCode.clear();
  return Guarded(scope, FErrorInfo.get(), psUnreadable, [&] {
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    const IntfPtr<IStringList> list = NewStringList();
    if (!platform->GetCompanyList(list.get())) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("获取门户注册企业列表失败。"));
      return psUnreadable;
    }
    const QString code = company.GetKJYWRBM();
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    for (int i = 0; i < list->GetCount(); ++i) {
      const QString listed = funcs->GetParamValue(list->GetString(i), QStringLiteral("QYSBH"));
      // The comparison ignores case and the first match ends the search. With own code "91ab" and
      // a listed "91AB", portalCode becomes "91AB" and the result is psOtherCase; the exact
      // spelling gives psSameCode.
      if (listed.compare(code, Qt::CaseInsensitive) != 0) continue;
      portalCode = listed;
      return listed == code ? psSameCode : psOtherCase;
    }
    // The company is not in the list. Only in portal style or portal mode is the portal's current
    // company considered as well; otherwise the answer is final here.
    if (!GetSubAppInfo()->IsPortalStyle() && !GetSysConfig()->GetPortalMode()) return psAbsent;
    QString djxh;
    if (!platform->GetCurrentVOParam(QStringLiteral("QYDJXH"), djxh)) {
      // On failure djxh carries the error text instead of a number, which is why it goes into the
      // error list. The result is psAbsent and not psUnreadable, so BaseInfoPerfection goes on to
      // register the company.
      FErrorInfo->Add(kMessageErrorCode, djxh);
      LogMessage(
          QStringLiteral("TPelmoraReact.CompanyExistStatusInPelmora PlatformManager.GetCurrentVOParam 执行异常：") +
          djxh);
      return psAbsent;
    }
    const QString current = platform->GetCurrentCompanyCode();
    // An empty DJXH is never a match; without the first test two missing numbers would compare as
    // equal.
    const bool sameNumber = !company.GetDJXH().isEmpty() && djxh.compare(company.GetDJXH(), Qt::CaseInsensitive) == 0;
    if (!sameNumber && !(djxh.isEmpty() && !current.isEmpty())) return psAbsent;
    portalCode = current;
    return current == code ? psSameCode : psOtherCase;
  });
}

// --- registration

bool TPelmoraReact::BaseInfoPerfection(IKjywrInfo* company) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.BaseInfoPerfection"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (!company) throw std::runtime_error("未指定扣缴义务人信息");
    QString portalCode;
    // The status decides the work: nothing for a company listed under its exact code, a
    // registration for an absent one, and a delete followed by a registration for another
    // spelling.
    switch (CompanyExistStatusInPelmora(*company, portalCode)) {
      case psSameCode:
        return true;
      case psAbsent:
        return RegistePelmora(*company);
      case psOtherCase:
        // The repair registers the company under its own code already, so
        // it is not registered a second time.
        return ProcessCaseSensitive(company, portalCode);
      // When the list could not be read, the company may already be in the portal, so nothing is
      // registered.
      default:
        return false;
    }
  });
}

// Replaces the portal's entry under portalCode by one under the company's own code. The entry's id
// and the tax officer are fetched before the deletion, so a refusal at either step leaves the old
// entry in place.
bool TPelmoraReact::ProcessCaseSensitive(IKjywrInfo* company, const QString& portalCode) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.ProcessCaseSensitive"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (!company || portalCode.isEmpty()) return false;
    // Equal codes need no repair; without this test a correct entry would be deleted and added
    // again.
    if (portalCode == company->GetKJYWRBM()) return true;
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    QString id;
    // The call's own result is not used: an id that is still empty afterwards is the sign of
    // failure.
    platform->GetCompanyIDByCode(portalCode, id);
    if (id.isEmpty())
      return Refuse(
          QStringLiteral("获取企业ID失败。"),
          QStringLiteral("TPelmoraReact.ProcessCaseSensitive PlatformManager.GetCompanyIDByCode 未取得企业ID，提示："));
    QString user, second, third, fourth, options;
    // Zero means success here, as it does for DeleteCompany. Of the five texts filled in, only
    // user and third are needed for the deletion.
    if (platform->GetBsyUser(user, second, third, fourth, options) != 0)
      return Refuse(
          kAssociationFailed,
          QStringLiteral("TPelmoraReact.ProcessCaseSensitive PlatformManager.GetBsyUser执行失败，界面提示："));
    if (platform->DeleteCompany(id, 0, third, user) != 0)
      return Refuse(
          kAssociationFailed,
          QStringLiteral("TPelmoraReact.ProcessCaseSensitive PlatformManager.DeleteCompany执行失败，界面提示："));
    return RegistePelmora(*company);
  });
}

// Adds the company, and the tax officer where there is none, by one of two routes that differ in
// their order, then sends the region for declare mode 1.
bool TPelmoraReact::RegistePelmora(IKjywrInfo& company) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.RegistePelmora"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    const QString region = platform->GetCurrentXZQHDM();
    // The region is checked before anything is added, because DoRegistePelmora would refuse
    // parameters without one.
    if (region.isEmpty())
      return Refuse(
          QStringLiteral("获取行政区划代码失败。"),
          QStringLiteral("TPelmoraReact.RegistePelmora PlatformManager.GetCurrentXZQHDM = %1，提示：").arg(region));
    QString params = RegionParams(region);
    bool done;
    // With several versions the tax officer comes first and the company is added under that user.
    // With a single version the company comes first, without a user, and the portal is then
    // switched to it; a failed switch counts as a failed registration.
    if (platform->IsMutilVersion()) {
      done = DoRegisteMutilVersion(company, params);
    } else {
      done = DoRegisteSingleVersion(company, params);
      if (done) done = platform->SwitchCompanyContext(company.GetKJYWRBM()) == 0;
    }
    if (!done) return false;
    // The region is set only for declare mode 1. The outcome is not examined, so a company that
    // was added counts as registered either way.
    if (company.GetDeclareMode() == 1) {
      QString regionParams = RegionParams(platform->GetCurrentXZQHDM());
      platform->SetCompanyRegion(QString(), company.GetKJYWRBM(), CodeTail(company.GetKJYWRBM()), regionParams, 0);
    }
    return true;
  });
}

// The tax officer has to be found or added before the company, because AddCompany is given the
// user's id.
bool TPelmoraReact::DoRegisteMutilVersion(IKjywrInfo& company, QString& params) {
  QString user;
  QString value;
  if (!CheckBSYExist(user, value)) return false;
  QString result;
  return DoRegistePelmora(company, user, params, result);
}

// The company is added with an empty user, and the tax officer is looked for only once that has
// succeeded. The user found is not needed afterwards; only the success counts.
bool TPelmoraReact::DoRegisteSingleVersion(IKjywrInfo& company, QString& params) {
  QString result;
  if (!DoRegistePelmora(company, QString(), params, result)) return false;
  QString user;
  return CheckBSYExist(user, result);
}

// Looks for the tax officer and adds one if the portal gives none, so that on success user comes
// from either GetBsyUser or AddBsyUser. The parameter value is passed only to AddBsyUser and stays
// as it was when an officer already exists.
bool TPelmoraReact::CheckBSYExist(QString& user, QString& value) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.CheckBSYExist"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    QString second, third, fourth, options;
    if (platform->GetBsyUser(user, second, third, fourth, options) == 0) return true;
    // The portal keeps the tax officer's sign-in itself: the client sends no password.
    QString syncParams = QStringLiteral("SyncType=2");
    // Mobile number, role and user name come from the [Portal] settings at the time of the call,
    // so a changed setting affects only officers added later.
    if (platform->AddBsyUser(TaxOfficerSetting(kTaxOfficerMobile), QString(), TaxOfficerSetting(kTaxOfficerRole),
                             TaxOfficerSetting(kTaxOfficerUser), 0, value, user, syncParams) != 0) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("新增办税员信息失败。"));
      LogMessage(QStringLiteral("TDKDJManager.DoReistePelmora 新增办税员信息失败"));
      return false;
    }
    return true;
  });
}

bool TPelmoraReact::DoRegistePelmora(IKjywrInfo& company, const QString& user, QString& params, QString& result) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.DoRegistePelmora"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    // This is the precondition on params: the region entry must be there before the portal is
    // asked to add the company.
    if (GetBaseFuncs()->GetParamValue(params, kRegionKey).isEmpty())
      return Refuse(QStringLiteral("参数传入有误。"),
                    QStringLiteral("TPelmoraReact.DoRegistePelmora 参数未满足校验，提示："));
    // Trimming comes before CodeTail, so blanks do not use up places in the six characters:
    // "12345678 " gives "345678", where the untrimmed text would give "45678 ".
    const QString code = company.GetKJYWRBM().trimmed();
    // Zero is success. The user is empty when the call comes from DoRegisteSingleVersion.
    if (PlatformManager()->AddCompany(0, user, code, company.GetNSRMC(), CodeTail(code), result, params) == 0)
      return true;
    return Refuse(QStringLiteral("新增企业信息失败。"),
                  QStringLiteral("TDKDJManager.DoReistePelmora 执行PlatformManager.AddCompany失败，提示："));
  });
}

// --- the company messages

bool TPelmoraReact::UpdateCompanyInfo(IKjywrInfo* company) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.UpdateCompanyInfo"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (!company) throw std::runtime_error("未指定扣缴义务人信息");
    // The switch has to come first: the messages are written under the portal's current company
    // id, and without it they would land on whichever company was current before.
    if (PlatformManager()->SwitchCompanyContext(company->GetKJYWRBM()) != 0)
      return Refuse(
          QStringLiteral("切换企业失败。"),
          QStringLiteral("TPelmoraReact.UpdateCompanyInfo 执行PlatformManager.SwitchCompanyContext失败，提示："));
    return RewritetoPelmora(*company);
  });
}

bool TPelmoraReact::RewritetoPelmora(IKjywrInfo& company) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.RewritetoPelmora"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    // On a platform of type TVR2, in any letter case, nothing is written and the update still
    // counts as done.
    if (PlatformManager()->GetPlatformType().compare(QLatin1String("TVR2"), Qt::CaseInsensitive) == 0) return true;
    // The basic information goes first; if writing it fails, the tax information is not attempted.
    return RewriteJCXX(company) && RewriteDSXX(company);
  });
}

// Builds the basic message from the given company alone, without asking the portal. Several portal
// keys differ from the company's field names: FDDBRMC is filled from FRDB, ZCDZ from LXDZ, EMAIL
// from DZXX and QYDHHM from LXDH.
QString TPelmoraReact::JCXXText(IKjywrInfo& company) {
  TJsonValue message = TJsonValue::Object();
  AddMember(message, "QYMC", company.GetNSRMC());
  AddMember(message, "FDDBRMC", company.GetValue(QStringLiteral("FRDB")));
  AddMember(message, "CWFZR", company.GetValue(QStringLiteral("CWFZR")));
  AddMember(message, "ZCDZ", company.GetValue(QStringLiteral("LXDZ")));
  AddMember(message, "YZBM", company.GetValue(QStringLiteral("YZBM")));
  AddMember(message, "EMAIL", company.GetValue(QStringLiteral("DZXX")));
  AddMember(message, "QYDHHM", company.GetValue(QStringLiteral("LXDH")));
  AddMember(message, "HYDM", company.GetValue(QStringLiteral("HYDM")));
  AddMember(message, "HYMC", company.GetValue(QStringLiteral("HYMC")));
  // The member is left out altogether when the number is empty, instead of being sent as
  // "QYDJXH=".
  if (!company.GetDJXH().isEmpty()) AddMember(message, "QYDJXH", company.GetDJXH());
  return message.ToJson();
}

// Builds the tax message from more than the given company: the id is that of the portal's current
// company, the month that of the current period, and SFSS follows the client's current company. It
// therefore relies on the switch made in UpdateCompanyInfo.
QString TPelmoraReact::DSXXText(IKjywrInfo& company) {
  const auto value = [&](const char* name) { return company.GetValue(QLatin1String(name)); };
  const IntfPtr<IKjywrInfo> current = GetCurrentKjywr();
  // A GXSJ that cannot be read as a date falls back to the zero TDateTime, so the message still
  // carries a formatted time and no error is raised.
  const TDateTime updated = StrToDateTimeDefEx(value("GXSJ"), TDateTime{});
  TJsonValue message = TJsonValue::Object();
  AddMember(message, "QYID", PlatformManager()->GetCurrentCompanyID());
  AddMember(message, "KJYWRMC", company.GetNSRMC());
  AddMember(message, "KJYWRBM", company.GetKJYWRBM());
  AddMember(message, "NSRSBH", company.GetSWDJZH());
  AddMember(message, "ZGSWJG", company.GetZGSWJG());
  AddMember(message, "ZGSWJGMC", value("ZGSWJGMC"));
  AddMember(message, "YZBM", value("YZBM"));
  AddMember(message, "DZ", value("LXDZ"));
  AddMember(message, "DH", value("LXDH"));
  AddMember(message, "DZXX", value("DZXX"));
  AddMember(message, "CWFZR", value("CWFZR"));
  AddMember(message, "FRDB", value("FRDB"));
  AddMember(message, "DJZCLX", value("JJLX"));
  AddMember(message, "DJZCLXMC", value("JJLXMC"));
  AddMember(message, "HY", value("HYDM"));
  AddMember(message, "HYMC", value("HYMC"));
  // The month is that of the program's current period and not a field of the company.
  AddMember(message, "SBYF", GlobalVars()->GetCurrentPeriod()->GetWithholdingMonth());
  // The amount is rewritten in Currency's own text form when it parses; other text is sent as
  // stored.
  AddMember(message, "GSGBZE", ShortestAmount(value("GSGBZE")));
  AddMember(message, "GXSJ", FormatDateTime(u"yyyy-mm-dd hh:nn:ss", updated));
  AddMember(message, "GXBZ", QStringLiteral("0"));
  // The portal reads SFSS as written here, "0" for a group agent.
  AddMember(message, "SFSS", current && current->IsGroupAgent() ? QStringLiteral("0") : QStringLiteral("1"));
  return message.ToJson();
}

// The text is taken by value because the platform may write into it: after a failed call it is
// read as the error message and added to the list, while the caller's text stays untouched. Kind 1
// is the basic message and kind 2 the tax message.
bool TPelmoraReact::WriteCompanyInfo(int32_t kind, QString text) {
  const IntfPtr<IPlatformManager> platform = PlatformManager();
  if (platform->WriteCompanyInfo(platform->GetCurrentCompanyID(), kind, text)) return true;
  FErrorInfo->Add(kMessageErrorCode, text);
  return false;
}

bool TPelmoraReact::RewriteJCXX(IKjywrInfo& company) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.RewriteJCXX"));
  return Guarded(scope, FErrorInfo.get(), false, [&] { return WriteCompanyInfo(1, JCXXText(company)); });
}

// The message is built inside the guarded body, so a failure while collecting its values is
// handled in the same place as one while writing it.
bool TPelmoraReact::RewriteDSXX(IKjywrInfo& company) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.RewriteDSXX"));
  return Guarded(scope, FErrorInfo.get(), false, [&] { return WriteCompanyInfo(2, DSXXText(company)); });
}

// --- the frame caption

QString TPelmoraReact::FrameCaption(IKjywrInfo& company, const QString& region) {
  const QString name = company.GetNSRMC();
  // The department form takes precedence over the region rule below. Name "A", department "C",
  // code "B1" and department number "02" give "A-C[B1-02]".
  if (company.GetValue(QStringLiteral("FBMSBSFQY")) == QLatin1String("1"))
    return name + QLatin1Char('-') + company.GetValue(QStringLiteral("BMMC")) + QLatin1Char('[') +
           company.GetKJYWRBM() + QLatin1Char('-') + company.GetValue(QStringLiteral("BMBH")) + QLatin1Char(']');
  // Only these two spellings of the region select the DZBSZH number; a longer code such as
  // "310000" does not. Where that number is empty, the caption falls back to the company's code.
  const bool accountRegion = region == QLatin1String("31") || region == QLatin1String("3100");
  if (accountRegion && !company.GetDZBSZH().isEmpty())
    return name + QLatin1Char('[') + company.GetDZBSZH() + QLatin1Char(']');
  return name + QLatin1Char('[') + company.GetKJYWRBM() + QLatin1Char(']');
}

void TPelmoraReact::RefreshFrameCompanyInfo(IKjywrInfo* company) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.RefreshFrameCompanyInfo"));
  Guarded(scope, FErrorInfo.get(), [&] {
    // A missing company is only logged: it adds nothing to the error list and the caption stays as
    // it is.
    if (!company) {
      LogMessage(QStringLiteral("TPelmoraReact.RefreshFrameCompanyInfo 传入参数为空。"));
      return;
    }
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    // The region comes from the portal at the moment of the call, so the caption follows the
    // region the portal is in.
    platform->RefreshFrameCompanyInfo(1, FrameCaption(*company, platform->GetCurrentXZQHDM()));
  });
}

// --- removal and the change of the taxpayer number

void TPelmoraReact::DeletePelmoraCompany(IKjywrInfo* company) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.DeletePelmoraCompany"));
  Guarded(scope, FErrorInfo.get(), [&] {
    if (!company) return;
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    QString portalCode;
    // An absent company needs no removal, and after an unreadable list it is unknown whether there
    // is an entry, so both end here without a deletion.
    const TPelmoraStatus status = CompanyExistStatusInPelmora(*company, portalCode);
    if (status != psSameCode && status != psOtherCase) return;
    QString id;
    // Under psOtherCase the portal holds the company under portalCode, so the id is looked up by
    // that code and not by the company's own.
    platform->GetCompanyIDByCode(status == psSameCode ? company->GetKJYWRBM() : portalCode, id);
    // A missing id ends the removal without an error, unlike in ProcessCaseSensitive, where the
    // registration that follows depends on the deletion.
    if (id.isEmpty()) return;
    QString user, second, third, fourth, options;
    // The tax officer's data is needed as arguments of DeleteCompany, so without an officer the
    // entry stays.
    if (platform->GetBsyUser(user, second, third, fourth, options) != 0) {
      FErrorInfo->Add(kMessageErrorCode, kAssociationFailed);
      LogMessage(QStringLiteral("TPelmoraReact.DeletePelmoraCompany PlatformManager.GetBsyUser执行失败，提示：") +
                 FErrorInfo->GetText());
      return;
    }
    if (platform->DeleteCompany(id, 0, third, user) != 0) {
      FErrorInfo->Add(kMessageErrorCode, kAssociationFailed);
      LogMessage(QStringLiteral("TPelmoraReact.DeletePelmoraCompany PlatformManager.DeleteCompany执行失败，提示：") +
                 FErrorInfo->GetText());
    }
  });
}

// Checks both codes, records the change, tells the user and then starts the portal's own change.
// Nothing is returned, so a refusal shows only in the error list and the log.
void TPelmoraReact::ChangeKJYWRBM(IKjywrInfo* oldCompany, IKjywrInfo* newCompany) {
  const TLogScope scope(QStringLiteral("TPelmoraReact.ChangeKJYWRBM"));
  Guarded(scope, FErrorInfo.get(), [&] {
    if (!oldCompany || !newCompany || oldCompany->GetKJYWRBM().isEmpty() || newCompany->GetKJYWRBM().isEmpty()) {
      Refuse(QStringLiteral("执行换证失败。"),
             QStringLiteral("TPelmoraReact.ChangeKJYWRBM 换证时扣缴义务人编码传入空值，提示："));
      return;
    }
    const QString oldCode = oldCompany->GetKJYWRBM();
    const QString newCode = newCompany->GetKJYWRBM();
    // Codes that differ only in letter case are not a change of number; BaseInfoPerfection repairs
    // those.
    if (oldCode.compare(newCode, Qt::CaseInsensitive) == 0) return;
    // The log entry and the notice come before the change, because the program closes in the
    // course of it, as the notice tells the user, and later steps might not be reached.
    GlobalVars()->WriteOperLog(QStringLiteral("调用换证工具：原ID【%1】,税号【%2】变更为ID【%3】，税号【%4】")
                                   .arg(oldCompany->GetKJYWRID())
                                   .arg(oldCode)
                                   .arg(newCompany->GetKJYWRID())
                                   .arg(newCode));
    QString buffer = QStringLiteral("ignoreNgHzErr=1;");
    GetUIService()->ShowInfo(
        QStringLiteral(
            "尊敬的纳税人：\r\n        系统检测到您的纳税人识别号由%1变更为%2，税号的变更不会对您的业务数据（包括："
            "已经输入完成的纳税人信息、扣缴报告表信息，已完成申报但是未扣款的数据，已完成申报但是未反馈的数据"
            "等）产生影响。\r\n纳税人识别号更换过程中软件将会自动关闭，请完成后重启软件。")
            .arg(oldCode, newCode),
        QString());
    PlatformManager()->ChangeCompanyCode(oldCode, newCode, buffer);
  });
}
