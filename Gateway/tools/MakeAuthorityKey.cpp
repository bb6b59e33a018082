// Makes the tax authority stand-in's RSA pair for a build: the private key
// as PEM in the build tree, the public key as "kelm9.pm" for the
// installation, DES-enciphered under the gateway's key.
//   MakeAuthorityKey PRIVATE.pem KELM9.pm [BITS]

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"

#include <QFile>
#include <QString>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Serialises through a memory BIO. The private key is written with no cipher and no passphrase, so
// its PEM is clear text; a failed write gives an empty array.
QByteArray Pem(EVP_PKEY* key, bool privateKey) {
  const std::unique_ptr<BIO, decltype(&BIO_free)> sink(BIO_new(BIO_s_mem()), &BIO_free);
  const int ok = privateKey ? PEM_write_bio_PrivateKey(sink.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                            : PEM_write_bio_PUBKEY(sink.get(), key);
  if (ok != 1) return {};
  char* data = nullptr;
  // The pointer leads into the BIO's own buffer, so the bytes are copied out before sink frees it
  // on return.
  const long size = BIO_get_mem_data(sink.get(), &data);
  return QByteArray(data, static_cast<qsizetype>(size));
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: MakeAuthorityKey PRIVATE.pem KELM9.pm [BITS]\n");
    return 2;
  }
  const QString privatePath = QString::fromLocal8Bit(argv[1]);
  const QString publicPath = QString::fromLocal8Bit(argv[2]);
  // Without the third argument the key gets 2048 bits.
  const unsigned bits = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 2048u;
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(bits), &EVP_PKEY_free);
  if (!key) return 1;
  const QString plain = publicPath + QStringLiteral(".plain");
  // The chain stops at the first step that fails. The private key comes first and is then limited
  // to its owner; the public key is written in clear beside its target, because EncryptFileEx
  // works from a file.
  if (!Write(privatePath, Pem(key.get(), true)) ||
      !QFile(privatePath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      !Write(plain, Pem(key.get(), false)) || !EncryptFileEx(plain, publicPath, GatewayCipherKey(), true)) {
    std::fprintf(stderr, "MakeAuthorityKey: cannot write the keys\n");
    return 1;
  }
  return 0;
}
