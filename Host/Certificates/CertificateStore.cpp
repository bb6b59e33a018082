// Opening the PKCS#12 stand-in of the inserted certificate with OpenSSL.

#include "CertificateStore.h"

#include "Host/Services/HostPaths.h"
#include "Platform/Conversions.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <QDir>
#include <QFile>

#include <memory>

namespace {

// The free function is a template argument, so the deleter holds no state and these pointers stay
// as small as raw ones. unique_ptr calls it for non-null pointers only.
template <class T, void (*Free)(T*)>
struct TOsslDeleter {
  void operator()(T* p) const { Free(p); }
};
using TPkcs12 = std::unique_ptr<PKCS12, TOsslDeleter<PKCS12, PKCS12_free>>;
using TX509 = std::unique_ptr<X509, TOsslDeleter<X509, X509_free>>;
using TKey = std::unique_ptr<EVP_PKEY, TOsslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using TBio = std::unique_ptr<BIO, TOsslDeleter<BIO, BIO_free_all>>;

// Frees the certificates together with the stack that holds them; a null stack is accepted too.
void FreeCertStack(STACK_OF(X509) * stack) { sk_X509_pop_free(stack, X509_free); }

// The password's bytes, wiped when they go.
struct TSecretBytes {
  explicit TSecretBytes(const QString& text) : Bytes(text.toUtf8()) {}
  // OPENSSL_cleanse, since a plain memset just before the buffer is freed may be optimised away.
  ~TSecretBytes() { OPENSSL_cleanse(Bytes.data(), static_cast<size_t>(Bytes.size())); }
  QByteArray Bytes;
};

// "ca.p12" gets "ca.p12.tries". The ending keeps the count out of the "*.p12" listing in
// OpenAndUse, where it would pass for a second certificate.
QString TriesFile(const QString& file) { return file + QStringLiteral(".tries"); }

// BN_bn2hex writes whole bytes, so the serial 10 becomes "0A" with its leading zero. Empty when a
// conversion fails.
QString SerialHex(X509* cert) {
  BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(cert), nullptr);
  if (!bn) return {};
  char* hex = BN_bn2hex(bn);
  const QString text = hex ? QString::fromLatin1(hex).toUpper() : QString();
  OPENSSL_free(hex);
  BN_free(bn);
  return text;
}

// Reads the first serialNumber attribute of the subject's name, which is not the certificate's own
// serial number; empty when the subject has none. The UTF-8 text is allocated by OpenSSL and freed
// here.
QString SubjectSerial(X509* cert) {
  X509_NAME* name = X509_get_subject_name(cert);
  const int at = X509_NAME_get_index_by_NID(name, NID_serialNumber, -1);
  if (at < 0) return {};
  unsigned char* utf8 = nullptr;
  const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at)));
  if (length < 0) return {};
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
  OPENSSL_free(utf8);
  return text;
}

// X509_cmp_current_time is negative for a past time, positive for a future one and 0 for one it
// cannot read, so an unreadable date counts as outside the validity.
bool WithinValidity(X509* cert) {
  return X509_cmp_current_time(X509_get0_notBefore(cert)) < 0 && X509_cmp_current_time(X509_get0_notAfter(cert)) > 0;
}

// The certificate's code and the subject's serial stay empty, so a failed result carries no data
// of the certificate.
TOpenedCertificate Failure(int32_t code) {
  TOpenedCertificate result;
  result.Code = code;
  result.Message = TCertificateStore::MessageOf(code);
  return result;
}

}  // namespace

// At least 1: with a limit of 0 the test "tries >= FMaxTries" would hold at no tries at all and
// every certificate would be locked from the start.
TCertificateStore::TCertificateStore(int32_t maxTries) : FMaxTries(maxTries < 1 ? 1 : maxTries) {}

QString TCertificateStore::InsertedFolder() {
  const QString folder = HostDataFolder(QStringLiteral("certs")) + QStringLiteral("inserted/");
  QDir().mkpath(folder);
  return folder;
}

QString TCertificateStore::MessageOf(int32_t code) {
  // clang-format off
  static const struct { int32_t Code; const char16_t* Text; } kTexts[] = {
      {kCertNone, u"未检测到CA证书，请确认CA证书已与电脑连接。"},
      {kCertSeveral, u"检测到多个CA证书，请只连接一个CA证书。"},
      {kCertNoDriver, u"未检测到能读取当前CA证书的驱动程序。"},
      {kCertEmptyPassword, u"CA证书密码不能为空。"},
      {kCertWrongPassword, u"CA证书密码不正确。"},
      {kCertKeyUnreadable, u"CA证书私钥无法解密。"},
      {kCertOutOfValidity, u"CA证书不在有效期内。"},
      {kCertLocked, u"CA证书密码输入错误次数超限，当前CA已锁定。"},
      {kCertCannotSign, u"CA证书无法签名。"},
  };
  // clang-format on
  for (const auto& row : kTexts)
    if (row.Code == code) return QString::fromUtf16(row.Text);
  // A code outside the table is shown as its signed decimal number.
  return code == kCertOk ? QString() : QStringLiteral("CA证书校验失败(%1)。").arg(code);
}

// No count file means no wrong password since the last success. Text that is no number, or a
// negative one, also reads as 0.
int32_t TCertificateStore::Tries(const QString& file) const {
  QFile count(TriesFile(file));
  if (!count.open(QIODevice::ReadOnly)) return 0;
  const int32_t tries = StrToIntDef(QString::fromLatin1(count.readAll()).trimmed(), 0);
  return tries > 0 ? tries : 0;
}

void TCertificateStore::SetTries(const QString& file, int32_t tries) const {
  const QString path = TriesFile(file);
  // Zero is kept as the absence of the file, the same state that removing it by hand gives.
  if (tries <= 0) {
    QFile::remove(path);
    return;
  }
  QFile count(path);
  if (!count.exists()) {
    // Made owner-only before anything goes in.
    if (!count.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
    count.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  } else if (!count.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    // An existing file keeps the permissions it was made with; truncating keeps old digits from
    // staying behind a shorter number.
    return;
  }
  count.write(QByteArray::number(tries));
}

TOpenedCertificate TCertificateStore::Open(const QString& password) const { return OpenAndUse(password, {}); }

// The order of the checks decides which code the user sees: the file first, then the lock, the
// password, the key and last the validity. Each step relies on the ones before it.
TOpenedCertificate TCertificateStore::OpenAndUse(const QString& password, const TKeyUse& use) const {
  const QDir folder(InsertedFolder());
  const QStringList files = folder.entryList({QStringLiteral("*.p12")}, QDir::Files);
  if (files.isEmpty()) return Failure(kCertNone);
  if (files.size() > 1) return Failure(kCertSeveral);
  const QString file = folder.filePath(files.first());

  QFile input(file);
  if (!input.open(QIODevice::ReadOnly)) return Failure(kCertNoDriver);
  const QByteArray bytes = input.readAll();
  const TBio bio(BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size())));
  const TPkcs12 p12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr);
  if (!p12) return Failure(kCertNoDriver);

  const int32_t tries = Tries(file);
  // Looked at before the password, so a locked certificate refuses the right one as well. An empty
  // password is turned away next without being counted.
  if (tries >= FMaxTries) return Failure(kCertLocked);
  if (password.isEmpty()) return Failure(kCertEmptyPassword);

  const TSecretBytes secret(password);
  const char* pass = secret.Bytes.constData();
  const int passLength = static_cast<int>(secret.Bytes.size());
  // The MAC tells a wrong password from an unreadable key. With a limit of 6 and a count of 5, one
  // more wrong password writes 6 and answers kCertLocked at once, not kCertWrongPassword.
  if (PKCS12_mac_present(p12.get()) && !PKCS12_verify_mac(p12.get(), pass, passLength)) {
    SetTries(file, tries + 1);
    return Failure(tries + 1 >= FMaxTries ? kCertLocked : kCertWrongPassword);
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* chain = nullptr;
  const bool parsed = PKCS12_parse(p12.get(), pass, &key, &cert, &chain) == 1;
  // Key and certificate get their owners before the result is looked at, so that each return below
  // frees them.
  const TKey keyHolder(key);
  const TX509 certHolder(cert);
  FreeCertStack(chain);
  if (!parsed || !key || !cert) return Failure(kCertKeyUnreadable);
  // The right password ends the row of wrong ones, even when the certificate then proves to be out
  // of its validity.
  SetTries(file, 0);
  if (!WithinValidity(cert)) return Failure(kCertOutOfValidity);

  TOpenedCertificate result;
  result.Code = kCertOk;
  result.CertCode = SerialHex(cert);
  result.SubjectSerial = SubjectSerial(cert);
  // The holders above still own both pointers; use may work with them during the call but must not
  // keep or free them.
  if (use && !use(key, cert)) return Failure(kCertCannotSign);
  return result;
}

TOpenedCertificate TCertificateStore::Sign(const QString& password, const QByteArray& content,
                                           QByteArray& signature) const {
  // Cleared first, so that a failure at any step leaves no earlier signature with the caller.
  signature.clear();
  return OpenAndUse(password, [&](EVP_PKEY* key, X509* cert) {
    // The BIO reads the content in place without copying it. CMS_BINARY below keeps the bytes as
    // they are, without the line-end conversion for MIME text.
    const TBio input(BIO_new_mem_buf(content.constData(), static_cast<int>(content.size())));
    // The content travels inside the signature, so that the receiver reads what was signed.
    CMS_ContentInfo* cms = input ? CMS_sign(cert, key, nullptr, input.get(), CMS_BINARY) : nullptr;
    if (!cms) return false;
    const TBio output(BIO_new(BIO_s_mem()));
    const bool written = output && i2d_CMS_bio(output.get(), cms) == 1;
    // Freed before the result is tested, so that both ways out release it.
    CMS_ContentInfo_free(cms);
    if (!written) return false;
    char* data = nullptr;
    const long length = BIO_get_mem_data(output.get(), &data);
    // data points into the output BIO's own memory, so the bytes are copied before the BIO goes.
    signature = QByteArray(data, static_cast<qsizetype>(length));
    return !signature.isEmpty();
  });
}
