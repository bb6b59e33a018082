// The identity manager service: its construction with one processor per
// business code, the operations in interface order, the common request path
// and the QR-code login switch of the rule sets.

#include "f_IdentityVerificationImpl.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"
#include "IdentityParams.h"
#include "NetCommunication.h"
#include "Platform/Exceptions.h"
#include "Platform/Json.h"

namespace {

// The creation value of the managers' named interface lists.
constexpr int kProcessorListCreation = 10;
const QString kSystemFailure = QStringLiteral("系统异常，请联系服务提供商。");

}  // namespace

// Sets up the shared state before the processors exist, and throws when the list service is
// missing, as neither FAuthCompanies nor FProcessors could be made without it. Later methods use
// both lists without a null check, so they must be created here.
TIdentityManager::TIdentityManager() {
  CreateErrorInfo(FErrorInfo);
  IntfPtr<IListService> lists;
  GetListService(lists);
  if (!lists) throw Exception(QStringLiteral("无法取得列表服务。"));
  lists->NewStringList(FAuthCompanies);
  lists->NewNamedInterfaceList(kProcessorListCreation, FProcessors);
  // Each processor keeps working on this manager: it hands back what it read through TakePerson,
  // AddAuthCompany, SetIdentified and SetQRCode. Post itself returns only a number.
  const IntfPtr<INetCommunication> processors[] = {
      IntfPtr<INetCommunication>(new TNetVerifyStaticCode(*this)),
      IntfPtr<INetCommunication>(new TNetAcquireQRCode(*this)),
      IntfPtr<INetCommunication>(new TNetQRCodeQuery(*this)),
  };
  // The key is the processor's own GetID, and AcquireProcessor searches by the code given to
  // DoBusiness. The two must match exactly, or the request ends with -1 before anything is sent.
  // The array's references end with the constructor, so from then on the list keeps the processors
  // alive.
  for (const IntfPtr<INetCommunication>& processor : processors) FProcessors->Add(processor->GetID(), processor.get());
}

// The user's list gets text alone; the log gets logText directly followed by text, so callers end
// logText with its own separator.
void TIdentityManager::AddMessage(const QString& text, const QString& logText) {
  FErrorInfo->Add(kMessageErrorCode, text);
  LogMessage(logText + text);
}

// --- the verified person

QString TIdentityManager::GetZRRDAH() {
  const TLogScope scope(QStringLiteral("TIdentityManager.GetZRRDAH"));
  // TakePerson may already have stored the number while FIdentified is still false; until
  // SetIdentified is called the caller gets an empty string. GetXM has no such check.
  return FIdentified ? FZRRDAH : QString();
}

IntfPtr<IStringList> TIdentityManager::GetAuthCompanies() {
  const TLogScope scope(QStringLiteral("TIdentityManager.GetAuthCompanies"));
  // Hands out the manager's own list, not a copy: a caller that keeps it sees it emptied by the
  // next ForgetPerson.
  return FIdentified ? FAuthCompanies : nullptr;
}

// Leaves FNetIdentityFlag and the fetched QR code alone. With a flag other than nifNone,
// CompanyAuthVerify therefore refuses every company until someone is identified again.
void TIdentityManager::ForgetPerson() {
  FIdentified = false;
  FZRRDAH.clear();
  FXM.clear();
  FAuthCompanies->Clear();
}

// Must come before AddAuthCompany and SetIdentified for the same answer, because the reset wipes
// the company list and the identified mark.
void TIdentityManager::TakePerson(const QString& zrrdah, const QString& xm) {
  ForgetPerson();
  FZRRDAH = zrrdah;
  FXM = xm;
}

void TIdentityManager::AddAuthCompany(const QString& djxh) {
  // Empty numbers and repeats are dropped silently, so each company is in the list once.
  if (!djxh.isEmpty() && FAuthCompanies->IndexOf(djxh) < 0) FAuthCompanies->Add(djxh);
}

// Parks the code between the processor's Post and AcquireQRCode, which moves both values into the
// caller's parameters.
void TIdentityManager::SetQRCode(const QString& wybs, const QByteArray& image) {
  FQRCodeId = wybs;
  FQRImage = image;
}

void TIdentityManager::SetNetIdentityFlag(uint8_t flag) {
  const TLogScope scope(QStringLiteral("TIdentityManager.SetNetIdentityFlag"));
  FNetIdentityFlag = flag;
  if (flag == nifNone) ForgetPerson();
}

// --- parameters

IntfPtr<IIdentityParam> TIdentityManager::NewStaticIdentity() {
  const TLogScope scope(QStringLiteral("TIdentityManager.NewStaticIdentity"));
  return Guarded(scope, FErrorInfo.get(), IntfPtr<IIdentityParam>(),
                 [] { return IntfPtr<IIdentityParam>(new TStaticIdentity()); });
}

IntfPtr<IIdentityParam> TIdentityManager::NewRCodeParam() {
  const TLogScope scope(QStringLiteral("TIdentityManager.NewRCodeParam"));
  return Guarded(scope, FErrorInfo.get(), IntfPtr<IIdentityParam>(),
                 [] { return IntfPtr<IIdentityParam>(new TParamRCode()); });
}

// --- verification

int32_t TIdentityManager::StaticIdentify(IIdentityParam* params, IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TIdentityManager.StaticIdentify"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    if (!params) {
      AddMessage(kSystemFailure, QStringLiteral("TIdentityManager.StaticIdentify AInfo = nil，提示："));
      return int32_t{-1};
    }
    if (params->IdenType() != itStatic) {
      AddMessage(QStringLiteral("系统异常，验证参数不合规则。"),
                 QStringLiteral("TIdentityManager.StaticIdentify AInfo.IdenType <> itStatic，提示："));
      return int32_t{-1};
    }
    // Comes after the argument checks, so a rejected call keeps the person verified earlier, and
    // before the request, so a failed one leaves nobody identified.
    ForgetPerson();
    const int32_t result = DoBusiness(QStringLiteral("J069"), params, progress);
    // Set on success only; a failure keeps the flag of the earlier login.
    if (result == 0) FNetIdentityFlag = nifStaticCode;
    return result;
  });
}

int32_t TIdentityManager::CompanyAuthVerify(IKjywrInfo* company) {
  const TLogScope scope(QStringLiteral("TIdentityManager.CompanyAuthVerify"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    if (!company) {
      AddMessage(kSystemFailure, QStringLiteral("TIdentityManager.CompanyAuthVerify 参数AKJYWR = nil，提示："));
      return int32_t{-1};
    }
    // After a local login nobody was verified by the tax authority, so no
    // authorisation can be asked for.
    if (FNetIdentityFlag == nifNone) return int32_t{0};
    // The list can be filled before the person is confirmed, so membership counts only together
    // with FIdentified.
    if (FIdentified && FAuthCompanies->IndexOf(company->GetDJXH()) >= 0) return int32_t{0};
    AddMessage(QStringLiteral("当前登录人员未获得该扣缴单位的授权，无法办理其涉税业务。"),
               QStringLiteral("TIdentityManager.CompanyAuthVerify 提示："));
    return int32_t{-1};
  });
}

bool TIdentityManager::AcquireQRCode(IntfPtr<IIdentityParam>& params, IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TIdentityManager.AcquireQRCode"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    ForgetPerson();
    // params may still be null here; the raw pointer is passed on as it is.
    if (DoBusiness(QStringLiteral("J071"), params.get(), progress) != 0) return false;
    // Made only after the request succeeded, so a failed fetch leaves the caller's null pointer
    // null.
    if (!params) params = new TParamRCode();
    params->SetAccount(FQRCodeId);
    params->SetImage(FQRImage);
    return true;
  });
}

// Does not forget the person: AcquireQRCode did so when the code was fetched, and the same code is
// polled repeatedly. Results such as 1 for waiting pass through unchanged; only 0 sets the flag.
int32_t TIdentityManager::QueryQRCode(IIdentityParam* params, IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TIdentityManager.QueryQRCode"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    const int32_t result = DoBusiness(QStringLiteral("J072"), params, progress);
    if (result == 0) FNetIdentityFlag = nifQRCode;
    return result;
  });
}

// --- the common request path

int32_t TIdentityManager::DoBusiness(const QString& businessCode, IIdentityParam* params, IProgressView* progress) {
  if (businessCode.isEmpty()) {
    AddMessage(QStringLiteral("系统异常，网络请求参数未指定。"),
               QStringLiteral("TIdentityManager.DoBusiness AID为空，提示："));
    return -1;
  }
  const IntfPtr<INetCommunication> processor = AcquireProcessor(businessCode);
  if (!processor) return -1;
  // Only what this request added: the processor's list keeps every earlier one.
  const IntfPtr<IErrorInfo> errors = processor->GetLastError();
  // With two errors in the list before Post and three after it, the loop copies index 2 alone. It
  // does so whatever the result is, so a request that succeeded can still pass on messages.
  const int before = errors->GetCount();
  const int32_t result = processor->Post(businessCode, params, progress);
  for (int i = before; i < errors->GetCount(); ++i) FErrorInfo->Add(errors->GetErrorCode(i), errors->GetErrorText(i));
  return result;
}

// The user sees the same text for both failures; the log tells an unregistered code from an entry
// without the INetCommunication interface. Either way null comes back, which DoBusiness turns into
// -1.
IntfPtr<INetCommunication> TIdentityManager::AcquireProcessor(const QString& businessCode) {
  const QString failure = QStringLiteral("系统错误，请联系服务提供商。");
  const int index = FProcessors->IndexOf(businessCode);
  if (index < 0) {
    FErrorInfo->Add(kMessageErrorCode, failure);
    LogMessage(QStringLiteral("TIdentityManager.AcquireProcessor ") +
               QStringLiteral("请求ID【%1】对应的处理器不存在，提示：%2。").arg(businessCode, failure));
    return nullptr;
  }
  IntfPtr<INetCommunication> processor = FProcessors->GetItem(index).As<INetCommunication>();
  if (!processor) {
    FErrorInfo->Add(kMessageErrorCode, failure);
    LogMessage(QStringLiteral("TIdentityManager.AcquireProcessor ") +
               QStringLiteral("请求ID【%1】对应的处理器异常，提示：%2。").arg(businessCode, failure));
  }
  return processor;
}

// --- the QR-code login switch

uint8_t TIdentityManager::GetLoginState() {
  const TLogScope scope(QStringLiteral("TIdentityManager.GetLoginState"));
  if (!FLoginStateRead) Guarded(scope, FErrorInfo.get(), [&] { DoInitLoginState(); });
  return FLoginState;
}

void TIdentityManager::DoInitLoginState() {
  FLoginState = lsNotConfigured;
  // Set before the database is touched, so a missing table, a failed query or an exception is not
  // retried: the state stays lsNotConfigured for the life of this object.
  FLoginStateRead = true;
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  if (!db->TableExists(QStringLiteral("PZB_NEW"))) return;
  const IntfPtr<IDBQuery> query = db->NewQuery();
  query->SetSQL(QStringLiteral("SELECT GZXX FROM PZB_NEW WHERE LXID=:LXID"));
  query->GetParams()->SetTextParam(QStringLiteral("LXID"), QStringLiteral("xtcsGz"));
  if (!query->Open()) return;
  for (; !query->Eof(); query->Next()) {
    TJsonValue rules;
    QString error;
    // One unreadable row is skipped, and the rows after it can still supply the switch.
    if (!TJsonValue::TryParse(query->Fields(0)->AsString(), rules, error)) continue;
    const TJsonValue* list = rules.IsObject() ? rules.Find(QStringLiteral("gzLb")) : nullptr;
    if (!list || !list->IsArray()) continue;
    for (int32_t i = 0; i < list->Count(); ++i) {
      const TJsonValue& rule = list->At(i);
      if (!rule.IsObject() || rule.TextAt(QStringLiteral("dm")) != QLatin1String("smdlkg")) continue;
      const QString value = rule.TextAt(QStringLiteral("nr"));
      // Y ends the search and wins over any N, while N is only noted and the search goes on: N
      // then Y gives lsQRCodeOn, N alone gives lsQRCodeOff. Other values change nothing.
      if (value == QLatin1String("Y")) {
        FLoginState = lsQRCodeOn;
        return;
      }
      if (value == QLatin1String("N")) FLoginState = lsQRCodeOff;
    }
  }
}

BREVIK_PROPERTIES(TIdentityManager) {}

namespace {

void RegisterIdentityManager() { RegisterServiceClass(IIdentityManager::IID, BREVIK_CLASS_REF(TIdentityManager)); }

// Uses the same IID as the registration; the two must stay in step.
void UnregisterIdentityManager() { UnregisterServiceClass(IIdentityManager::IID); }

const TUnitRegistration gRegistration(&RegisterIdentityManager, &UnregisterIdentityManager);

}  // namespace
