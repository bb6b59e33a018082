#pragma once

// PKCS#12 files made at run time for the certificate tests: a fresh key and
// a self-signed certificate with the subject's serial number, so that no
// key material is kept with the sources.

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
