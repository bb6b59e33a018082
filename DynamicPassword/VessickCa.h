#pragma once

// The dynamic-password kind of CA object: no certificates; the file is
// enciphered with the file key of the current login and "packed" by copying.

#include "BaseCa.h"

class TVessick final : public TBaseCa {
 public:
  TVessick(uint8_t caMode, uint8_t isMulti) : TBaseCa(caMode, isMulti) {}

  int32_t Pack(const QString& encryptedFile, const QByteArray& userCert, const QString& target,
               const QByteArray& serverCert) override;
  int32_t Unpack(const QString&, QString&, QByteArray&, QByteArray&) override { return 0; }
  int32_t GetUserCert(QByteArray&) override { return 0; }
  int32_t GetServerCert(QByteArray&) override { return 0; }
  // False (-1) when the host's cipher fails; an error is logged, not raised.
  int32_t DoCaEncrypt(const QString& source, const QByteArray& cert, const QString& target) override;
  int32_t DoCaDecrypt(const QString& source, const QByteArray& cert, const QString& target) override;
};
