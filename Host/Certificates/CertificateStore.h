#pragma once

// The inserted certificate of the regional certificate authority, stood in
// by a PKCS#12 file: the one ".p12" file in certs/inserted/ under the data
// root. Opening it with its password gives the certificate's code (its
// serial number in upper-case hexadecimal) and the subject's serial number,
// or the result code of what went wrong. Wrong passwords in a row are
// counted beside the file (owner-only); the configured number of them locks
// the certificate until the count file is removed.

#include <QString>

#include <cstdint>
#include <functional>

struct evp_pkey_st;
struct x509_st;

// The result codes of opening the certificate.
inline constexpr int32_t kCertOk = 0;
inline constexpr int32_t kCertNone = static_cast<int32_t>(0x82040053u);
inline constexpr int32_t kCertSeveral = static_cast<int32_t>(0x82040000u);
inline constexpr int32_t kCertNoDriver = 9999999;
inline constexpr int32_t kCertEmptyPassword = static_cast<int32_t>(0x82040003u);
inline constexpr int32_t kCertWrongPassword = static_cast<int32_t>(0x82040035u);
inline constexpr int32_t kCertKeyUnreadable = static_cast<int32_t>(0x82040037u);
inline constexpr int32_t kCertOutOfValidity = static_cast<int32_t>(0x82040010u);
inline constexpr int32_t kCertLocked = static_cast<int32_t>(0x82040054u);
// The certificate opened but its key made no signature.
inline constexpr int32_t kCertCannotSign = static_cast<int32_t>(0x82040060u);

struct TOpenedCertificate {
  int32_t Code = kCertNone;
  // The manager's text for the code; empty on success.
  QString Message;
  // Upper-case hexadecimal serial number of the certificate.
  QString CertCode;
  // The subject's serial number (the company's code).
  QString SubjectSerial;
};

class TCertificateStore {
 public:
  // The store under the data root; maxTries wrong passwords in a row lock it.
  explicit TCertificateStore(int32_t maxTries);

  // The folder the user puts the certificate file into (created).
  static QString InsertedFolder();
  // The manager's text of a result code.
  static QString MessageOf(int32_t code);

  TOpenedCertificate Open(const QString& password) const;
  // Opens the certificate and signs the content with its key: signature is a
  // CMS signed-data structure (DER) holding the content and the signer's
  // certificate; empty on failure, which the result's code tells.
  TOpenedCertificate Sign(const QString& password, const QByteArray& content, QByteArray& signature) const;

 private:
  // Opens the certificate; use, when set, gets its key and certificate and
  // answers whether it did what it had to.
  using TKeyUse = std::function<bool(evp_pkey_st*, x509_st*)>;
  TOpenedCertificate OpenAndUse(const QString& password, const TKeyUse& use) const;
  int32_t Tries(const QString& file) const;
  void SetTries(const QString& file, int32_t tries) const;

  int32_t FMaxTries;
};
