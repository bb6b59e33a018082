/*
 * Makes password-protected key files for tests and reads back what signing code produced from
 * them. WritePkcs12 builds a key and self-signed certificate in memory and writes both to disk,
 * Pkcs12Certificate opens such a file again, and VerifiedSignedContent unpacks a signature with
 * its signer's certificate. Certificates come back as DER bytes, so a test can compare the two
 * directly.
 */
#include "Pkcs12Fixture.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool WritePkcs12(const QString& path, const TPkcs12Spec& spec) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key && cert;
  if (ok) {
    ASN1_INTEGER_set_int64(X509_get_serialNumber(cert), spec.Serial);
    // Offsets are in seconds from now: the default -1 day gives -86400, so the certificate is
    // already valid when written.
    X509_gmtime_adj(X509_getm_notBefore(cert), static_cast<long>(spec.NotBeforeDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(spec.NotAfterDays) * 86400);
    X509_NAME* name = X509_get_subject_name(cert);
    const QByteArray serial = spec.SubjectSerial.toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("测试单位"), -1, -1,
                               0);
    X509_NAME_add_entry_by_NID(name, NID_serialNumber, MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(serial.constData()), -1, -1, 0);
    // Issuer equal to subject makes it self-signed. Signing comes last because the signature
    // covers the fields set before it.
    X509_set_issuer_name(cert, name);
    X509_set_pubkey(cert, key);
    ok = X509_sign(cert, key, EVP_sha256()) > 0;
  }
  PKCS12* p12 = nullptr;
  if (ok) {
    const QByteArray password = spec.Password.toUtf8();
    p12 = PKCS12_create(password.constData(), "test", key, cert, nullptr, 0, 0, 0, 0, 0);
    ok = p12 != nullptr;
    if (ok && !spec.MacPassword.isEmpty()) {
      const QByteArray mac = spec.MacPassword.toUtf8();
      // Replaces only the integrity code; the contents stay encrypted under spec.Password.
      ok = PKCS12_set_mac(p12, mac.constData(), static_cast<int>(mac.size()), nullptr, 0, 0, nullptr) == 1;
    }
  }
  if (ok) {
    unsigned char* der = nullptr;
    // With a null pointer OpenSSL allocates the buffer itself, hence the OPENSSL_free below.
    const int length = i2d_PKCS12(p12, &der);
    ok = length > 0;
    if (ok) {
      QDir().mkpath(QFileInfo(path).absolutePath());
      QFile file(path);
      ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char*>(der), length) == length;
    }
    OPENSSL_free(der);
  }
  // These accept null, so one clean-up serves every failure path.
  PKCS12_free(p12);
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

// No padding: 10 gives "A".
QString SerialCode(int64_t serial) { return QString::number(serial, 16).toUpper(); }

QByteArray Pkcs12Certificate(const QString& path, const QString& password) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  // The parser advances the pointer it is given, so it gets the separate variable data.
  PKCS12* p12 = d2i_PKCS12(nullptr, &data, bytes.size());
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  QByteArray der;
  const QByteArray pass = password.toUtf8();
  if (p12 && PKCS12_parse(p12, pass.constData(), &key, &cert, nullptr) == 1 && cert) {
    unsigned char* out = nullptr;
    const int length = i2d_X509(cert, &out);
    if (length > 0) der = QByteArray(reinterpret_cast<const char*>(out), length);
    OPENSSL_free(out);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  PKCS12_free(p12);
  return der;
}

QByteArray VerifiedSignedContent(const QByteArray& signature, QByteArray& signer) {
  signer.clear();
  BIO* input = BIO_new_mem_buf(signature.constData(), static_cast<int>(signature.size()));
  CMS_ContentInfo* cms = input ? d2i_CMS_bio(input, nullptr) : nullptr;
  BIO* output = BIO_new(BIO_s_mem());
  QByteArray content;
  // The signature and content digest are checked, but not the signer's certificate chain, since a
  // self-signed certificate has no issuer to look up.
  bool ok = cms && output && CMS_verify(cms, nullptr, nullptr, nullptr, output, CMS_NO_SIGNER_CERT_VERIFY) == 1;
  if (ok) {
    STACK_OF(X509)* signers = CMS_get0_signers(cms);
    // With several signers the content is still returned, but signer stays empty.
    if (signers && sk_X509_num(signers) == 1) {
      unsigned char* out = nullptr;
      const int length = i2d_X509(sk_X509_value(signers, 0), &out);
      if (length > 0) signer = QByteArray(reinterpret_cast<const char*>(out), length);
      OPENSSL_free(out);
    }
    // Frees the list only; the certificates in it belong to cms.
    sk_X509_free(signers);
    char* data = nullptr;
    const long length = BIO_get_mem_data(output, &data);
    // Copied because data points into the memory of output, which is freed below.
    content = QByteArray(data, static_cast<qsizetype>(length));
  }
  BIO_free(output);
  CMS_ContentInfo_free(cms);
  BIO_free(input);
  return ok ? content : QByteArray();
}
