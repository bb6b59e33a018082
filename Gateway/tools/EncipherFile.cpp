// Enciphers a file with the DES file cipher under the gateway's key, as the
// gateway's shipped configuration is kept.
//   EncipherFile SOURCE TARGET

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: EncipherFile SOURCE TARGET\n");
    return 2;
  }
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString target = QString::fromLocal8Bit(argv[2]);
  const QString copy = target + QStringLiteral(".plain");
  QFile::remove(copy);
  if (!QFile::copy(source, copy) || !EncryptFileEx(copy, target, GatewayCipherKey(), true)) {
    std::fprintf(stderr, "EncipherFile: cannot encipher %s\n", argv[1]);
    return 1;
  }
  return 0;
}
