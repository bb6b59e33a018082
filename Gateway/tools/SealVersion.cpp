// Build tool of the sub-application version file.
//
//   SealVersion <version> <target.app>
//     writes the version as the file's XML, enciphered under the
//     configuration key (BREVIK_CONFIG_CIPHER_KEY) and preceded by the MD5
//     digest of the enciphered text, as the platform service reads it.

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: SealVersion <version> <target.app>\n");
    return 2;
  }
  const QString target = QString::fromLocal8Bit(argv[2]);
  const QString plain = target + QStringLiteral(".plain");
  const QString cipher = target + QStringLiteral(".cipher");
  {
    QFile out(plain);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    out.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><APP><SUBAPP><CODE>KelKHD</CODE><VERSION>") +
              argv[1] + "</VERSION></SUBAPP></APP>");
  }
  const bool enciphered = EncryptFileDES(plain, cipher, ConfigCipherKey());
  QFile::remove(plain);
  QByteArray bytes;
  if (!enciphered || !ReadFileToStringEx(cipher, bytes)) {
    QFile::remove(cipher);
    std::fprintf(stderr, "SealVersion: the version could not be enciphered\n");
    return 1;
  }
  QFile::remove(cipher);
  const QByteArray sealed = DigestToHex(QCryptographicHash::hash(bytes, QCryptographicHash::Md5)).toLatin1() + bytes;
  return WriteStringToFileEx(target, sealed) ? 0 : 1;
}
