/*
 * Keeps one-time codes, filing passwords and access tokens in a SQLite file, over the one
 * connection FDb that the object holds from construction to destruction. Issue closes a company's
 * earlier codes before it stores the new one as a salted digest and its text in the outbox.
 * CheckCode recomputes that digest and charges a wrong guess to the row, but a match changes
 * nothing, so the code stays open for CountWrongPassword until SpendCodes closes it. Codes,
 * passwords and tokens are keyed by djxh, the outbox by nsrsbh.
 */
#include "DynamicPasswordStore.h"

#include "CompanyRegistry.h"
#include "OfficeStatement.h"

#include "Platform/Exceptions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

// Runs at each opening, so every statement must leave an existing table alone. AUTOINCREMENT never
// reuses a seq, which lets the queries below take the highest seq as the newest row.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS dynamic_codes(seq INTEGER PRIMARY KEY AUTOINCREMENT, djxh TEXT NOT NULL,
  salt BLOB NOT NULL, digest BLOB NOT NULL, issued INTEGER NOT NULL, tries INTEGER NOT NULL DEFAULT 0,
  spent INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS dynamic_outbox(seq INTEGER PRIMARY KEY AUTOINCREMENT, nsrsbh TEXT NOT NULL,
  code TEXT NOT NULL, sent TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS filing_passwords(djxh TEXT PRIMARY KEY, salt BLOB NOT NULL, iterations INTEGER NOT NULL,
  hash BLOB NOT NULL, initial INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS access_tokens(djxh TEXT PRIMARY KEY, digest BLOB NOT NULL, issued INTEGER NOT NULL);
)";

constexpr int kPbkdf2Iterations = 100000;

// Fills whole 32-bit words, so count must be a multiple of 4: 16 bytes are 4 words. A remainder
// would stay zero.
QByteArray RandomBytes(int count) {
  QByteArray data(count, '\0');
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(data.data()), count / 4);
  return data;
}

QByteArray CodeDigest(const QString& code, const QByteArray& salt) {
  return QMessageAuthenticationCode::hash(code.toUtf8(), salt, QCryptographicHash::Sha256);
}

// The filing password is kept as PBKDF2 of its MD5 digest, as the login keeps it.
QByteArray PasswordHash(const QString& password, const QByteArray& salt, int iterations) {
  const QByteArray digest = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex();
  // The 32 bytes match the output size of SHA-256, and hash.size() is passed on as the length to
  // derive. Another size would no longer equal the hashes already stored.
  QByteArray hash(32, '\0');
  if (PKCS5_PBKDF2_HMAC(digest.constData(), static_cast<int>(digest.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(hash.size()),
                        reinterpret_cast<unsigned char*>(hash.data())) != 1)
    throw Exception(QStringLiteral("无法计算口令摘要。"));
  return hash;
}

// The sizes are compared first because CRYPTO_memcmp reads the same length from both sides. Its
// running time does not depend on where the bytes differ.
bool SameDigest(const QByteArray& given, const QByteArray& expected) {
  return given.size() == expected.size() &&
         CRYPTO_memcmp(given.constData(), expected.constData(), static_cast<size_t>(given.size())) == 0;
}

}  // namespace

TDynamicPasswordStore::TDynamicPasswordStore(const QString& path) : FDb(OpenOfficeDatabase(path, kSchema)) {}

// sqlite3_close refuses while statements are open. The methods keep theirs as locals or
// temporaries, so they are finalised by then.
TDynamicPasswordStore::~TDynamicPasswordStore() { sqlite3_close(FDb); }

// Spent codes count too. MAX gives a row even when nothing matches, holding NULL, which SQLite
// reads as the integer 0.
qint64 TDynamicPasswordStore::LastIssued(const QString& djxh) {
  TOfficeStatement select(FDb, "SELECT MAX(issued) FROM dynamic_codes WHERE djxh = ?");
  select.Bind(1, djxh);
  return select.Step() ? select.Int(0) : 0;
}

void TDynamicPasswordStore::Issue(const QString& djxh, const QString& nsrsbh, const QString& code, qint64 now) {
  // Must come before the insert: afterwards it would spend the new code as well. This leaves the
  // company one open code at most.
  SpendCodes(djxh);
  const QByteArray salt = RandomBytes(16);
  TOfficeStatement(FDb, "INSERT INTO dynamic_codes(djxh, salt, digest, issued) VALUES(?, ?, ?, ?)")
      .Bind(1, djxh)
      .BindBlob(2, salt)
      .BindBlob(3, CodeDigest(code, salt))
      .Bind(4, now)
      .Run();
  TOfficeStatement(FDb, "INSERT INTO dynamic_outbox(nsrsbh, code, sent) VALUES(?, ?, ?)")
      .Bind(1, nsrsbh)
      .Bind(2, code)
      .Bind(3, QDateTime::fromMSecsSinceEpoch(now).toString(Qt::ISODate))
      .Run();
}

TDynamicPasswordStore::TCodeCheck TDynamicPasswordStore::CheckCode(const QString& djxh, const QString& code,
                                                                   qint64 notBefore, int maxTries) {
  // The time limit is inclusive: a code issued exactly at notBefore still counts. A code that is
  // too old gives None, as does a spent one, and no try is charged.
  TOfficeStatement select(FDb,
                          "SELECT seq, salt, digest, tries FROM dynamic_codes WHERE djxh = ? AND spent = 0 AND "
                          "issued >= ? ORDER BY seq DESC LIMIT 1");
  select.Bind(1, djxh).Bind(2, notBefore);
  if (!select.Step()) return TCodeCheck::None;
  if (SameDigest(CodeDigest(code, select.Blob(1)), select.Blob(2))) return TCodeCheck::Matches;
  CountTry(select.Int(0), select.Int(3), maxTries);
  return TCodeCheck::Wrong;
}

// Takes the count as read from the row and stores it raised by one, spending the code once the
// limit is reached. With maxTries 5, a stored 4 becomes 5 and sets spent to 1; a stored 3 becomes
// 4 and leaves it open.
void TDynamicPasswordStore::CountTry(qint64 seq, qint64 tries, int maxTries) {
  ++tries;
  TOfficeStatement(FDb, "UPDATE dynamic_codes SET tries = ?, spent = ? WHERE seq = ?")
      .Bind(1, tries)
      .Bind(2, qint64(tries >= maxTries ? 1 : 0))
      .Bind(3, seq)
      .Run();
}

// Charges the newest open code whatever its age, as there is no time limit here. Without an open
// code nothing happens.
void TDynamicPasswordStore::CountWrongPassword(const QString& djxh, int maxTries) {
  TOfficeStatement select(
      FDb, "SELECT seq, tries FROM dynamic_codes WHERE djxh = ? AND spent = 0 ORDER BY seq DESC LIMIT 1");
  select.Bind(1, djxh);
  if (select.Step()) CountTry(select.Int(0), select.Int(1), maxTries);
}

void TDynamicPasswordStore::SpendCodes(const QString& djxh) {
  TOfficeStatement(FDb, "UPDATE dynamic_codes SET spent = 1 WHERE djxh = ? AND spent = 0").Bind(1, djxh).Run();
}

QStringList TDynamicPasswordStore::Outbox(const QString& nsrsbh) {
  TOfficeStatement select(FDb, "SELECT code FROM dynamic_outbox WHERE nsrsbh = ? ORDER BY seq");
  select.Bind(1, nsrsbh);
  QStringList codes;
  while (select.Step()) codes << select.Text(0);
  return codes;
}

// Replaces the company's whole row, so salt, hash and the initial flag change together. The
// iteration count is stored with them, which keeps old rows verifiable if the constant is changed.
void TDynamicPasswordStore::SetFilingPassword(const QString& djxh, const QString& password, bool initial) {
  const QByteArray salt = RandomBytes(16);
  TOfficeStatement(FDb,
                   "INSERT OR REPLACE INTO filing_passwords(djxh, salt, iterations, hash, initial) "
                   "VALUES(?, ?, ?, ?, ?)")
      .Bind(1, djxh)
      .BindBlob(2, salt)
      .Bind(3, qint64(kPbkdf2Iterations))
      .BindBlob(4, PasswordHash(password, salt, kPbkdf2Iterations))
      .Bind(5, qint64(initial ? 1 : 0))
      .Run();
}

bool TDynamicPasswordStore::FilingPasswordMatches(const QString& djxh, const QString& password) {
  TOfficeStatement select(FDb, "SELECT salt, iterations, hash FROM filing_passwords WHERE djxh = ?");
  select.Bind(1, djxh);
  if (!select.Step()) return false;
  // Uses the row's own iteration count, not kPbkdf2Iterations, since the hash was derived with
  // that count.
  return SameDigest(PasswordHash(password, select.Blob(0), static_cast<int>(select.Int(1))), select.Blob(2));
}

bool TDynamicPasswordStore::FilingPasswordIsInitial(const QString& djxh) {
  TOfficeStatement select(FDb, "SELECT initial FROM filing_passwords WHERE djxh = ?");
  select.Bind(1, djxh);
  return select.Step() && select.Int(0) == 1;
}

// A company has one row, so a new token displaces the digest of the one before. The plain token
// exists only in the return value and cannot be read back later.
QString TDynamicPasswordStore::NewToken(const QString& djxh) {
  const QString token = RandomHex(16);
  TOfficeStatement(FDb, "INSERT OR REPLACE INTO access_tokens(djxh, digest, issued) VALUES(?, ?, ?)")
      .Bind(1, djxh)
      .BindBlob(2, QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256))
      .Bind(3, QDateTime::currentMSecsSinceEpoch())
      .Run();
  return token;
}
