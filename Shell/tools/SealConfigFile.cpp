// Build tool: writes an XML configuration file in the checked, enciphered
// form the client reads with the configuration key (the setting
// BREVIK_CONFIG_CIPHER_KEY, else its default).
//
//   SealConfigFile <source.xml> <target>

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Platform/Exceptions.h"
#include "Platform/XmlDocument.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source.xml> <target>\n", argv[0]);
    return 2;
  }
  QByteArray data;
  if (!ReadFileToStringEx(QString::fromLocal8Bit(argv[1]), data)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  try {
    TXmlDocument().LoadFromBuffer(data);
  } catch (const Exception& error) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.what());
    return 1;
  }
  if (!WriteStringToFileEx(QString::fromLocal8Bit(argv[2]), EncryptCheckedText(data, ConfigCipherKey()))) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
