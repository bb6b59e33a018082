// The tax office's asynchronous payment: "J026" (and "J053", the same request
// wrapped with a signed proof) keeps the payment under its serial until the
// account's bank answers; "J023" tells the result of a serial. A payment is
// deducted at the first payment request after its bank answered, as "6044"
// deducts (PaymentDeduction.cpp).

#include "AgentRequest.h"
#include "TaxOffice.h"
#include "TaxOfficeError.h"
#include "TaxOfficeProtocol.h"

#include "Platform/TextCodec.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>

namespace {

[[noreturn]] void Refuse(const QString& reason) { throw ETaxOfficeRefusal(reason); }

// Parses text that must be a JSON object; an array, a bare value or broken JSON is refused, with
// at most 128 characters of the parser's error quoted.
TJsonValue RequireObject(const QString& text, const QString& what) {
  TJsonValue json;
  QString error;
  if (!TJsonValue::TryParse(text, json, error) || !json.IsObject())
    Refuse(QStringLiteral("%1不是JSON对象：%2").arg(what, error.left(128)));
  return json;
}

// Returns the trimmed text of a required field. A missing, non-string or blank value is refused.
// The length limit applies before trimming, so 60 characters with 5 spaces around them fail the
// default limit of 64.
QString RequireText(const TJsonValue& json, const char* name, int maxLength = 64) {
  const TJsonValue* value = json.Find(QLatin1String(name));
  if (!value || !value->IsString() || value->Text().trimmed().isEmpty() || value->Text().size() > maxLength)
    Refuse(QStringLiteral("缴款请求的%1缺失或格式不正确。").arg(QLatin1String(name)));
  return value->Text().trimmed();
}

QByteArray RequireBase64(const TJsonValue& json, const char* name) {
  // The limit is 4,194,304 encoded characters, about 3 MiB once decoded. Decoding stops at the
  // first character outside the alphabet, so a line break inside the text is refused instead of
  // skipped.
  const auto decoded = QByteArray::fromBase64Encoding(RequireText(json, name, 4 * 1024 * 1024).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) Refuse(QStringLiteral("缴款请求的%1不是BASE64编码。").arg(QLatin1String(name)));
  return decoded.decoded;
}

TTaxAnswer JsonAnswer(const TJsonValue& answer) { return {0, {}, answer.ToJson(), {}}; }

// An error told inside the JSON while the answer code stays 0, unlike Refuse, which throws.
// PaymentResult uses it for outcomes the client is expected to meet while polling.
TTaxAnswer ErrorAnswer(const char* code, const QString& message) {
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("errorCode"), QString::fromLatin1(code));
  answer.Set(QStringLiteral("errorMessage"), message);
  return JsonAnswer(answer);
}

// Lets unique_ptr release OpenSSL objects on every way out, including when Refuse throws.
struct TBioFree {
  void operator()(BIO* bio) const { BIO_free_all(bio); }
};
struct TCmsFree {
  void operator()(CMS_ContentInfo* cms) const { CMS_ContentInfo_free(cms); }
};

// The content of a CMS signed-data structure whose signature verifies, and
// the signer's certificate (DER); refused otherwise. Whether the signer may
// sign for the company is the caller's check.
QByteArray VerifiedContent(const QByteArray& der, QByteArray& signer) {
  // The BIO reads der's own buffer without copying it, so der must stay alive and unchanged while
  // input is used.
  const std::unique_ptr<BIO, TBioFree> input(BIO_new_mem_buf(der.constData(), static_cast<int>(der.size())));
  const std::unique_ptr<CMS_ContentInfo, TCmsFree> cms(input ? d2i_CMS_bio(input.get(), nullptr) : nullptr);
  if (!cms) Refuse(QStringLiteral("缴款凭据不是有效的签名数据。"));
  const std::unique_ptr<BIO, TBioFree> output(BIO_new(BIO_s_mem()));
  // The signer is found by its registered certificate, not by a chain of trust.
  if (!output || CMS_verify(cms.get(), nullptr, nullptr, nullptr, output.get(), CMS_NO_SIGNER_CERT_VERIFY) != 1)
    Refuse(QStringLiteral("缴款凭据的签名校验失败。"));
  // Valid only after CMS_verify has succeeded. The returned stack is ours to free, but the
  // certificates in it still belong to cms, hence sk_X509_free and not a deep free.
  STACK_OF(X509)* signers = CMS_get0_signers(cms.get());
  if (!signers || sk_X509_num(signers) != 1) {
    // Freed before Refuse, because the throw would skip any later clean-up.
    sk_X509_free(signers);
    Refuse(QStringLiteral("缴款凭据应由一个证书签名。"));
  }
  unsigned char* bytes = nullptr;
  // With a null pointer passed in, i2d_X509 allocates the buffer itself; it is copied into signer
  // and then released with OPENSSL_free.
  const int length = i2d_X509(sk_X509_value(signers, 0), &bytes);
  sk_X509_free(signers);
  if (length <= 0) Refuse(QStringLiteral("缴款凭据的签名证书无法读取。"));
  signer = QByteArray(reinterpret_cast<const char*>(bytes), length);
  OPENSSL_free(bytes);
  char* data = nullptr;
  // data points into the memory of output, so the bytes are copied out before output is destroyed
  // on return.
  const long size = BIO_get_mem_data(output.get(), &data);
  return QByteArray(data, static_cast<qsizetype>(size));
}

// Turns the outcome of Deduct into the JSON that "J023" returns under "data". Each levy line gets
// its own record, with szmxLb holding just that line. Ticket number and amount appear only on a
// deducted line, code "000"; a refused one has "002" and the reason in kkfhmc.
TJsonValue ResultOf(const std::vector<TLineDeduction>& deductions) {
  TJsonValue list = TJsonValue::Array();
  for (const TLineDeduction& deduction : deductions) {
    TJsonValue record = TJsonValue::Object();
    record.Set(QStringLiteral("kkfhdm"), deduction.deducted ? QStringLiteral("000") : QStringLiteral("002"));
    record.Set(QStringLiteral("kkfhmc"), deduction.text);
    if (deduction.deducted) {
      record.Set(QStringLiteral("dzsphm"), deduction.line.dzsphm);
      record.Set(QStringLiteral("sjse"), PaymentYuan(deduction.amount));
    }
    TJsonValue line = TJsonValue::Object();
    for (const auto& [name, value] : PaymentLineFields(deduction.line))
      if (!value.isEmpty()) line.Set(QLatin1String(name), value);
    TJsonValue lines = TJsonValue::Array();
    lines.Append(std::move(line));
    record.Set(QStringLiteral("szmxLb"), std::move(lines));
    list.Append(std::move(record));
  }
  TJsonValue data = TJsonValue::Object();
  data.Set(QStringLiteral("kkfkLb"), std::move(list));
  return data;
}

}  // namespace

// Accepts a payment without deducting anything: it checks the request, stores it under yblsh and
// echoes that serial. The signed form is first unwrapped into the plain one, so the checks after
// that are the same for both. The deduction follows in SettleDuePayments.
TTaxAnswer TTaxOffice::PayTaxAsync(const TTaxRequest& request) {
  std::lock_guard guard(FLock);
  // Kept before any check, so refused requests show up in PaymentRequests as well.
  FPaymentRequests.push_back(request);
  const QString agent = RequestingAgent(request);
  TJsonValue payment = RequireObject(request.requestText, QStringLiteral("缴款请求"));
  const QString yblsh = RequireText(payment, "yblsh");
  if (request.businessCode == QLatin1String(kCodePayTaxSigned)) {
    if (payment.TextAt(QStringLiteral("cajmfs")) != QLatin1String("0019"))
      Refuse(QStringLiteral("缴款请求的加密方式cajmfs不受理。"));
    const QByteArray data = RequireBase64(payment, "data");
    QByteArray signer;
    const TJsonValue proof = RequireObject(QString::fromUtf8(VerifiedContent(RequireBase64(payment, "cafile"), signer)),
                                           QStringLiteral("缴款凭据"));
    // The hash covers the decoded bytes of data, before the GBK conversion, and is compared as
    // lower-case hex. Together with yblsh it ties the proof to this payment and this serial.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
    if (proof.TextAt(QStringLiteral("sha256")) != hash || proof.TextAt(QStringLiteral("yblsh")) != yblsh)
      Refuse(QStringLiteral("缴款凭据与缴款请求不符。"));
    // From here payment is the inner request, while yblsh stays the one read from the wrapper and
    // confirmed by the proof.
    payment = RequireObject(DecodeText(data, "GBK"), QStringLiteral("缴款请求"));
    const std::vector<TRegisteredCompany> companies = FRegistry.CompaniesByCode(agent);
    // The signature alone only shows that some certificate signed. This step requires that
    // certificate to be registered for the company named in the request head.
    if (companies.empty() || !FPayments.IsSigner(companies.front().djxh, signer))
      Refuse(QStringLiteral("缴款凭据的签名证书不属于该纳税人。"));
  }
  if (RequireText(payment, "nsrsbh") != agent) Refuse(QStringLiteral("缴款请求的纳税人识别号与请求头不一致。"));
  QStringList vouchers;
  const TJsonValue* grid = payment.Find(QStringLiteral("yzpzxhGridlb"));
  if (!grid || !grid->IsArray()) Refuse(QStringLiteral("缴款请求的yzpzxhGridlb缺失或格式不正确。"));
  for (int32_t i = 0; i < grid->Count(); ++i) {
    if (!grid->At(i).IsObject()) Refuse(QStringLiteral("缴款请求的yzpzxhGridlb格式不正确。"));
    vouchers << RequireText(grid->At(i), "yzpzxh");
  }
  // Checked before the order: a repeated request would otherwise find its own vouchers waiting and
  // be told they are being deducted, not that the serial is used.
  if (FPayments.AsyncPayment(yblsh)) Refuse(QStringLiteral("缴款流水号[%1]已使用。").arg(yblsh));
  const TPaymentOrder order = CheckPaymentOrder(agent, RequireText(payment, "sfxyh"), vouchers);
  if (order.djxh != payment.TextAt(QStringLiteral("zzdjxh")))
    Refuse(QStringLiteral("缴款请求的登记序号与纳税人不一致。"));
  // Only voucher numbers are stored. The levy lines in order are dropped and read again at
  // settlement, when their paid amounts may have changed.
  if (!FPayments.AddAsyncPayment(
          {yblsh, order.djxh, order.sfxyh, vouchers, QDateTime::currentMSecsSinceEpoch(), false, {}}))
    Refuse(QStringLiteral("缴款流水号[%1]已使用。").arg(yblsh));
  TJsonValue data = TJsonValue::Object();
  data.Set(QStringLiteral("yblsh"), yblsh);
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), std::move(data));
  return JsonAnswer(answer);
}

// Asking for the result also drives the settlement: due payments are deducted first, then the
// serial is looked up. A settled payment returns its stored result, so asking again gives the same
// answer.
TTaxAnswer TTaxOffice::PaymentResult(const TTaxRequest& request) {
  std::lock_guard guard(FLock);
  FPaymentRequests.push_back(request);
  const QString yblsh = RequireText(RequireObject(request.requestText, QStringLiteral("缴款反馈请求")), "yblsh");
  SettleDuePayments();
  const std::optional<TAsyncPayment> payment = FPayments.AsyncPayment(yblsh);
  if (!payment) return ErrorAnswer(kPaymentUnknown, QStringLiteral("未找到流水号为[%1]的缴款请求。").arg(yblsh));
  if (!payment->settled)
    return ErrorAnswer(kPaymentWaiting, QStringLiteral("银行尚未返回扣款结果，请稍后获取缴款反馈。"));
  TJsonValue answer = TJsonValue::Object();
  answer.Set(QStringLiteral("data"), TJsonValue::Parse(payment->result));
  return JsonAnswer(answer);
}

// Deducts each waiting payment whose bank has answered and whose delay has passed, oldest arrival
// first. There is no timer; it runs when PaymentResult, CheckPaymentOrder or PaymentOf calls it.
// It takes no lock itself: PaymentResult and the callers of CheckPaymentOrder already hold FLock.
void TTaxOffice::SettleDuePayments() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  for (const TAsyncPayment& payment : FPayments.WaitingPayments()) {
    // A bank set to time out keeps the payment waiting however long ago it arrived, until
    // SetBankAnswer changes the answer.
    if (FPayments.BankAnswer(payment.djxh, payment.sfxyh).kind == TBankAnswer::baTimeout) continue;
    // With a delay of 5 seconds, a payment that arrived 4,999 ms ago still waits and one at 5,000
    // ms is settled.
    if (now - payment.arrivedMs < FBankAnswerDelayMs) continue;
    TPaymentOrder order{payment.djxh, payment.sfxyh, {}};
    for (const QString& voucher : payment.vouchers) order.vouchers.push_back(FPayments.LeviesOfVoucher(voucher));
    // Marking the payment settled takes it out of WaitingPayments, so the next pass does not
    // deduct it again.
    FPayments.SettleAsyncPayment(payment.yblsh, ResultOf(Deduct(order)).ToJson());
  }
}

// Sums up how far a declaration's tax is paid, or gives nothing when it has no levy lines or when
// nothing is paid and nothing is waiting. It takes no lock of its own.
std::optional<TPaymentResult> TTaxOffice::PaymentOf(const QString& wysbh) {
  SettleDuePayments();
  const std::vector<TLevyLine> lines = FPayments.Levies(wysbh);
  if (lines.empty()) return std::nullopt;
  TPaymentResult result;
  for (const TLevyLine& line : lines) {
    result.ykkhj += line.ybtse;
    result.ykje += line.yjse;
  }
  // Assess gives all lines of a declaration one voucher number, so the first line's voucher stands
  // for them all.
  const bool waiting = IsBeingDeducted(lines.front().yzpzxh);
  if (!waiting && result.ykje == 0) return std::nullopt;
  // Waiting wins over the amounts. Otherwise the sums decide: with 110.00 owed and 60.00 paid,
  // 6000 is below 11000 and the result is a partial success, which leaves sfcg at its default.
  if (waiting) {
    result.sfcg = 5;
    result.fkxx = QStringLiteral("扣款处理中");
  } else if (result.ykje >= result.ykkhj) {
    result.sfcg = 1;
    result.fkxx = QStringLiteral("扣款成功");
  } else {
    result.fkxx = QStringLiteral("部分扣款成功");
  }
  return result;
}

void TTaxOffice::SetBankAnswer(const QString& djxh, const QString& sfxyh, const TBankAnswer& answer) {
  std::lock_guard guard(FLock);
  FPayments.SetBankAnswer(djxh, sfxyh, answer);
}

void TTaxOffice::SetBankAnswerDelay(int seconds) {
  std::lock_guard guard(FLock);
  // A negative delay counts as 0; 1000LL keeps the multiplication in 64 bits.
  FBankAnswerDelayMs = 1000LL * std::max(0, seconds);
}

void TTaxOffice::AddSigner(const QString& djxh, const QByteArray& certificate) {
  std::lock_guard guard(FLock);
  FPayments.AddSigner(djxh, certificate);
}

std::optional<TAsyncPayment> TTaxOffice::AsyncPayment(const QString& yblsh) {
  std::lock_guard guard(FLock);
  return FPayments.AsyncPayment(yblsh);
}
