/*
 * Converts the declaration password between plain text, its MD5 text and the enciphered base64
 * form. EncodeDeclarePassword chains the first two functions, and DecodeDeclarePasswordDigest
 * reverses only the enciphering, as the digest can't be turned back into the password.
 */
#include "DeclarePasswordForm.h"

#include "FileCryptKey.h"
#include "PlatformManager.h"

#include "Common/Framework/f_VandleDESCryptFile.h"

#include <QCryptographicHash>

namespace {

constexpr int kDigestLength = 32;

bool IsDigest(const QString& text) {
  if (text.size() != kDigestLength) return false;
  // Upper-case digits are refused; the encoder lowers its input so that its output passes this
  // check after decoding.
  for (const QChar c : text)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
      return false;
  return true;
}

}  // namespace

QString DeclarePasswordDigest(const QString& password) {
  return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString EncodeDeclarePasswordDigest(const QString& digest) {
  // The 32 characters are four whole blocks: nothing stays in the clear.
  QByteArray bytes = digest.toLower().toLatin1();
  TDes(HostFileCryptKey()).CryptBytes(bytes, false);
  return QString::fromLatin1(bytes.toBase64());
}

QString DecodeDeclarePasswordDigest(const QString& kept) {
  // The two forms can't be confused: 32 enciphered bytes make 44 base64 characters, never 32.
  if (IsDigest(kept)) return kept;
  const auto decoded = QByteArray::fromBase64Encoding(kept.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.size() != kDigestLength) return QString();
  QByteArray bytes = decoded.decoded;
  TDes(HostFileCryptKey()).CryptBytes(bytes, true);
  const QString digest = QString::fromLatin1(bytes);
  // Deciphering with another key yields bytes that are very unlikely to be hexadecimal, so the
  // result is empty.
  return IsDigest(digest) ? digest : QString();
}

void TPlatformManager::EncodeDeclarePassword(const QString& password, QString& encoded) {
  encoded = EncodeDeclarePasswordDigest(DeclarePasswordDigest(password));
}
