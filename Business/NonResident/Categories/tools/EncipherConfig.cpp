// Build tool: checks that a configuration file is a well-formed XML document
// and writes it enciphered, as the client reads it.
//
//   EncipherConfig <source.xml> <target.dat>
//
// The key is the one the client deciphers the report-category configuration
// with (the setting BREVIK_CATEGORY_CONFIG_KEY, else its default).

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Platform/XmlDocument.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source.xml> <target.dat>\n", argv[0]);
    return 2;
  }
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString target = QString::fromLocal8Bit(argv[2]);
  QByteArray data;
  if (!ReadFileToStringEx(source, data)) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  try {
    TXmlDocument().LoadFromBuffer(data);
  } catch (const Exception& error) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.what());
    return 1;
  }
  TDes(CategoryConfigCipherKey()).CryptBytes(data, false);
  if (!WriteStringToFileEx(target, data)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
