#pragma once

// PKCS#12 files made at run time for the certificate tests: a fresh key and
// a self-signed certificate with the subject's serial number, so that no
// key material is kept with the sources.

#include "Common/Framework/HostServiceIntfs.h"
#include "Platform/InterfacedObject.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct TPkcs12Spec {
  QString Password = QStringLiteral("Ca#2024pass");
  // The subject's serial number: the company code the certificate is for.
  QString SubjectSerial = QStringLiteral("91310000MA1FL00001");
  int64_t Serial = 0x1A2B3C4D;
  // Validity in days from now.
  int NotBeforeDays = -1;
  int NotAfterDays = 365;
  // When set, the integrity check uses this password instead, so the
  // password passes the check but does not decrypt the key.
  QString MacPassword;
};

// Writes the file (and its folder); false when OpenSSL failed.
bool WritePkcs12(const QString& path, const TPkcs12Spec& spec = {});
// The upper-case hexadecimal code of a serial number.
QString SerialCode(int64_t serial);
// The certificate (DER) of a PKCS#12 file; empty when it does not open.
QByteArray Pkcs12Certificate(const QString& path, const QString& password);
// The content of a CMS signed-data structure whose signature verifies, with
// its signer's certificate (DER); empty when it does not verify.
QByteArray VerifiedSignedContent(const QByteArray& signature, QByteArray& signer);

// The key input view of a user who always gives the password, or cancels
// when it is empty.
class TFixedKeyInput final : public TInterfaced<TInterfacedObject, ISHCAKeyInputView> {
 public:
  explicit TFixedKeyInput(QString password) : FPassword(std::move(password)) {}
  int32_t ShowViewer(IKjywrInfo*, QString& password) override {
    ++Shown;
    password = FPassword;
    return FPassword.isEmpty() ? -1 : 0;
  }
  int Shown = 0;

 private:
  QString FPassword;
};
