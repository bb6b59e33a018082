// The salted form of the operator's password, made and checked with
// PBKDF2-HMAC-SHA256, and the check of the forms earlier versions stored.

#include "OperatorPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QCryptographicHash>
#include <QStringList>

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/f_Base64.h"
#include "GbkText.h"
#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

namespace {

// The trailing "$" belongs to the prefix, so cutting the prefix off leaves exactly the count, the
// salt and the hash.
const QString kFormPrefix = QStringLiteral("pbkdf2-sha256$");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int32_t kDefaultIterations = 200000;
// A stored count beyond this is not ours: checking it would only stall the login.
constexpr int32_t kMaxIterations = 10000000;

QString NoEncoding(const QString&) { return {}; }

TPlatformPasswordEncoding gEncoding = &NoEncoding;

// A setting outside 1 to kMaxIterations is replaced by the default rather than clamped: 0 and
// 20000000 both give 200000. Forms written with this count therefore pass the range check in
// MatchesPasswordForm.
int32_t ConfiguredIterations() {
  const int32_t iterations =
      GetSysConfig()->ReadInteger(QStringLiteral("Security"), QStringLiteral("PasswordIterations"), kDefaultIterations);
  return iterations >= 1 && iterations <= kMaxIterations ? iterations : kDefaultIterations;
}

QByteArray Pbkdf2(const QString& password, const QByteArray& salt, int32_t iterations) {
  // The salted form digests UTF-8 bytes, while MatchesEarlierForm digests GBK bytes. Another
  // encoding here would make stored forms of non-ASCII passwords fail.
  const QByteArray secret = password.toUtf8();
  QByteArray hash(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(hash.data())) != 1)
    throw Exception(QStringLiteral("无法计算密码摘要。"));
  return hash;
}

}  // namespace

QString MakePasswordForm(const QString& password) {
  QByteArray salt(kSaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
    throw Exception(QStringLiteral("无法生成密码的随机盐。"));
  const int32_t iterations = ConfiguredIterations();
  return kFormPrefix + QString::number(iterations) + QLatin1Char('$') + Base64EncodeStr(salt) + QLatin1Char('$') +
         Base64EncodeStr(Pbkdf2(password, salt, iterations));
}

bool IsPasswordForm(const QString& stored) { return stored.startsWith(kFormPrefix); }

bool MatchesPasswordForm(const QString& password, const QString& stored) {
  if (!IsPasswordForm(stored)) return false;
  // Base64 contains no "$", so a well-formed text splits into three parts. The count comes from
  // the stored form and not from the settings, so changing PasswordIterations leaves existing
  // passwords valid.
  const QStringList parts = stored.mid(kFormPrefix.size()).split(QLatin1Char('$'));
  if (parts.size() != 3) return false;
  int32_t iterations = 0;
  if (!TryStrToInt(parts[0], iterations) || iterations < 1 || iterations > kMaxIterations) return false;
  const QByteArray salt = Base64DecodeStr(parts[1]);
  const QByteArray expected = Base64DecodeStr(parts[2]);
  // The comparison below reads kHashBytes bytes from both arrays, so a hash of another length has
  // to be turned away first.
  if (salt.isEmpty() || expected.size() != kHashBytes) return false;
  const QByteArray given = Pbkdf2(password, salt, iterations);
  return CRYPTO_memcmp(given.constData(), expected.constData(), kHashBytes) == 0;
}

bool MatchesEarlierForm(const QString& password, const QString& stored) {
  if (stored.isEmpty()) return false;
  // Earlier versions digested the password's code-page (GBK) bytes.
  const QString digest =
      QString::fromLatin1(QCryptographicHash::hash(GbkBytes(password), QCryptographicHash::Md5).toHex());
  // The stored text may encode the password itself or its digest, so both are tried. With
  // NoEncoding in place both encodings are empty and nothing matches.
  for (const QString& text : {password, digest}) {
    const QString encoded = gEncoding(text);
    if (!encoded.isEmpty() && encoded == stored) return true;
  }
  return false;
}

// A null pointer puts NoEncoding back, so gEncoding can be called without a check.
void SetPlatformPasswordEncoding(TPlatformPasswordEncoding encoding) { gEncoding = encoding ? encoding : &NoEncoding; }
