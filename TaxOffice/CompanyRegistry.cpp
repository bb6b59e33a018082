/*
 * Keeps the tax office's companies, users, persons, passwords and tickets in one SQLite file and
 * answers lookups on them. Opening the file creates missing tables and, while no company is
 * stored, loads the built-in fixture through the same add methods that callers use. A company is
 * found by any code or by its registration number, and the user and ticket lookups join or chain
 * into those same company rows. Passwords are stored as a salt, an iteration count and a hash, and
 * a check repeats the derivation with the stored values. Methods share the single connection FDb,
 * open from constructor to destructor.
 */
#include "CompanyRegistry.h"

#include "OfficeStatement.h"
#include "RegistryFixture.h"

#include "Platform/Exceptions.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

// Runs at each opening, so every statement must tolerate tables that already exist. The primary
// keys matter to the inserts below: OR REPLACE, OR IGNORE and ON CONFLICT all act on them.
// company_codes is keyed by the pair, so one code may belong to several companies and one company
// may have several codes.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS companies(djxh TEXT PRIMARY KEY, jcxx TEXT NOT NULL, kzxx TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS company_codes(code TEXT NOT NULL, djxh TEXT NOT NULL, PRIMARY KEY(code, djxh));
CREATE TABLE IF NOT EXISTS earlier_numbers(earlier TEXT PRIMARY KEY, djxh TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS rule_sets(djxh TEXT NOT NULL, seq INTEGER NOT NULL, name TEXT NOT NULL, gzxx TEXT NOT NULL,
  PRIMARY KEY(djxh, name));
CREATE TABLE IF NOT EXISTS online_users(name TEXT PRIMARY KEY, salt BLOB NOT NULL, iterations INTEGER NOT NULL,
  hash BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS online_user_companies(name TEXT NOT NULL, code TEXT NOT NULL, PRIMARY KEY(name, code));
CREATE TABLE IF NOT EXISTS tickets(ticket TEXT PRIMARY KEY, djxh TEXT NOT NULL, expires TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS persons(zrrdah TEXT PRIMARY KEY, xm TEXT NOT NULL, salt BLOB NOT NULL,
  iterations INTEGER NOT NULL, hash BLOB NOT NULL, qylb TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS person_accounts(account TEXT PRIMARY KEY, zrrdah TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS declare_passwords(djxh TEXT PRIMARY KEY, salt BLOB NOT NULL, iterations INTEGER NOT NULL,
  hash BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS json_requests(seq INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL, head TEXT,
  request TEXT, received TEXT NOT NULL);
)";

// Applies to newly written hashes only. Each row stores the count it was made with, so changing
// this value leaves existing passwords checkable.
constexpr int kPbkdf2Iterations = 100000;

// Derives 32 bytes, the output size of SHA-256, from the UTF-8 form of the password. The same
// password, salt and count give the same bytes, which is what lets a check recompute the stored
// hash.
QByteArray Pbkdf2(const QString& password, const QByteArray& salt, int iterations) {
  const QByteArray secret = password.toUtf8();
  QByteArray hash(32, '\0');
  if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(hash.size()),
                        reinterpret_cast<unsigned char*>(hash.data())) != 1)
    throw Exception(QStringLiteral("无法计算口令摘要。"));
  return hash;
}

QString Now() { return QDateTime::currentDateTime().toString(Qt::ISODate); }

// Four 32-bit words fill the 16 bytes exactly; the two numbers must change together. A fresh salt
// per row gives equal passwords different hashes.
QByteArray RandomSalt() {
  QByteArray salt(16, '\0');
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), 4);
  return salt;
}

// The sizes are compared first because CRYPTO_memcmp takes one length for both buffers. Its
// running time does not depend on where the bytes differ.
bool SameHash(const QByteArray& given, const QByteArray& expected) {
  return given.size() == expected.size() &&
         CRYPTO_memcmp(given.constData(), expected.constData(), static_cast<size_t>(given.size())) == 0;
}

using TStatement = TOfficeStatement;

}  // namespace

// The length must be a multiple of four, since whole 32-bit words are filled. The text is twice as
// long as the byte count: 16 bytes give 32 upper-case digits.
QString RandomHex(int bytes) {
  QByteArray data(bytes, '\0');
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(data.data()), bytes / 4);
  return QString::fromLatin1(data.toHex()).toUpper();
}

// A constructor that throws never reaches the destructor, so both failure paths close the handle
// themselves, and only after the error text has been copied out of it.
TCompanyRegistry::TCompanyRegistry(const QString& path) {
  if (sqlite3_open_v2(path.toUtf8().constData(), &FDb,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    // SQLite normally hands back a handle even when opening fails, and the reason is read from it.
    // The handle is null only when it could not be allocated, and closing null does nothing.
    const QString reason = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString();
    sqlite3_close(FDb);
    throw Exception(QStringLiteral("无法打开税务机关登记库%1：%2").arg(path, reason));
  }
  // Another connection's lock on the file is waited for up to 5000 milliseconds before a statement
  // fails as busy.
  sqlite3_busy_timeout(FDb, 5000);
  char* error = nullptr;
  if (sqlite3_exec(FDb, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
    const QString reason = QString::fromUtf8(error);
    sqlite3_free(error);
    sqlite3_close(FDb);
    throw Exception(QStringLiteral("无法建立税务机关登记库：%1").arg(reason));
  }
  // The test is for an empty companies table, not for a newly created file, so a file whose
  // companies are all gone is seeded again.
  TStatement count(FDb, "SELECT COUNT(*) FROM companies");
  if (count.Step() && count.Int(0) == 0) Seed();
}

TCompanyRegistry::~TCompanyRegistry() { sqlite3_close(FDb); }

void TCompanyRegistry::Seed() {
  const TJsonValue fixture = TJsonValue::Parse(QString::fromUtf8(kRegistryFixture));
  InTransaction(FDb, [&] {
    const TJsonValue* defaults = fixture.Find(QStringLiteral("gzwj"));
    const TJsonValue* companies = fixture.Find(QStringLiteral("companies"));
    for (int32_t i = 0; companies && i < companies->Count(); ++i) {
      const TJsonValue& entry = companies->At(i);
      AddCompany(entry);
      const TJsonValue* own = entry.Find(QStringLiteral("gzwj"));
      // A company's own gzwj replaces the defaults as a whole; the two are not merged. With three
      // defaults and one set of its own, the company gets one rule set.
      const TJsonValue* sets = own ? own : defaults;
      for (int32_t k = 0; sets && k < sets->Count(); ++k)
        SetRuleSet(entry.TextAt(QStringLiteral("jcxx.djxh")), sets->Members()[static_cast<size_t>(k)].first,
                   sets->At(k).ToJson());
    }
    const TJsonValue* persons = fixture.Find(QStringLiteral("persons"));
    for (int32_t i = 0; persons && i < persons->Count(); ++i) AddPerson(persons->At(i));
  });
}

// Requires jcxx, kzxx and a registration number, and checks them before anything is written. Codes
// are added to those already stored for the djxh, so registering a company again does not remove
// its older codes.
void TCompanyRegistry::AddCompany(const TJsonValue& entry) {
  const TJsonValue* jcxx = entry.Find(QStringLiteral("jcxx"));
  const TJsonValue* kzxx = entry.Find(QStringLiteral("kzxx"));
  const QString djxh = entry.TextAt(QStringLiteral("jcxx.djxh"));
  if (!jcxx || !kzxx || djxh.isEmpty()) throw Exception(QStringLiteral("登记库的企业缺少jcxx、kzxx或登记序号。"));
  TStatement(FDb, "INSERT OR REPLACE INTO companies(djxh, jcxx, kzxx) VALUES(?, ?, ?)")
      .Bind(1, djxh)
      .Bind(2, jcxx->ToJson())
      .Bind(3, kzxx->ToJson())
      .Run();
  QStringList codes{jcxx->TextAt(QStringLiteral("nsrsbh")), jcxx->TextAt(QStringLiteral("shxydm"))};
  if (const TJsonValue* earlier = entry.Find(QStringLiteral("codes")))
    for (int32_t i = 0; i < earlier->Count(); ++i) codes << earlier->At(i).Text();
  // OR IGNORE lets the same code occur twice, as when nsrsbh and shxydm are equal, and lets a
  // company be registered again without a key conflict.
  TStatement add(FDb, "INSERT OR IGNORE INTO company_codes(code, djxh) VALUES(?, ?)");
  for (const QString& code : codes)
    if (!code.isEmpty()) add.Bind(1, code).Bind(2, djxh).Run();
  if (const TJsonValue* earlier = entry.Find(QStringLiteral("djxhs"))) {
    // An earlier number leads to one company only: if a second company claims it, the later entry
    // takes it over.
    TStatement merged(FDb, "INSERT OR REPLACE INTO earlier_numbers(earlier, djxh) VALUES(?, ?)");
    for (int32_t i = 0; i < earlier->Count(); ++i) merged.Bind(1, earlier->At(i).Text()).Bind(2, djxh).Run();
  }
}

// A number that is itself registered wins over an entry in earlier_numbers. Otherwise one step is
// followed: if B was merged into A, asking for B gives A, and asking for A gives A.
std::optional<QString> TCompanyRegistry::CurrentDjxh(const QString& djxh) {
  if (CompanyByDjxh(djxh)) return djxh;
  TStatement select(FDb, "SELECT djxh FROM earlier_numbers WHERE earlier = ?");
  select.Bind(1, djxh);
  if (!select.Step()) return std::nullopt;
  return select.Text(0);
}

// Steps the bound statement to its end. The query must select djxh, jcxx and kzxx in that order,
// as the columns are read by position.
std::vector<TRegisteredCompany> TCompanyRegistry::Companies(TStatement& statement) {
  std::vector<TRegisteredCompany> companies;
  while (statement.Step())
    companies.push_back(
        {statement.Text(0), TJsonValue::Parse(statement.Text(1)), TJsonValue::Parse(statement.Text(2))});
  return companies;
}

// The IN subquery yields each company once. Ordering by djxh makes the first result stable, which
// callers that take front() rely on.
std::vector<TRegisteredCompany> TCompanyRegistry::CompaniesByCode(const QString& code) {
  TStatement select(FDb,
                    "SELECT c.djxh, c.jcxx, c.kzxx FROM companies c WHERE c.djxh IN "
                    "(SELECT djxh FROM company_codes WHERE code = ?) ORDER BY c.djxh");
  select.Bind(1, code);
  return Companies(select);
}

std::optional<TRegisteredCompany> TCompanyRegistry::CompanyByDjxh(const QString& djxh) {
  TStatement select(FDb, "SELECT djxh, jcxx, kzxx FROM companies WHERE djxh = ?");
  select.Bind(1, djxh);
  std::vector<TRegisteredCompany> found = Companies(select);
  if (found.empty()) return std::nullopt;
  return found.front();
}

bool TCompanyRegistry::IsCodeOf(const QString& djxh, const QString& code) {
  TStatement select(FDb, "SELECT 1 FROM company_codes WHERE djxh = ? AND code = ?");
  select.Bind(1, djxh).Bind(2, code);
  return select.Step();
}

std::vector<std::pair<QString, QString>> TCompanyRegistry::RuleSets(const QString& djxh) {
  TStatement select(FDb, "SELECT name, gzxx FROM rule_sets WHERE djxh = ? ORDER BY seq");
  select.Bind(1, djxh);
  std::vector<std::pair<QString, QString>> sets;
  while (select.Step()) sets.emplace_back(select.Text(0), select.Text(1));
  return sets;
}

// A new name gets the company's current number of sets as its seq: 0 for the first, 1 for the
// second. An existing name has only its text replaced and so keeps its place in the order.
void TCompanyRegistry::SetRuleSet(const QString& djxh, const QString& name, const QString& text) {
  TStatement(FDb,
             "INSERT INTO rule_sets(djxh, seq, name, gzxx) VALUES(?1, (SELECT COUNT(*) FROM rule_sets WHERE djxh = "
             "?1), ?2, ?3) "
             "ON CONFLICT(djxh, name) DO UPDATE SET gzxx = excluded.gzxx")
      .Bind(1, djxh)
      .Bind(2, name)
      .Bind(3, text)
      .Run();
}

void TCompanyRegistry::AddUser(const QString& name, const QString& password, const QStringList& codes) {
  const QByteArray salt = RandomSalt();
  TStatement(FDb, "INSERT OR REPLACE INTO online_users(name, salt, iterations, hash) VALUES(?, ?, ?, ?)")
      .Bind(1, name)
      .BindBlob(2, salt)
      .Bind(3, qint64{kPbkdf2Iterations})
      .BindBlob(4, Pbkdf2(password, salt, kPbkdf2Iterations))
      .Run();
  TStatement add(FDb, "INSERT OR IGNORE INTO online_user_companies(name, code) VALUES(?, ?)");
  for (const QString& code : codes) add.Bind(1, name).Bind(2, code).Run();
}

// The digest is lower-cased here and in CheckDeclarePassword. Both must do so, or the same
// hexadecimal digits in another case would derive a different hash.
void TCompanyRegistry::SetDeclarePassword(const QString& djxh, const QString& digest) {
  const QByteArray salt = RandomSalt();
  TStatement(FDb, "INSERT OR REPLACE INTO declare_passwords(djxh, salt, iterations, hash) VALUES(?, ?, ?, ?)")
      .Bind(1, djxh)
      .BindBlob(2, salt)
      .Bind(3, qint64{kPbkdf2Iterations})
      .BindBlob(4, Pbkdf2(digest.toLower(), salt, kPbkdf2Iterations))
      .Run();
}

bool TCompanyRegistry::CheckDeclarePassword(const QString& djxh, const QString& digest) {
  TStatement stored(FDb, "SELECT salt, iterations, hash FROM declare_passwords WHERE djxh = ?");
  stored.Bind(1, djxh);
  if (!stored.Step()) return false;
  return SameHash(Pbkdf2(digest.toLower(), stored.Blob(0), static_cast<int>(stored.Int(1))), stored.Blob(2));
}

// An unknown name and a wrong password both give nullopt. A correct login whose codes match no
// company gives an empty vector instead, so callers must tell the two apart. Codes are resolved at
// query time, so a company registered later under one of the user's codes is included.
std::optional<std::vector<TRegisteredCompany>> TCompanyRegistry::UserCompanies(const QString& name,
                                                                               const QString& password) {
  TStatement user(FDb, "SELECT salt, iterations, hash FROM online_users WHERE name = ?");
  user.Bind(1, name);
  if (!user.Step()) return std::nullopt;
  if (!SameHash(Pbkdf2(password, user.Blob(0), static_cast<int>(user.Int(1))), user.Blob(2))) return std::nullopt;
  TStatement select(
      FDb,
      "SELECT c.djxh, c.jcxx, c.kzxx FROM companies c WHERE c.djxh IN (SELECT k.djxh FROM company_codes k "
      "JOIN online_user_companies u ON u.code = k.code WHERE u.name = ?) ORDER BY c.djxh");
  select.Bind(1, name);
  return Companies(select);
}

// The person needs a zrrdah and a password; a missing qylb is stored as an empty array, so
// PersonByAccount can parse it regardless. Empty account fields are skipped, and an account
// already held by another person moves to this one.
void TCompanyRegistry::AddPerson(const TJsonValue& entry) {
  const QString zrrdah = entry.TextAt(QStringLiteral("zrrdah"));
  const QString password = entry.TextAt(QStringLiteral("password"));
  if (zrrdah.isEmpty() || password.isEmpty()) throw Exception(QStringLiteral("登记库的自然人缺少档案号或密码。"));
  const TJsonValue* qylb = entry.Find(QStringLiteral("qylb"));
  const QByteArray salt = RandomSalt();
  TStatement(FDb, "INSERT OR REPLACE INTO persons(zrrdah, xm, salt, iterations, hash, qylb) VALUES(?, ?, ?, ?, ?, ?)")
      .Bind(1, zrrdah)
      .Bind(2, entry.TextAt(QStringLiteral("xm")))
      .BindBlob(3, salt)
      .Bind(4, qint64{kPbkdf2Iterations})
      .BindBlob(5, Pbkdf2(password, salt, kPbkdf2Iterations))
      .Bind(6, qylb ? qylb->ToJson() : QStringLiteral("[]"))
      .Run();
  TStatement account(FDb, "INSERT OR REPLACE INTO person_accounts(account, zrrdah) VALUES(?, ?)");
  for (const char* key : {"zjhm", "sjhm", "yhm"})
    if (const QString text = entry.TextAt(QLatin1String(key)); !text.isEmpty())
      account.Bind(1, text).Bind(2, zrrdah).Run();
}

std::optional<TRegisteredPerson> TCompanyRegistry::PersonByAccount(const QString& account, const QString& password) {
  TStatement select(FDb,
                    "SELECT p.zrrdah, p.xm, p.salt, p.iterations, p.hash, p.qylb FROM persons p "
                    "JOIN person_accounts a ON a.zrrdah = p.zrrdah WHERE a.account = ?");
  select.Bind(1, account);
  if (!select.Step()) return std::nullopt;
  if (!SameHash(Pbkdf2(password, select.Blob(2), static_cast<int>(select.Int(3))), select.Blob(4))) return std::nullopt;
  TRegisteredPerson person{select.Text(0), select.Text(1), {}};
  const TJsonValue qylb = TJsonValue::Parse(select.Text(5));
  for (int32_t i = 0; i < qylb.Count(); ++i) person.companies << qylb.At(i).Text();
  return person;
}

// When several companies share the code, the ticket goes to the one with the lowest djxh in text
// order. The default 10 minutes sets the expiry 600 seconds ahead.
QString TCompanyRegistry::IssueTicket(const QString& code, int minutes) {
  const std::vector<TRegisteredCompany> companies = CompaniesByCode(code);
  if (companies.empty()) throw Exception(QStringLiteral("税务机关没有纳税人识别号为【%1】的企业。").arg(code));
  const QString ticket = RandomHex(16);
  TStatement(FDb, "INSERT INTO tickets(ticket, djxh, expires) VALUES(?, ?, ?)")
      .Bind(1, ticket)
      .Bind(2, companies.front().djxh)
      .Bind(3, QDateTime::currentDateTime().addSecs(60LL * minutes).toString(Qt::ISODate))
      .Run();
  return ticket;
}

// Expiry is compared as text, which works because both sides are local times in the same
// fixed-width ISO form: T09:15:00 sorts after T09:05:00. The comparison is strict, so a ticket is
// refused from its expiry second on. Reading does not remove the ticket.
std::optional<TRegisteredCompany> TCompanyRegistry::CompanyByTicket(const QString& ticket) {
  TStatement select(FDb, "SELECT djxh FROM tickets WHERE ticket = ? AND expires > ?");
  select.Bind(1, ticket).Bind(2, Now());
  if (!select.Step()) return std::nullopt;
  return CompanyByDjxh(select.Text(0));
}

// The autoincrementing seq records the order of arrival, which received, with its whole seconds,
// cannot settle alone.
void TCompanyRegistry::KeepRequest(const QString& code, const QString& head, const QString& text) {
  TStatement(FDb, "INSERT INTO json_requests(code, head, request, received) VALUES(?, ?, ?, ?)")
      .Bind(1, code)
      .Bind(2, head)
      .Bind(3, text)
      .Bind(4, Now())
      .Run();
}
