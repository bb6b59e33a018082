// The request processors of the identity manager: the common send, the
// reading of a verified person, and the three business codes in the order a
// login runs them.

#include "NetCommunication.h"

#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/NetManagerIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/f_Base64.h"
#include "Platform/Exceptions.h"
#include "f_IdentityVerificationImpl.h"

namespace {

const QString kIllegalAnswer = QStringLiteral("报文格式非法，请联系服务提供商。");
const QString kMaintenanceCode = QStringLiteral("19007");

// The states of a QR code that "J072" answers, compared without regard to case.
struct TQRCodeStatus {
  // The "status" text of the answer; FindQRCodeStatus returns the row that carries it.
  const char* status;
  // What Post returns for the poll: 0 confirmed, 1 still waiting, 2 expired, 3 cancelled by the
  // user. Failures use -1, so no row may take that value.
  int32_t result;
  // Null in the confirmed rows, so the confirmed flag must be tested before this text is
  // converted.
  const char16_t* message;  // code 1 in the error list; none for a confirmation
  bool confirmed;           // the answer carries the confirming person
};

// clang-format off
const TQRCodeStatus kQRCodeStatuses[] = {
    {"00", 2, u"二维码过期。",       false},
    {"01", 1, u"待扫描二维码。",     false},
    {"02", 1, u"待扫描二维码。",     false},
    {"03", 0, nullptr,               true},
    {"04", 0, nullptr,               true},
    {"05", 3, u"用户取消扫码登录。", false},
};
// clang-format on

const TQRCodeStatus* FindQRCodeStatus(const QString& status) {
  // The pointer refers to the static table and stays valid after the call; a status without a row
  // gives null, which the caller must check.
  for (const TQRCodeStatus& row : kQRCodeStatuses)
    if (status.compare(QLatin1String(row.status), Qt::CaseInsensitive) == 0) return &row;
  return nullptr;
}

}  // namespace

// The error list is created here because AddMessage and Post use it without a null check.
TNetCommunicationBase::TNetCommunicationBase(TIdentityManager& manager, QString id)
    : FManager(manager), FID(std::move(id)) {
  CreateErrorInfo(FErrorInfo);
}

void TNetCommunicationBase::AddMessage(const QString& text) { FErrorInfo->Add(kMessageErrorCode, text); }

// --- the send

int32_t TNetCommunicationBase::Post(const QString& businessCode, IIdentityParam* params, IProgressView* progress) {
  // Holds the caller's view or a default one, so Start and Finish need no null check.
  const IntfPtr<IProgressView> view(progress ? progress : new TDefaultProgressView());
  // An exception inside the lambda ends in the fallback -1 instead of leaving Post, so Finish
  // below still closes the progress view.
  const int32_t result = Guarded(QStringLiteral("TNetCommunicationBase.Post"), FErrorInfo.get(), int32_t{-1}, [&] {
    view->Start(QStringLiteral("正在处理，请稍候..."), 100, QStringLiteral("进度"));
    const std::optional<TJsonValue> request = BuildRequest(params);
    // BuildRequest has already put its reason in the error list; nothing is sent.
    if (!request) return int32_t{-1};
    const IntfPtr<INetManager> channel = GetJsonNetManager();
    const IntfPtr<INetRequest> sent = channel->NewRequest(businessCode);
    sent->SetRequestText(request->ToJson());
    const int32_t code = channel->Send(sent.get());
    // Stands before the result is examined, so "J069" clears its password after a refused send as
    // well as after a successful one.
    RequestSent(params);
    // The processor's own result passes through unchanged, which is how the poll states 1 to 3
    // reach the caller.
    if (code == nrSuccess) return ParseReponse(sent->GetResponseText());
    // A failed send may still have brought an answer with an error code. Text that is no JSON
    // object is replaced by an empty object, so the lookup below works either way.
    TJsonValue answer;
    QString error;
    if (!TJsonValue::TryParse(sent->GetResponseText(), answer, error) || !answer.IsObject())
      answer = TJsonValue::Object();
    // Maintenance gets a text of its own in place of the channel's errors. With the QR code login
    // on, the user is told to try later; otherwise the local login is offered.
    if (answer.TextAt(QStringLiteral("errorCode")) == kMaintenanceCode)
      AddMessage(FManager.GetLoginState() == lsQRCodeOn
                     ? QStringLiteral("税务局端系统正在升级维护，请稍后再试。")
                     : QStringLiteral("税务局端系统正在升级维护，请使用【原本地登录】方式进入系统。"));
    else
      FErrorInfo->AddErrors(channel->GetErrorInfo().get());
    return int32_t{-1};
  });
  view->Finish();
  return result;
}

// --- reading answers

bool TNetCommunicationBase::VerifyParams(IIdentityParam* params) {
  // This text serves for null parameters; Verify is handed the same variable, and what it holds
  // afterwards goes to the error list.
  QString message = QStringLiteral("系统异常，验证参数不合规则。");
  if (params && params->Verify(message) == 0) return true;
  AddMessage(message);
  LogMessage(QStringLiteral("TNetVerifyStaticCode.BuildRequest ASource.Verify = False，原因：") + message);
  return false;
}

// Three things must hold: the text parses, its root is an object, and "data" is an object too.
// {"data":[]} therefore gives none. The result is returned by value because the parsed answer is
// local.
std::optional<TJsonValue> TNetCommunicationBase::AnswerData(const QString& response) {
  TJsonValue answer;
  QString error;
  if (TJsonValue::TryParse(response, answer, error) && answer.IsObject())
    if (const TJsonValue* data = answer.Find(QStringLiteral("data")); data && data->IsObject()) return *data;
  AddMessage(kIllegalAnswer);
  LogMessage(QStringLiteral("TNetVerifyStaticCode.ParseReponse 反馈报文格式异常：") + response);
  return std::nullopt;
}

// Shared by the password login and the confirmed QR code. SetIdentified comes last, so a missing
// record number or an unreadable company list returns -1 before the manager is marked as
// identified.
int32_t TNetCommunicationBase::TakePerson(const TJsonValue& data) {
  const QString zrrdah = data.TextAt(QStringLiteral("zrrdah"));
  // A verification that names nobody verifies nobody.
  if (zrrdah.isEmpty()) {
    AddMessage(kIllegalAnswer);
    LogMessage(QStringLiteral("TNetVerifyStaticCode.ParseReponse 反馈报文缺少自然人档案号。"));
    return -1;
  }
  FManager.TakePerson(zrrdah, data.TextAt(QStringLiteral("xm")));
  // A missing "qylb", or one that is no array, is no error: the person is identified without
  // companies from this answer.
  const TJsonValue* list = data.Find(QStringLiteral("qylb"));
  if (list && list->IsArray() && !ParseCompanyList(*list)) return -1;
  FManager.SetIdentified();
  return 0;
}

bool TNetCommunicationBase::ParseCompanyList(const TJsonValue& list) {
  // An entry that is an object or array throws, and the guard turns that into false. The message
  // counts from 1: in ["110", {}] the bad entry has index 1 and is reported as item 2.
  return Guarded(QStringLiteral("TNetCommunicationBase.ParseCompanyList"), FErrorInfo.get(), false, [&] {
    for (int32_t i = 0; i < list.Count(); ++i) {
      const TJsonValue& entry = list.At(i);
      if (entry.IsObject() || entry.IsArray())
        throw Exception(QStringLiteral("授权企业列表的第%1项不是登记序号。").arg(i + 1));
      FManager.AddAuthCompany(entry.Text().trimmed());
    }
    return true;
  });
}

// --- "J069": the login account and password

TNetVerifyStaticCode::TNetVerifyStaticCode(TIdentityManager& manager)
    : TNetCommunicationBase(manager, QStringLiteral("J069")) {}

std::optional<TJsonValue> TNetVerifyStaticCode::BuildRequest(IIdentityParam* params) {
  // Must come first: it also rules out null parameters, which the lines below dereference.
  if (!VerifyParams(params)) return std::nullopt;
  TJsonValue request = TJsonValue::Object();
  request.Set(QStringLiteral("dlbz"), params->GetAccount());
  request.Set(QStringLiteral("mm"), params->GetPassword());
  return request;
}

void TNetVerifyStaticCode::RequestSent(IIdentityParam* params) {
  // Empties the caller's own object, so another attempt with it needs the password set again.
  if (params) params->SetPassword(QString());
}

int32_t TNetVerifyStaticCode::ParseReponse(const QString& response) {
  const std::optional<TJsonValue> data = AnswerData(response);
  return data ? TakePerson(*data) : -1;
}

// --- "J071": a new QR code

TNetAcquireQRCode::TNetAcquireQRCode(TIdentityManager& manager)
    : TNetCommunicationBase(manager, QStringLiteral("J071")) {}

// The parameters are ignored and may be null; the request is an empty object.
std::optional<TJsonValue> TNetAcquireQRCode::BuildRequest(IIdentityParam*) { return TJsonValue::Object(); }

int32_t TNetAcquireQRCode::ParseReponse(const QString& response) {
  const std::optional<TJsonValue> data = AnswerData(response);
  if (!data) return -1;
  // Image and identifier are useful only as a pair: the image is what gets scanned, and "wybs" is
  // what "J072" sends to ask about it. If either is empty, the manager's code is not replaced.
  const QByteArray image = Base64DecodeStr(data->TextAt(QStringLiteral("ewm")));
  const QString wybs = data->TextAt(QStringLiteral("wybs"));
  if (image.isEmpty() || wybs.isEmpty()) {
    AddMessage(kIllegalAnswer);
    LogMessage(QStringLiteral("TNetAcquireQRCode.ParseReponse 二维码或其标识不合规则。"));
    return -1;
  }
  FManager.SetQRCode(wybs, image);
  return 0;
}

// --- "J072": one poll of the QR code

TNetQRCodeQuery::TNetQRCodeQuery(TIdentityManager& manager) : TNetCommunicationBase(manager, QStringLiteral("J072")) {}

std::optional<TJsonValue> TNetQRCodeQuery::BuildRequest(IIdentityParam* params) {
  if (!VerifyParams(params)) return std::nullopt;
  TJsonValue request = TJsonValue::Object();
  // For a poll the account field of the parameters carries the QR code's identifier, not a login
  // account.
  request.Set(QStringLiteral("wybs"), params->GetAccount());
  return request;
}

int32_t TNetQRCodeQuery::ParseReponse(const QString& response) {
  const std::optional<TJsonValue> data = AnswerData(response);
  if (!data) return -1;
  const QString status = data->TextAt(QStringLiteral("status"));
  const TQRCodeStatus* row = FindQRCodeStatus(status);
  if (!row) {
    // The unknown status is cut to 32 characters to keep the message short.
    AddMessage(QStringLiteral("未知的验证状态【%1】，请联系服务提供商。").arg(status.left(32)));
    return -1;
  }
  // A confirmation counts only when its person can be taken: "03" gives 0 after TakePerson
  // succeeds, else -1. Returning here also keeps the null message away from fromUtf16.
  if (row->confirmed) return TakePerson(*data) == 0 ? row->result : -1;
  // Waiting adds a message too: "01" returns 1 with its text in the list, so a filled error list
  // alone does not mean failure.
  AddMessage(QString::fromUtf16(row->message));
  return row->result;
}
