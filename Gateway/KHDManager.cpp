/*
 * Answers JSON requests that arrive as system strings. HttpEvent and DKDJEvent convert the
 * strings, then Http or Database parses the request into FLastRequest, finds its kind by "khdId"
 * and lets that kind's handler write the answer. Both paths share one FDatabase, made on first
 * use, but only Database runs the start-up steps, which must succeed once before its handlers are
 * called. The functions at the end keep the single counted instance.
 */
#include "KHDManager.h"

#include "KHDMessages.h"
#include "KHDRequestKinds.h"

#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_ServiceIntf.h"

namespace {

const QString kTag = QStringLiteral("[TKel_KHD_Manager.DKDJEvent]");

// Runs an operation on system strings: the result keeps what the caller
// passed when the operation failed by an exception.
template <class Operation>
bool OnSystemStrings(BSTR request, BSTR* result, Operation&& operation) {
  try {
    QString text = result ? SysStringToQString(*result) : QString();
    const bool answered = operation(SysStringToQString(request), text);
    // Assigned only after the operation returns, so an exception skips it and the caller's string
    // stays. With a null result the answer text is simply dropped.
    if (result) SysAssignString(*result, text);
    return answered;
  } catch (...) {
    LogMessage(kTag + FailureText(QString(), std::current_exception()));
    return false;
  }
}

// Only a JSON number counts: "khdId": "20" sent as text gives -1, just as a missing member does.
int64_t KhdIdOf(const TJsonValue& request) {
  const TJsonValue* id = request.Find(QStringLiteral("khdId"));
  return id && id->Kind() == TJsonValue::jkNumber ? id->ToInt(-1) : -1;
}

}  // namespace

TKel_KHD_Manager::~TKel_KHD_Manager() {
  try {
    // FDatabase is still null if no request got as far as needing it.
    if (FDatabase) FDatabase->FinalDKDJEnvironment();
  } catch (...) {
  }
}

bool TKel_KHD_Manager::HttpEvent(BSTR request, BSTR* result) {
  return OnSystemStrings(request, result, [this](const QString& in, QString& out) { return Http(in, out); });
}

bool TKel_KHD_Manager::DKDJEvent(BSTR request, BSTR* result) {
  return OnSystemStrings(request, result, [this](const QString& in, QString& out) { return Database(in, out); });
}

bool TKel_KHD_Manager::Parse(const QString& request, QString& result) {
  TJsonValue parsed;
  QString error;
  if (TJsonValue::TryParse(request, parsed, error) && parsed.IsObject()) {
    FLastRequest = std::move(parsed);
    return true;
  }
  // An empty object replaces the previous request, so later reads of FLastRequest cannot pick up
  // stale members.
  FLastRequest = TJsonValue::Object();
  TJsonValue answer = NewKHDAnswer();
  SetKHDFailure(answer, kmParameter);
  result = answer.ToJson();
  return false;
}

bool TKel_KHD_Manager::Http(const QString& request, QString& result) {
  const TLogScope scope(QStringLiteral("TKel_KHD_Manager.HttpEvent"));
  if (!Parse(request, result)) return false;
  const TKHDRequestKind* kind = FindKHDRequestKind(koHttp, KhdIdOf(FLastRequest));
  if (kind) {
    if (!FDatabase) FDatabase = std::make_unique<TOptionWithDataBase>();
    return kind->Handler(*FDatabase, request, result);
  }
  result = KHDParameterError().ToJson();
  return false;
}

bool TKel_KHD_Manager::Database(const QString& request, QString& result) {
  const TLogScope scope(QStringLiteral("TKel_KHD_Manager.DKDJEvent"));
  if (!Parse(request, result)) return false;
  if (!FDatabase) FDatabase = std::make_unique<TOptionWithDataBase>();
  // Start-up precedes the lookup of the kind, so even an unknown "khdId" triggers it. FStarted is
  // set only after both steps succeed: if EnterCompany fails, the next request runs
  // InitDKDJEnvironment again.
  if (!FStarted) {
    if (!FDatabase->InitDKDJEnvironment(request, result)) return false;
    if (!FDatabase->EnterCompany(request, result)) {
      LogRequest(result);
      return false;
    }
    FStarted = true;
  }
  const TKHDRequestKind* kind = FindKHDRequestKind(koDatabase, KhdIdOf(FLastRequest));
  const bool answered = kind ? kind->Handler(*FDatabase, request, result) : false;
  if (!kind) result = KHDParameterError().ToJson();
  LogRequest(result);
  return answered;
}

void TKel_KHD_Manager::LogRequest(const QString& result) const {
  // Kind, company and result code only: the key and the request's data stay out.
  try {
    if (!HasServiceFactory()) return;
    TJsonValue answer;
    QString error;
    TJsonValue::TryParse(result, answer, error);
    const QString code = answer.IsObject() && answer.Find(QStringLiteral("messageCode"))
                             ? answer.TextAt(QStringLiteral("messageCode"))
                             : QStringLiteral("成功");
    const TJsonValue* id = FLastRequest.Find(QStringLiteral("khdId"));
    // The three-argument arg() replaces all places in one pass, so a "%3" inside the request's own
    // text is not expanded.
    GlobalVars()->WriteOperLog(
        QStringLiteral("外部程序请求：类型[%1]，企业[%2]，结果[%3]")
            .arg(id ? id->Text() : QStringLiteral("无"), FLastRequest.TextAt(QStringLiteral("nsrsbh")), code));
  } catch (...) {
  }
}

// --- module state

namespace {

TKel_KHD_Manager* gSingleton = nullptr;  // one counted reference while set

}  // namespace

namespace khd_module {

void GetInstance(IKel_KHD_Manager** manager) {
  if (!manager) return;
  if (!gSingleton) {
    gSingleton = new TKel_KHD_Manager();
    gSingleton->_AddRef();
  }
  IKel_KHD_Manager* previous = *manager;
  *manager = gSingleton;
  // The new reference is counted before the old one is released. If the caller already holds the
  // singleton, the count goes 2, 3, 2 and never touches zero.
  gSingleton->_AddRef();
  if (previous) previous->_Release();
}

void ReleaseInstance() {
  TKel_KHD_Manager* singleton = gSingleton;
  // Cleared before the release, so a second call does nothing. Callers' own references keep the
  // object alive.
  gSingleton = nullptr;
  if (singleton) singleton->_Release();
}

}  // namespace khd_module
