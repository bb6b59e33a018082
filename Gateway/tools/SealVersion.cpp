// Build tool of the sub-application version file.
//
//   SealVersion <version> <target.app>
//     writes the version as the file's XML, enciphered under the
//     configuration key (BREVIK_CONFIG_CIPHER_KEY) and preceded by the MD5
//     digest of the enciphered text, as the platform service reads it.

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: SealVersion <version> <target.app>\n");
    return 2;
  }
  const QByteArray xml =
      QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><APP><SUBAPP><CODE>KelKHD</CODE><VERSION>") + argv[1] +
      "</VERSION></SUBAPP></APP>";
  return WriteStringToFileEx(QString::fromLocal8Bit(argv[2]), EncryptCheckedText(xml, ConfigCipherKey())) ? 0 : 1;
}
