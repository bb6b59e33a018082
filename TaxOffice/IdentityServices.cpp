// The tax office's identity services: the login of a natural person by
// account and password, and the QR codes that the person's phone confirms
// on the office's confirmation page.

#include <memory>

#include "Common/Framework/f_Base64.h"
#include "QRCodePicture.h"
#include "TaxOffice.h"
#include "TaxOfficeError.h"
#include "TaxOfficeProtocol.h"

namespace {

// Being noreturn tells the compiler that code after a failed check is not reached, so the callers
// can use the pointer or optional right after it.
[[noreturn]] void Refuse(const QString& reason) { throw ETaxOfficeRefusal(reason); }

// A code starts at 01 and moves to 02 when its page is opened. From either it can go to 03, 05 or,
// once its time is up, 00; these three are final.
const QString kWaiting = QStringLiteral("01");
const QString kScanned = QStringLiteral("02");
const QString kConfirmed = QStringLiteral("03");
const QString kCancelled = QStringLiteral("05");
const QString kExpired = QStringLiteral("00");

TJsonValue PersonData(const TRegisteredPerson& person) {
  TJsonValue data = TJsonValue::Object();
  data.Set(QStringLiteral("zrrdah"), person.zrrdah);
  data.Set(QStringLiteral("xm"), person.xm);
  TJsonValue qylb = TJsonValue::Array();
  for (const QString& djxh : person.companies) qylb.Append(djxh);
  data.Set(QStringLiteral("qylb"), std::move(qylb));
  return data;
}

TTaxAnswer DataAnswer(TJsonValue data) {
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), std::move(data));
  return {0, {}, answer.ToJson(), {}};
}

}  // namespace

// Handles the login and the creation of a QR code by their codes; any other code is taken as a
// status query for the given wybs.
TTaxAnswer TTaxOffice::IdentityService(const QString& code, const TJsonValue& json) {
  if (code == QLatin1String(kCodeStaticIdentity)) {
    const std::optional<TRegisteredPerson> person =
        FRegistry.PersonByAccount(json.TextAt(QStringLiteral("dlbz")), json.TextAt(QStringLiteral("mm")));
    if (!person) Refuse(QStringLiteral("登录账号或密码错误。"));
    return DataAnswer(PersonData(*person));
  }
  if (code == QLatin1String(kCodeAcquireQRCode)) {
    const QString wybs = RandomHex(16);
    // The expiry is fixed now, so a later SetQRCodeLifetime affects only codes created after it.
    FQRCodes[wybs] = {QDateTime::currentDateTimeUtc().addSecs(FQRCodeLifetime), kWaiting, {}, {}};
    TJsonValue data = TJsonValue::Object();
    data.Set(QStringLiteral("wybs"), wybs);
    // The identifier is appended directly to the address, so the address must end where the
    // identifier belongs.
    data.Set(QStringLiteral("ewm"), Base64EncodeStr(QRCodePicture(FConfirmationAddress + wybs, "PNG")));
    return DataAnswer(std::move(data));
  }
  const QString wybs = json.TextAt(QStringLiteral("wybs"));
  TQRCode* qr = FindQRCode(wybs);
  if (!qr) Refuse(QStringLiteral("二维码标识【%1】无效。").arg(wybs.left(64)));
  TJsonValue data = qr->status == kConfirmed && qr->person ? PersonData(*qr->person) : TJsonValue::Object();
  // A forced status changes only what is reported. A waiting code forced to "03" answers "03" but
  // carries no person data, because the line above looks at the real status.
  data.Set(QStringLiteral("status"), qr->forcedStatus.isEmpty() ? qr->status : qr->forcedStatus);
  return DataAnswer(std::move(data));
}

// Expiry is applied here, on lookup, so callers must read the status after this call. It takes no
// lock itself; the methods below hold FLock when they call it, as it can change the shared entry.
TTaxOffice::TQRCode* TTaxOffice::FindQRCode(const QString& wybs) {
  const auto it = FQRCodes.find(wybs);
  if (it == FQRCodes.end()) return nullptr;
  TQRCode& qr = it->second;
  const bool open = qr.status == kWaiting || qr.status == kScanned;
  // Only open codes expire; a confirmed one stays confirmed. With a lifetime of 60 seconds, a code
  // made at 10:00:00 is expired from 10:01:00 on.
  if (open && QDateTime::currentDateTimeUtc() >= qr.expires) qr.status = kExpired;
  return &qr;
}

void TTaxOffice::SetMaintenance(bool on) {
  std::lock_guard guard(FLock);
  FMaintenance = on;
}

void TTaxOffice::SetQRCodeLifetime(int seconds) {
  std::lock_guard guard(FLock);
  FQRCodeLifetime = seconds;
}

void TTaxOffice::SetConfirmationAddress(const QString& address) {
  std::lock_guard guard(FLock);
  FConfirmationAddress = address;
}

// An unknown identifier is ignored, and an empty status lifts the override.
void TTaxOffice::ForceQRCodeStatus(const QString& wybs, const QString& status) {
  std::lock_guard guard(FLock);
  if (TQRCode* qr = FindQRCode(wybs)) qr->forcedStatus = status;
}

// Opening the page again is allowed and leaves the code scanned. False means unknown, expired,
// cancelled or already confirmed.
bool TTaxOffice::OpenQRCode(const QString& wybs) {
  std::lock_guard guard(FLock);
  TQRCode* qr = FindQRCode(wybs);
  if (!qr || (qr->status != kWaiting && qr->status != kScanned)) return false;
  qr->status = kScanned;
  return true;
}

TTaxOffice::TQRCodeAnswer TTaxOffice::AnswerQRCode(const QString& wybs, bool confirm, const QString& account,
                                                   const QString& password) {
  std::lock_guard guard(FLock);
  TQRCode* qr = FindQRCode(wybs);
  if (!qr || (qr->status != kWaiting && qr->status != kScanned)) return TQRCodeAnswer::Unusable;
  if (!confirm) {
    qr->status = kCancelled;
    return TQRCodeAnswer::Cancelled;
  }
  // Only a person who proves who they are confirms a code.
  std::optional<TRegisteredPerson> person = FRegistry.PersonByAccount(account, password);
  // The status is left as it was, so the person can try again until the code expires. Cancelling,
  // above, needs no account.
  if (!person) return TQRCodeAnswer::WrongAccount;
  qr->person = std::move(person);
  qr->status = kConfirmed;
  return TQRCodeAnswer::Confirmed;
}
