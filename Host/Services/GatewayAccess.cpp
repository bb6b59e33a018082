/*
 * Makes, checks, reports and deletes a company's access key. CreateKey draws a key and a salt,
 * stores the salt with a digest of both, and returns the key's text, which the table does not
 * hold. CheckKey finds rows by the company's NSRSBH, repeats the digest with each row's salt and
 * stamps the match. Both digest the normalised key, so a key typed with other grouping or case
 * still fits. The object itself keeps just the last error text.
 */
#include "GatewayAccess.h"

#include "GlobalVars.h"
#include "HostClasses.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

constexpr int kKeyBytes = 32;
constexpr int kSaltBytes = 16;
const char kBase32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

// The count must be a multiple of 4, because whole 32-bit words are filled: 32 bytes take 8 words,
// 16 take 4. A remainder would stay uninitialised.
QByteArray RandomBytes(int count) {
  QByteArray bytes(count, Qt::Uninitialized);
  // The system's source of randomness, not a seeded sequence.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), count / 4);
  return bytes;
}

// The salt goes before the normalised key. A change to this order or to the normalising makes the
// stored hashes unmatchable.
QByteArray Digest(const QByteArray& salt, const QString& key) {
  return QCryptographicHash::hash(salt + NormalisedGatewayKey(key).toLatin1(), QCryptographicHash::Sha256);
}

// Equal texts take as long as unequal ones of the same length.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (qsizetype i = 0; i < a.size(); ++i)
    difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return difference == 0;
}

IntfPtr<IDBMechanism> Database() { return THostSingleton<TGlobalVars>::Instance()->GetDBMechanism(); }

QString NowText() { return QDateTime::currentDateTime().toString(Qt::ISODate); }

}  // namespace

// Hyphens, spaces and other signs drop out: "abcd-ef 23" becomes "ABCDEF23".
QString NormalisedGatewayKey(const QString& key) {
  QString text;
  for (const QChar c : key)
    if (c.isLetterOrNumber()) text += c.toUpper();
  return text;
}

QString GatewayKeyText(const QByteArray& bytes) {
  QString text;
  int buffer = 0, bits = 0;
  for (const char byte : bytes) {
    buffer = (buffer << 8) | static_cast<unsigned char>(byte);
    bits += 8;
    // At most 4 bits wait from the byte before, so up to 12 count here. The mask 31 cuts off older
    // bits still in the buffer.
    while (bits >= 5) {
      text += QLatin1Char(kBase32[(buffer >> (bits - 5)) & 31]);
      bits -= 5;
    }
  }
  // The rest is padded with zero bits on the right. 32 bytes are 256 bits: 51 full characters use
  // 255, and the last bit makes the 52nd.
  if (bits > 0) text += QLatin1Char(kBase32[(buffer << (5 - bits)) & 31]);
  QString grouped;
  for (qsizetype i = 0; i < text.size(); i += 4) {
    if (i) grouped += QLatin1Char('-');
    grouped += text.mid(i, 4);
  }
  return grouped;
}

const TClassRef* TGatewayAccess::ClassRef() { return BREVIK_CLASS_REF(TGatewayAccess); }

QString TGatewayAccess::CreateKey(int32_t kjywrId) {
  FLastError.clear();
  const QString key = GatewayKeyText(RandomBytes(kKeyBytes));
  const QByteArray salt = RandomBytes(kSaltBytes);
  const IntfPtr<IDBMechanism> db = Database();
  const IntfPtr<IDBCommand> command = db->NewCommand();
  // KJYWRID is the table's primary key, so a new key replaces the company's old one, which stops
  // matching at once, and LASTUSED starts again as NULL.
  command->SetSQL(
      QStringLiteral("INSERT OR REPLACE INTO GatewayAccessKey (KJYWRID, SALT, HASH, CREATED, LASTUSED) "
                     "VALUES (:KJYWRID, :SALT, :HASH, :CREATED, NULL)"));
  const IntfPtr<IDBParams> params = command->GetParams();
  params->SetParam(QStringLiteral("KJYWRID"), kjywrId);
  params->SetBlobParam(QStringLiteral("SALT"), salt);
  params->SetBlobParam(QStringLiteral("HASH"), Digest(salt, key));
  params->SetTextParam(QStringLiteral("CREATED"), NowText());
  if (!command->Execute()) {
    FLastError = command->GetLastError();
    LogMessage(QStringLiteral("[TGatewayAccess.CreateKey]") + FLastError);
    return {};
  }
  return key;
}

bool TGatewayAccess::RevokeKey(int32_t kjywrId) {
  const IntfPtr<IDBCommand> command = Database()->NewCommand();
  command->SetSQL(QStringLiteral("DELETE FROM GatewayAccessKey WHERE KJYWRID = :KJYWRID"));
  command->GetParams()->SetParam(QStringLiteral("KJYWRID"), kjywrId);
  if (!command->Execute()) {
    FLastError = command->GetLastError();
    return false;
  }
  // False without an error when the company had no key.
  return command->RowsAffected() > 0;
}

bool TGatewayAccess::GetKeyState(int32_t kjywrId, QDateTime& created, QDateTime& lastUsed) {
  const IntfPtr<IDBQuery> query = Database()->NewQuery();
  query->SetSQL(QStringLiteral("SELECT CREATED, LASTUSED FROM GatewayAccessKey WHERE KJYWRID = :KJYWRID"));
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), kjywrId);
  // A failed query and a missing row both give false and leave the two dates untouched.
  if (!query->Open() || query->Eof()) return false;
  created = QDateTime::fromString(query->Fields(0)->AsString(), Qt::ISODate);
  lastUsed =
      query->Fields(1)->IsNull() ? QDateTime() : QDateTime::fromString(query->Fields(1)->AsString(), Qt::ISODate);
  return true;
}

bool TGatewayAccess::CheckKey(const QString& nsrsbh, const QString& key) {
  // A key of separators alone, such as "--", counts as empty.
  if (nsrsbh.isEmpty() || NormalisedGatewayKey(key).isEmpty()) return false;
  const IntfPtr<IDBMechanism> db = Database();
  const IntfPtr<IDBQuery> query = db->NewQuery();
  query->SetSQL(
      QStringLiteral("SELECT g.KJYWRID, g.SALT, g.HASH FROM GatewayAccessKey g JOIN KJYWRXXB k "
                     "ON CAST(k.KJYWRID AS INTEGER) = g.KJYWRID WHERE k.NSRSBH = :NSRSBH"));
  query->GetParams()->SetTextParam(QStringLiteral("NSRSBH"), nsrsbh);
  if (!query->Open()) return false;
  // 0 stands for no match, so company ids must not be 0. The loop goes through all rows of that
  // NSRSBH even after a match; with several, the last one is stamped.
  int32_t matched = 0;
  for (; !query->Eof(); query->Next())
    if (SameBytes(Digest(query->Fields(1)->AsBlob(), key), query->Fields(2)->AsBlob()))
      matched = query->Fields(0)->AsInteger();
  query->Close();
  if (!matched) return false;
  const IntfPtr<IDBCommand> command = db->NewCommand();
  command->SetSQL(QStringLiteral("UPDATE GatewayAccessKey SET LASTUSED = :LASTUSED WHERE KJYWRID = :KJYWRID"));
  command->GetParams()->SetTextParam(QStringLiteral("LASTUSED"), NowText());
  command->GetParams()->SetParam(QStringLiteral("KJYWRID"), matched);
  command->Execute();
  return true;
}

void RegisterGatewayAccessClasses() { RegisterHostClass(IGatewayAccess::IID, TGatewayAccess::ClassRef()); }
