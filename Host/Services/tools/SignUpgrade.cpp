// Build tool of the database upgrade file.
//
//   SignUpgrade key <signing-key.pem> <public-key.h> [--generate]
//     writes the header that compiles the public half of the signing key
//     into the upgrade service; with --generate a missing key file is made
//     first (readable by its owner only).
//   SignUpgrade sign <signing-key.pem> <source.xml> <target.dat>
//     signs the steps of the source, adds the signature and writes the file
//     enciphered under the upgrade-file key (BREVIK_UPGRADE_FILE_KEY).
//
// The signing key stays where it is; nothing of it goes into the installation.

#include "Host/Services/UpgradeFile.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Platform/Exceptions.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

using TKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Returns the exit code 1, so that a caller can report and leave in one statement; wrong usage
// ends with 2 instead.
int Fail(const char* what, const QString& detail = {}) {
  std::fprintf(stderr, "SignUpgrade: %s %s\n", what, detail.toLocal8Bit().constData());
  return 1;
}

// Gives a null key when the file cannot be opened, holds no private key or holds one of another
// type; callers test only for null.
TKey ReadKey(const QString& path) {
  TKey key(nullptr, &EVP_PKEY_free);
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!file) return key;
  key.reset(PEM_read_PrivateKey(file, nullptr, nullptr, nullptr));
  std::fclose(file);
  // The callers rely on Ed25519 sizes: 32 bytes for the raw public key and 64 for a signature.
  if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) key.reset();
  return key;
}

bool GenerateKey(const QString& path) {
  EVP_PKEY* made = nullptr;
  const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
      EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
  if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &made) != 1) return false;
  // Takes ownership right after the key is made, so that each return below frees it.
  const TKey key(made, &EVP_PKEY_free);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // The rights are narrowed while the file is still empty, before any key byte is written to it.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // PEM_write_PrivateKey needs a FILE. It gets a duplicate of the descriptor, because fclose
  // closes the one it was given and QFile closes its own; sharing one would close it twice.
  std::FILE* out = fdopen(dup(file.handle()), "wb");
  if (!out) return false;
  // Without a cipher the PEM is written unencrypted, so ReadKey needs no passphrase for it.
  const bool written = PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(out);
  return written;
}

// A file that already has this content is not opened for writing and keeps its time stamp, so a
// build that goes by file times has nothing to redo. A short write counts as a failure.
bool WriteIfChanged(const QString& path, const QByteArray& data) {
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == data) return true;
  existing.close();
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

int WritePublicKeyHeader(const QString& keyPath, const QString& headerPath, bool generate) {
  // An existing key file is never replaced, even with --generate; a new key would no longer match
  // the headers made from the old one.
  if (generate && !QFile::exists(keyPath) && !GenerateKey(keyPath)) return Fail("cannot make the signing key", keyPath);
  const TKey key = ReadKey(keyPath);
  if (!key) return Fail("no Ed25519 private key in", keyPath);
  unsigned char raw[32];
  // Goes in as the size of the buffer and comes back as the number of bytes written, hence the
  // second check.
  size_t length = sizeof(raw);
  if (EVP_PKEY_get_raw_public_key(key.get(), raw, &length) != 1 || length != sizeof(raw))
    return Fail("cannot take the public key of", keyPath);
  QByteArray header =
      "#pragma once\n\n// Made by the build (SignUpgrade): the public key that upgrade files are checked with.\n\n"
      "inline constexpr unsigned char kUpgradePublicKey[32] = {";
  // Writes the bytes as decimal numbers with a comma before each but the first: 7 and 200 become
  // "7, 200".
  for (size_t i = 0; i < sizeof(raw); ++i) header += (i ? ", " : "") + QByteArray::number(raw[i]);
  header += "};\n";
  return WriteIfChanged(headerPath, header) ? 0 : Fail("cannot write", headerPath);
}

int SignFile(const QString& keyPath, const QString& sourcePath, const QString& targetPath) {
  const TKey key = ReadKey(keyPath);
  if (!key) return Fail("no Ed25519 private key in", keyPath);
  QFile source(sourcePath);
  if (!source.open(QIODevice::ReadOnly)) return Fail("cannot read", sourcePath);
  QByteArray data = source.readAll();
  // The signature covers exactly these bytes, not the whole source. They are taken before the
  // signature is inserted.
  const QByteArray steps = SignedUpgradeSteps(data);
  if (steps.isEmpty()) return Fail("no single Steps element in", sourcePath);
  try {
    // The result is dropped; the call is there for its exception, so that steps the reader rejects
    // are never signed.
    ReadUpgradeSteps(steps);
  } catch (const Exception& error) {
    return Fail(error.what(), sourcePath);
  }
  unsigned char signature[64];
  size_t length = sizeof(signature);
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // No digest is named because Ed25519 does its own hashing. It also takes the message in one
  // piece, so there is no separate update call.
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(steps.constData()),
                     static_cast<size_t>(steps.size())) != 1)
    return Fail("cannot sign", sourcePath);
  // The signature goes in just before the last closing tag, as 88 base64 characters for its 64
  // bytes; the other bytes of the source are not changed.
  const qsizetype close = data.lastIndexOf("</DBUpgrade>");
  if (close < 0) return Fail("no closing DBUpgrade tag in", sourcePath);
  data.insert(close,
              "<Signature>" +
                  QByteArray(reinterpret_cast<const char*>(signature), static_cast<qsizetype>(length)).toBase64() +
                  "</Signature>");
  // Enciphers in place and comes last, so the signature is made over the plain steps and is itself
  // enciphered with the rest.
  TDes(UpgradeFileCipherKey()).CryptBytes(data, false);
  return WriteIfChanged(targetPath, data) ? 0 : Fail("cannot write", targetPath);
}

}  // namespace

int main(int argc, char** argv) {
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  // The fifth argument is optional, and only the exact word --generate allows a key to be made.
  if (mode == QLatin1String("key") && (argc == 4 || argc == 5))
    return WritePublicKeyHeader(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                argc == 5 && QByteArray(argv[4]) == "--generate");
  if (mode == QLatin1String("sign") && argc == 5)
    return SignFile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
  std::fprintf(stderr, "usage: %s key <key.pem> <header.h> [--generate] | sign <key.pem> <source.xml> <target.dat>\n",
               argv[0]);
  return 2;
}
