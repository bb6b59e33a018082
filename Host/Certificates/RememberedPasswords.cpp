/*
 * Seals a password into a small file per agent id and opens it again, both through OpenSSL's
 * AES-256-GCM. Saving takes the shared key, making it if needed, seals the password and replaces
 * the agent's file; reading takes the same key but never makes one. A file is laid out as IV, tag
 * and sealed bytes, and both directions must keep to that order. Whatever goes wrong in reading
 * gives an empty text, so a caller cannot tell a missing file from one that fails its tag.
 */
#include "RememberedPasswords.h"

#include "Host/Services/HostPaths.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QDir>
#include <QFile>

#include <memory>

namespace {

constexpr int kKeyLength = 32;
// The IV length OpenSSL takes for GCM by default; another value would have to be set on the
// context in both directions.
constexpr int kIvLength = 12;
constexpr int kTagLength = 16;

using TCipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Bytes wiped when they go.
struct TSecret {
  QByteArray Bytes;
  TSecret() = default;
  explicit TSecret(QByteArray bytes) : Bytes(std::move(bytes)) {}
  // QByteArray shares its buffer between copies, and data() on a shared one detaches first, so a
  // copied secret would wipe only its own duplicate.
  TSecret(const TSecret&) = delete;
  TSecret& operator=(const TSecret&) = delete;
  ~TSecret() {
    if (!Bytes.isEmpty()) OPENSSL_cleanse(Bytes.data(), static_cast<size_t>(Bytes.size()));
  }
};

// Writes a new owner-only file; false when it exists or cannot be made.
bool WriteOwnerOnly(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // NewOnly refuses an existing file, so callers that replace one remove it first. The permissions
  // are set while the file is still empty.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return file.write(bytes) == bytes.size();
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString KeyFile() { return HostDataFolder(QStringLiteral("config")) + QStringLiteral("SHCA.key"); }

// Agent 7 has the file "7". The folder is made on every call, also when only reading or
// forgetting.
QString PasswordFile(int32_t kjywrId) {
  const QString folder = HostDataFolder(QStringLiteral("certs")) + QStringLiteral("remembered/");
  QDir().mkpath(folder);
  return folder + QString::number(kjywrId);
}

// The key, made when there is none (or the one there is not whole).
bool Key(TSecret& key) {
  key.Bytes = ReadAll(KeyFile());
  if (key.Bytes.size() == kKeyLength) return true;
  // Removed because WriteOwnerOnly does not overwrite. With a new key, passwords sealed under an
  // earlier one no longer open and read as empty.
  QFile::remove(KeyFile());
  key.Bytes = QByteArray(kKeyLength, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.Bytes.data()), kKeyLength) != 1) return false;
  return WriteOwnerOnly(KeyFile(), key.Bytes);
}

// For agent 7 this is "SHCA:7". It enters the tag, so changing the text would make the files
// already written unreadable.
QByteArray BoundId(int32_t kjywrId) { return QByteArray("SHCA:") + QByteArray::number(kjywrId); }

}  // namespace

bool RememberPassword(int32_t kjywrId, const QString& password) {
  TSecret key;
  if (!Key(key)) return false;
  const TSecret plain(password.toUtf8());
  // A fresh IV for each save: GCM must not use the same one twice under one key.
  QByteArray iv(kIvLength, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvLength) != 1) return false;
  const QByteArray aad = BoundId(kjywrId);

  TCipher ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  QByteArray sealed(plain.Bytes.size() + 16, '\0');
  int length = 0;
  int total = 0;
  const auto* k = reinterpret_cast<const unsigned char*>(key.Bytes.constData());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  // The update with a null output feeds the bound id, which is authenticated but not enciphered;
  // it has to come before the password's bytes.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, v) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(aad.constData()),
                        static_cast<int>(aad.size())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out, &length, reinterpret_cast<const unsigned char*>(plain.Bytes.constData()),
                        static_cast<int>(plain.Bytes.size())) != 1)
    return false;
  total = length;
  if (EVP_EncryptFinal_ex(ctx.get(), out + total, &length) != 1) return false;
  total += length;
  sealed.truncate(total);
  QByteArray tag(kTagLength, '\0');
  // The tag exists only once the final call has run.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLength, tag.data()) != 1) return false;

  // Only now, with the new password sealed, does the old file go; a failure further up leaves it
  // in place.
  ForgetPassword(kjywrId);
  return WriteOwnerOnly(PasswordFile(kjywrId), iv + tag + sealed);
}

QString RememberedPassword(int32_t kjywrId) {
  const QByteArray file = ReadAll(PasswordFile(kjywrId));
  // IV and tag take 12 + 16 = 28 bytes. A password of 8 bytes gives a file of 36; one of exactly
  // 28 holds an empty password.
  if (file.size() < kIvLength + kTagLength) return {};
  TSecret key(ReadAll(KeyFile()));
  if (key.Bytes.size() != kKeyLength) return {};
  const QByteArray iv = file.left(kIvLength);
  QByteArray tag = file.mid(kIvLength, kTagLength);
  const QByteArray sealed = file.mid(kIvLength + kTagLength);
  const QByteArray aad = BoundId(kjywrId);

  TCipher ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  TSecret plain(QByteArray(sealed.size() + 16, '\0'));
  int length = 0;
  const auto* k = reinterpret_cast<const unsigned char*>(key.Bytes.constData());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
  auto* out = reinterpret_cast<unsigned char*>(plain.Bytes.data());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, v) != 1 ||
      EVP_DecryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(aad.constData()),
                        static_cast<int>(aad.size())) != 1 ||
      EVP_DecryptUpdate(ctx.get(), out, &length, reinterpret_cast<const unsigned char*>(sealed.constData()),
                        static_cast<int>(sealed.size())) != 1)
    return {};
  int total = length;
  // The tag must be set before the final call, which compares it. Until that succeeds the bytes in
  // plain are unproven and are not handed out.
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), out + total, &length) != 1)
    return {};
  total += length;
  // The length is passed because the buffer has 16 spare bytes after the text.
  return QString::fromUtf8(plain.Bytes.constData(), total);
}

void ForgetPassword(int32_t kjywrId) { QFile::remove(PasswordFile(kjywrId)); }
