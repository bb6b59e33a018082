#pragma once

// Texts enciphered with the tax authority's RSA public key, which the client
// keeps DES-enciphered as "kelm9.pm" in its module folder: PKCS #1 v1.5
// type-2 padding whose last eight padding bytes are 3 (the peer's rollback
// marker), the result in base64 with a line feed after every 64 characters
// and at the end. The deciphered key is read from memory only.

#include <QByteArray>
#include <QString>

class TRSAOpenSSL {
 public:
  // The key file: a PEM public key (subject public key info), DES-enciphered
  // under the gateway's key.
  explicit TRSAOpenSSL(const QString& keyFile) : FKeyFile(keyFile) {}

  const QString& KeyFile() const { return FKeyFile; }

  // True with the base64 text of the enciphered UTF-8 of the text; false,
  // with the reason logged and the output untouched, when the key file is
  // missing or unreadable or the text is longer than the key's size less 11
  // bytes.
  bool Encrypt(const QString& text, QString& output) const;

 private:
  QString FKeyFile;
};

// The type-2 block of a message for a key of keyBytes bytes: 00 02, nonzero
// random padding whose last eight bytes are 03, 00, the message. Empty when
// the message is longer than keyBytes - 11.
QByteArray RSASslv23Block(const QByteArray& message, int keyBytes);
// Base64 with a line feed after every 64 characters and at the end.
QString RSABase64Lines(const QByteArray& bytes);

// RSAStringEncrypt of the gateway's platform service: the key file is
// "kelm9.pm" in the folder the platform service gives for the module "M9".
bool RSAStringEncrypt(const QString& moduleFolder, const QString& text, QString& output);
