// The tax office's dynamic-password services: "J040" sends the company a
// one-time code, "J041" checks it with the company's filing password and
// hands out an access token, "J076" tells whether the filing password is
// still the initial one. Neither a code nor a password is logged or kept
// in the clear.

#include "TaxOffice.h"

#include "TaxOfficeProtocol.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QtDebug>

namespace {

// One limit for both secrets: it is passed on when a code is checked and when a wrong password is
// counted.
constexpr int kMaxCodeTries = 5;

// The refusal travels inside the JSON body while the outer result code stays 0, so a caller has to
// look for errorCode.
TTaxAnswer Refusal(const char* code, const QString& message) {
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("errorCode"), QString::fromLatin1(code));
  answer.Set(QStringLiteral("errorMessage"), message);
  return {0, {}, answer.ToJson(), {}};
}

TTaxAnswer Data(const QString& data) {
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), data);
  return {0, {}, answer.ToJson(), {}};
}

}  // namespace

bool TTaxOffice::IsDynamicPasswordCode(const QString& code) {
  return code == QLatin1String(kCodeSendDynamicPassword) || code == QLatin1String(kCodeCheckDynamicPassword) ||
         code == QLatin1String(kCodeInitialPassword);
}

TTaxAnswer TTaxOffice::DynamicPasswordService(const TTaxRequest& request) {
  TJsonValue json;
  QString error;
  if (!TJsonValue::TryParse(request.requestText, json, error) || !json.IsObject())
    return Refusal(kDynamicPasswordRefused, QStringLiteral("请求报文不是JSON对象。"));
  // What was asked is kept for the tests with both secrets masked.
  TTaxRequest kept = request;
  TJsonValue keptText = json;
  // Only secrets that were sent are masked; a missing one is not added, so the kept text still
  // shows that it was absent.
  for (const QString& secret : {QStringLiteral("password"), QStringLiteral("sjdtm")})
    if (keptText.Find(secret)) keptText.Set(secret, QStringLiteral("******"));
  kept.requestText = keptText.ToJson();
  // Kept before the checks below, so refused requests are recorded too, except those that were not
  // a JSON object.
  FJsonRequests.push_back(kept);

  const QString djxh = json.TextAt(QStringLiteral("djxh"));
  const QString& code = request.businessCode;
  if (code == QLatin1String(kCodeInitialPassword))
    return Data(FDynamicPasswords.FilingPasswordIsInitial(djxh) ? QStringLiteral("Y") : QStringLiteral("N"));

  const QString nsrsbh = json.TextAt(QStringLiteral("nsrsbh"));
  // An unknown company and a number that belongs to another one get the same answer.
  if (!FRegistry.CompanyByDjxh(djxh) || !FRegistry.IsCodeOf(djxh, nsrsbh))
    return Refusal(kDynamicPasswordWrong, QStringLiteral("纳税人识别号与登记序号不符。"));
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (code == QLatin1String(kCodeSendDynamicPassword)) {
    const qint64 last = FDynamicPasswords.LastIssued(djxh);
    // With an interval of 60 seconds, a request 59,999 ms after the last code is refused and one
    // at 60,000 ms passes. A last time of 0 means there is no earlier code to wait for.
    if (last > 0 && now - last < 1000LL * FDynamicPasswordIntervalSeconds)
      return Refusal(kDynamicPasswordRefused, QStringLiteral("请勿频繁获取动态密码。"));
    // Draws from 0 to 999999 and pads to six digits, so 42 is sent as 000042.
    const QString sent =
        QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    FDynamicPasswords.Issue(djxh, nsrsbh, sent, now);
    // The log names the taxpayer but leaves out the code.
    qInfo().noquote() << QStringLiteral("taxoffice: 已向纳税人%1发送动态密码").arg(nsrsbh.left(32));
    return {0, {}, QStringLiteral("{}"), {}};
  }
  // The earliest time of issue still accepted: at 1,000,000 ms with a lifetime of 300 seconds it
  // is 700,000 ms.
  const qint64 notBefore = now - 1000LL * FDynamicPasswordLifetimeSeconds;
  if (FDynamicPasswords.CheckCode(djxh, json.TextAt(QStringLiteral("sjdtm")), notBefore, kMaxCodeTries) !=
      TDynamicPasswordStore::TCodeCheck::Matches)
    return Refusal(kDynamicPasswordWrong, QStringLiteral("动态密码错误或已过期。"));
  // Reached only with a matching code, so the filing password cannot be tried without one.
  if (!FDynamicPasswords.FilingPasswordMatches(djxh, json.TextAt(QStringLiteral("password")))) {
    FDynamicPasswords.CountWrongPassword(djxh, kMaxCodeTries);
    return Refusal(kDynamicPasswordWrong, QStringLiteral("网报密码错误。"));
  }
  // The codes are spent only after both secrets matched, and before the token is made, so one code
  // does not serve for two tokens.
  FDynamicPasswords.SpendCodes(djxh);
  return Data(FDynamicPasswords.NewToken(djxh));
}

QStringList TTaxOffice::DynamicPasswordOutbox(const QString& nsrsbh) {
  std::lock_guard guard(FLock);
  return FDynamicPasswords.Outbox(nsrsbh);
}

void TTaxOffice::SetFilingPassword(const QString& djxh, const QString& password, bool initial) {
  std::lock_guard guard(FLock);
  FDynamicPasswords.SetFilingPassword(djxh, password, initial);
}

void TTaxOffice::SetDynamicPasswordTimes(int lifetimeSeconds, int intervalSeconds) {
  std::lock_guard guard(FLock);
  // Both limits are worked out when a request arrives, so new values also apply to codes already
  // sent.
  FDynamicPasswordLifetimeSeconds = lifetimeSeconds;
  FDynamicPasswordIntervalSeconds = intervalSeconds;
}
