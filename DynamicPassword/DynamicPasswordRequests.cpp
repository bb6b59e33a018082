/*
 * Builds the JSON requests about an agent's dynamic password, sends them and reads the answers.
 * The three requests go through Ask, which turns a failed send, a refusal or an exception into an
 * empty result with a text in message. VerifyDTMM goes on to hand the token to the certificate
 * manager, and GetIsCSMM remembers a settled answer in the user settings. The two tick functions
 * at the end work out the button's countdown from their arguments alone.
 */
#include "DynamicPasswordRequests.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/NetManagerIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"
#include "Platform/Json.h"

#include <cmath>
#include <optional>

namespace {

// Only these values of "errorCode" count as a refusal; an answer with another code goes back to
// the caller.
const QString kRefusedCodes[] = {QStringLiteral("10042"), QStringLiteral("10043")};

void LogFailure(const QString& label, const QString& text) {
  LogMessage(QLatin1Char('[') + label + QLatin1Char(']') + text);
}

// Without a current agent the field is still sent, as an empty text.
TJsonValue AgentRequest(const IntfPtr<IKjywrInfo>& agent) {
  TJsonValue request = TJsonValue::Object();
  request.Set(QStringLiteral("djxh"), agent ? agent->GetDJXH() : QString());
  return request;
}

// Sends the request under the code: the answer, or none after a failed send
// or a refusal, with the text in message and in the log. The request text
// is neither logged nor kept.
std::optional<TJsonValue> Ask(const QString& label, const QString& code, const TJsonValue& request, QString& message) {
  const TLogScope scope(label);
  try {
    const IntfPtr<INetManager> channel = GetJsonNetManager();
    const IntfPtr<INetRequest> netRequest = channel->NewRequest(code);
    netRequest->SetRequestText(request.ToJson());
    // A nonzero result means there is no answer to parse, and the reason comes from the channel.
    if (channel->Send(netRequest.get()) != 0) {
      message = channel->GetLastError();
      LogFailure(label, message);
      return std::nullopt;
    }
    // An exception from parsing ends in the catch below, so callers see it as they see a failed
    // send.
    TJsonValue answer = TJsonValue::Parse(netRequest->GetResponseText());
    const QString errorCode = answer.TextAt(QStringLiteral("errorCode"));
    for (const QString& refused : kRefusedCodes)
      if (errorCode == refused) {
        message = answer.TextAt(QStringLiteral("errorMessage"));
        LogFailure(label, message);
        return std::nullopt;
      }
    return answer;
  } catch (...) {
    message = ExceptionMessage(std::current_exception());
    LogFailure(label, message);
    return std::nullopt;
  }
}

}  // namespace

bool GetDTMM(QString& message) {
  message.clear();
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  TJsonValue request = AgentRequest(agent);
  request.Set(QStringLiteral("nsrsbh"), agent ? agent->GetKJYWRBM() : QString());
  return Ask(QStringLiteral("Tfrm_setDtmm.GetDTMM"), QStringLiteral("J040"), request, message).has_value();
}

bool VerifyDTMM(const QString& code, const QString& password, QString& message) {
  message.clear();
  const QString label = QStringLiteral("Tfrm_setDtmm.VerifyDTMM");
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  TJsonValue request = AgentRequest(agent);
  request.Set(QStringLiteral("nsrsbh"), agent ? agent->GetKJYWRBM() : QString());
  request.Set(QStringLiteral("sjdtm"), code);
  request.Set(QStringLiteral("password"), password);
  // The serial number is fetched outside Ask, so its exceptions need their own handler to become a
  // message.
  try {
    request.Set(QStringLiteral("yblsh"), GetBaseFuncs()->NewSerialNo());
  } catch (...) {
    message = ExceptionMessage(std::current_exception());
    LogFailure(label, message);
    return false;
  }
  const std::optional<TJsonValue> answer = Ask(label, QStringLiteral("J041"), request, message);
  if (!answer) return false;
  try {
    const IntfPtr<ICAManager> manager = GetCAManager();
    // A token that cannot be stored fails the whole check, even though the office accepted the
    // password.
    if (manager->UsesAccessToken()) manager->SetAccessToken(answer->TextAt(QStringLiteral("data")));
  } catch (...) {
    message = ExceptionMessage(std::current_exception());
    LogFailure(label, message);
    return false;
  }
  return true;
}

bool GetIsCSMM() {
  const QString label = QStringLiteral("Tfrm_SetDTMMNew.GetIsCSMM");
  try {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    const QString section = agent ? agent->GetKJYWRBM() : QString();
    const IntfPtr<IUserConfig> config = GetUserConfig();
    // A stored "1" settles the question for this agent without a request. The section is the
    // agent's KJYWRBM, so each agent has its own setting.
    if (config->ReadValue(section, QStringLiteral("DTMM"), QStringLiteral("0")) == QLatin1String("1")) return false;
    TJsonValue request = AgentRequest(agent);
    request.Set(QStringLiteral("yblsh"), GetBaseFuncs()->NewSerialNo());
    QString message;
    const std::optional<TJsonValue> answer = Ask(label, QStringLiteral("J076"), request, message);
    if (!answer) return false;
    const QString data = answer->TextAt(QStringLiteral("data"));
    if (data == QLatin1String("Y")) return true;
    // Only "N" is stored. After "Y" the next call asks again, since the password may have been
    // changed meanwhile.
    if (data == QLatin1String("N")) config->WriteValue(section, QStringLiteral("DTMM"), QStringLiteral("1"));
    // An answer other than "Y" or "N" counts as not initial and stores nothing.
    return false;
  } catch (...) {
    LogFailure(label, ExceptionMessage(std::current_exception()));
    return false;
  }
}

// With a stored tick of 4294967000 and a current one of 704, the count wrapped in between and the
// result is 1000.
uint32_t DtmmElapsedMs(uint32_t storedTick, uint32_t currentTick) {
  // Unsigned arithmetic wraps as the tick count does.
  return currentTick - storedTick;
}

// Of 60 seconds, 1500 ms elapsed leave 58.5 and 2500 ms leave 57.5; both give 58. The result turns
// negative once the time is well past.
int32_t DtmmRemainingSeconds(int32_t seconds, uint32_t storedTick, uint32_t currentTick) {
  const double remaining = seconds - DtmmElapsedMs(storedTick, currentTick) / 1000.0;
  // The default rounding mode takes halves to the even neighbour.
  return static_cast<int32_t>(std::nearbyint(remaining));
}
