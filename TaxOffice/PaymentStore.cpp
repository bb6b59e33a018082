/*
 * Keeps the payment data in an SQLite database: agreements, levy lines, account balances, bank
 * answers, asynchronous payments and signer certificates. Opening it applies the schema and, the
 * first time, loads the agreements of the registry fixture, which may also set a balance and a
 * bank answer. Levy lines are saved per declaration and later marked paid, while an asynchronous
 * payment is added as waiting and then settled with its result. The store holds no lock of its own
 * and checks no business rules; both are left to TTaxOffice.
 */
#include "PaymentStore.h"

#include "OfficeStatement.h"
#include "RegistryFixture.h"

#include <sqlite3.h>

namespace {

// Runs at each opening, hence IF NOT EXISTS throughout. Amounts are whole cents. A levy line is
// identified by declaration and line number, and the index on yzpzxh serves the lookup by voucher.
// Balances and bank answers belong to a company and agreement together.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS agreements(djxh TEXT NOT NULL, seq INTEGER NOT NULL, agreement TEXT NOT NULL,
  PRIMARY KEY(djxh, seq));
CREATE TABLE IF NOT EXISTS agreements_seeded(done INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS levies(
  wysbh TEXT NOT NULL, yzpzmxxh INTEGER NOT NULL, nsrsbh TEXT NOT NULL, yzpzxh TEXT NOT NULL, zspmdm TEXT,
  zspmmc TEXT, sl TEXT, skssqq TEXT, skssqz TEXT, jkqx TEXT, ybtse INTEGER NOT NULL, yjse INTEGER NOT NULL,
  dzsphm TEXT, PRIMARY KEY(wysbh, yzpzmxxh));
CREATE INDEX IF NOT EXISTS levies_voucher ON levies(yzpzxh);
CREATE TABLE IF NOT EXISTS balances(djxh TEXT NOT NULL, sfxyh TEXT NOT NULL, cents INTEGER NOT NULL,
  PRIMARY KEY(djxh, sfxyh));
CREATE TABLE IF NOT EXISTS bank_answers(djxh TEXT NOT NULL, sfxyh TEXT NOT NULL, kind INTEGER NOT NULL,
  reason TEXT, PRIMARY KEY(djxh, sfxyh));
CREATE TABLE IF NOT EXISTS async_payments(yblsh TEXT PRIMARY KEY, djxh TEXT NOT NULL, sfxyh TEXT NOT NULL,
  vouchers TEXT NOT NULL, arrived INTEGER NOT NULL, settled INTEGER NOT NULL DEFAULT 0, result TEXT);
CREATE TABLE IF NOT EXISTS signers(djxh TEXT NOT NULL, certificate BLOB NOT NULL, PRIMARY KEY(djxh, certificate));
)";

// "1000000.00" as cents; 0 for anything else.
qint64 CentsOf(const QString& yuan) {
  bool ok = false;
  const double value = yuan.toDouble(&ok);
  // Rounding matters: 19.99 * 100.0 comes out slightly below 1999 as a double, and plain
  // truncation would lose a cent.
  return ok ? qRound64(value * 100.0) : 0;
}

using TStatement = TOfficeStatement;

}  // namespace

// Whether to seed is decided by a marker row, not by an empty agreements table, so a database
// seeded once is not seeded again and keeps its changed balances.
TPaymentStore::TPaymentStore(const QString& path) : FDb(OpenOfficeDatabase(path, kSchema)) {
  TStatement seeded(FDb, "SELECT COUNT(*) FROM agreements_seeded");
  if (seeded.Step() && seeded.Int(0) == 0) Seed();
}

// The store owns the connection; statements are local to the methods and are gone by now.
TPaymentStore::~TPaymentStore() { sqlite3_close(FDb); }

// The fixture's companies each list their agreements under "sfxy".
void TPaymentStore::Seed() {
  const TJsonValue fixture = TJsonValue::Parse(QString::fromUtf8(kRegistryFixture));
  InTransaction(FDb, [&] {
    const TJsonValue* companies = fixture.Find(QStringLiteral("companies"));
    for (int32_t i = 0; companies && i < companies->Count(); ++i) {
      const TJsonValue& company = companies->At(i);
      const TJsonValue* jcxx = company.Find(QStringLiteral("jcxx"));
      const TJsonValue* agreements = company.Find(QStringLiteral("sfxy"));
      const TJsonValue* djxh = jcxx ? jcxx->Find(QStringLiteral("djxh")) : nullptr;
      // A company without jcxx, djxh or sfxy is skipped by the loop condition.
      for (int32_t j = 0; djxh && agreements && j < agreements->Count(); ++j)
        AddAgreement(djxh->Text(), agreements->At(j));
    }
    // Written in the same transaction as the agreements, so that the marker and the data belong
    // together.
    TStatement(FDb, "INSERT INTO agreements_seeded(done) VALUES(1)").Run();
  });
}

// Returns the agreements in the order they were added; none gives an empty list.
std::vector<TJsonValue> TPaymentStore::Agreements(const QString& djxh) {
  std::vector<TJsonValue> agreements;
  TStatement select(FDb, "SELECT agreement FROM agreements WHERE djxh = ? ORDER BY seq");
  select.Bind(1, djxh);
  while (select.Step()) agreements.push_back(TJsonValue::Parse(select.Text(0)));
  return agreements;
}

// Appends an agreement, stored whole as JSON. Its optional "balance" and "bankAnswer" also go into
// their own tables, replacing what was set for the same djxh and sfxyh.
void TPaymentStore::AddAgreement(const QString& djxh, const TJsonValue& agreement) {
  // The first agreement of a company gets 0: MAX over no rows is NULL, COALESCE makes it -1, and 1
  // is added.
  TStatement next(FDb, "SELECT COALESCE(MAX(seq), -1) + 1 FROM agreements WHERE djxh = ?");
  next.Bind(1, djxh);
  const qint64 seq = next.Step() ? next.Int(0) : 0;
  TStatement(FDb, "INSERT INTO agreements(djxh, seq, agreement) VALUES(?, ?, ?)")
      .Bind(1, djxh)
      .Bind(2, seq)
      .Bind(3, agreement.ToJson())
      .Run();
  if (const TJsonValue* balance = agreement.Find(QStringLiteral("balance")))
    SetBalance(djxh, agreement.TextAt(QStringLiteral("sfxyh")), CentsOf(balance->Text()));
  // "bankAnswer": "success", "timeout" or "refuse:<reason>".
  if (const TJsonValue* answer = agreement.Find(QStringLiteral("bankAnswer"))) {
    const QString text = answer->Text();
    TBankAnswer bank;
    if (text == QLatin1String("timeout")) {
      bank.kind = TBankAnswer::baTimeout;
    } else if (text.startsWith(QLatin1String("refuse"))) {
      bank.kind = TBankAnswer::baRefuse;
      // Takes everything after the first colon, so "refuse:a:b" gives "a:b". A bare "refuse" gives
      // an empty reason, for which Deduct uses its own text.
      bank.reason = text.section(QLatin1Char(':'), 1);
    }
    SetBankAnswer(djxh, agreement.TextAt(QStringLiteral("sfxyh")), bank);
  }
}

// Without a stored row the default TBankAnswer is returned, so an unknown account is not an error.
TBankAnswer TPaymentStore::BankAnswer(const QString& djxh, const QString& sfxyh) {
  TStatement select(FDb, "SELECT kind, reason FROM bank_answers WHERE djxh = ? AND sfxyh = ?");
  select.Bind(1, djxh).Bind(2, sfxyh);
  TBankAnswer answer;
  if (select.Step()) {
    // The enum is stored by its number, so changing the order of its values would alter the
    // meaning of existing rows.
    answer.kind = static_cast<TBankAnswer::TKind>(select.Int(0));
    answer.reason = select.Text(1);
  }
  return answer;
}

void TPaymentStore::SetBankAnswer(const QString& djxh, const QString& sfxyh, const TBankAnswer& answer) {
  TStatement(FDb, "INSERT OR REPLACE INTO bank_answers(djxh, sfxyh, kind, reason) VALUES(?, ?, ?, ?)")
      .Bind(1, djxh)
      .Bind(2, sfxyh)
      .Bind(3, qint64{answer.kind})
      .Bind(4, answer.reason)
      .Run();
}

// Adds a payment as waiting, or returns false when the serial is taken. The settled and result
// members are not written: settled starts at the column default 0.
bool TPaymentStore::AddAsyncPayment(const TAsyncPayment& payment) {
  if (AsyncPayment(payment.yblsh)) return false;
  TStatement(FDb, "INSERT INTO async_payments(yblsh, djxh, sfxyh, vouchers, arrived) VALUES(?, ?, ?, ?, ?)")
      .Bind(1, payment.yblsh)
      .Bind(2, payment.djxh)
      .Bind(3, payment.sfxyh)
      .Bind(4, payment.vouchers.join(QLatin1Char(',')))
      .Bind(5, payment.arrivedMs)
      .Run();
  return true;
}

namespace {

constexpr const char* kAsyncColumns =
    "SELECT yblsh, djxh, sfxyh, vouchers, arrived, settled, result FROM async_payments";

// Reads columns by position; the indexes must follow the column order in kAsyncColumns.
TAsyncPayment ReadAsyncPayment(const TStatement& select) {
  TAsyncPayment payment;
  payment.yblsh = select.Text(0);
  payment.djxh = select.Text(1);
  payment.sfxyh = select.Text(2);
  payment.vouchers = select.Text(3).split(QLatin1Char(','), Qt::SkipEmptyParts);
  payment.arrivedMs = select.Int(4);
  payment.settled = select.Int(5) != 0;
  payment.result = select.Text(6);
  return payment;
}

}  // namespace

std::optional<TAsyncPayment> TPaymentStore::AsyncPayment(const QString& yblsh) {
  TStatement select(FDb, (QByteArray(kAsyncColumns) + " WHERE yblsh = ?").constData());
  select.Bind(1, yblsh);
  if (!select.Step()) return std::nullopt;
  return ReadAsyncPayment(select);
}

// Sorted by arrival, so earlier payments draw on a shared balance first. Those "6044" orders
// stored with arrival 0 come before the rest.
std::vector<TAsyncPayment> TPaymentStore::WaitingPayments() {
  TStatement select(FDb, (QByteArray(kAsyncColumns) + " WHERE settled = 0 ORDER BY arrived").constData());
  std::vector<TAsyncPayment> payments;
  while (select.Step()) payments.push_back(ReadAsyncPayment(select));
  return payments;
}

// Stores the result and the settled flag in one statement, so a payment seen as settled has its
// result.
void TPaymentStore::SettleAsyncPayment(const QString& yblsh, const QString& result) {
  TStatement(FDb, "UPDATE async_payments SET settled = 1, result = ? WHERE yblsh = ?")
      .Bind(1, result)
      .Bind(2, yblsh)
      .Run();
}

// In cents; an account never set has 0.
qint64 TPaymentStore::Balance(const QString& djxh, const QString& sfxyh) {
  TStatement select(FDb, "SELECT cents FROM balances WHERE djxh = ? AND sfxyh = ?");
  select.Bind(1, djxh).Bind(2, sfxyh);
  return select.Step() ? select.Int(0) : 0;
}

void TPaymentStore::SetBalance(const QString& djxh, const QString& sfxyh, qint64 cents) {
  TStatement(FDb, "INSERT OR REPLACE INTO balances(djxh, sfxyh, cents) VALUES(?, ?, ?)")
      .Bind(1, djxh)
      .Bind(2, sfxyh)
      .Bind(3, cents)
      .Run();
}

// Stores the paid amount and ticket of one line, found by declaration and line number. If no such
// line exists, nothing changes.
void TPaymentStore::MarkPaid(const TLevyLine& line) {
  TStatement(FDb, "UPDATE levies SET yjse = ?, dzsphm = ? WHERE wysbh = ? AND yzpzmxxh = ?")
      .Bind(1, line.yjse)
      .Bind(2, line.dzsphm)
      .Bind(3, line.wysbh)
      .Bind(4, qint64{line.yzpzmxxh})
      .Run();
}

// Replaces all lines of a declaration. The delete and the inserts share a transaction, so a
// declaration is not left with only part of its lines.
void TPaymentStore::SaveLevies(const QString& wysbh, const std::vector<TLevyLine>& lines) {
  InTransaction(FDb, [&] {
    TStatement(FDb, "DELETE FROM levies WHERE wysbh = ?").Bind(1, wysbh).Run();
    // dzsphm is not among the columns, so freshly saved lines have no ticket; MarkPaid adds it.
    TStatement insert(FDb,
                      "INSERT INTO levies(wysbh, yzpzmxxh, nsrsbh, yzpzxh, zspmdm, zspmmc, sl, skssqq, skssqz, jkqx, "
                      "ybtse, yjse) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const TLevyLine& line : lines) {
      insert.Bind(1, wysbh).Bind(2, qint64{line.yzpzmxxh}).Bind(3, line.nsrsbh).Bind(4, line.yzpzxh);
      insert.Bind(5, line.zspmDm).Bind(6, line.zspmMc).Bind(7, line.sl).Bind(8, line.skssqq).Bind(9, line.skssqz);
      insert.Bind(10, line.jkqx).Bind(11, line.ybtse).Bind(12, line.yjse);
      insert.Run();
      // Makes the prepared statement ready for the next line's values.
      insert.Reset();
    }
  });
}

namespace {

// Shared by both levy queries, so ReadLevies can rely on one column order; a new column has to be
// added in both places.
constexpr const char* kLevyColumns =
    "wysbh, yzpzmxxh, nsrsbh, yzpzxh, zspmdm, zspmmc, sl, skssqq, skssqz, jkqx, ybtse, yjse, dzsphm";

std::vector<TLevyLine> ReadLevies(TStatement& select) {
  std::vector<TLevyLine> lines;
  while (select.Step()) {
    TLevyLine line;
    line.wysbh = select.Text(0);
    line.yzpzmxxh = static_cast<int>(select.Int(1));
    line.nsrsbh = select.Text(2);
    line.yzpzxh = select.Text(3);
    line.zspmDm = select.Text(4);
    line.zspmMc = select.Text(5);
    line.sl = select.Text(6);
    line.skssqq = select.Text(7);
    line.skssqz = select.Text(8);
    line.jkqx = select.Text(9);
    line.ybtse = select.Int(10);
    line.yjse = select.Int(11);
    line.dzsphm = select.Text(12);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<TLevyLine> TPaymentStore::Levies(const QString& wysbh) {
  TStatement select(
      FDb, (QByteArray("SELECT ") + kLevyColumns + " FROM levies WHERE wysbh = ? ORDER BY yzpzmxxh").constData());
  select.Bind(1, wysbh);
  return ReadLevies(select);
}

// Finds lines by voucher across declarations; an unknown voucher gives an empty list, which
// CheckPaymentOrder refuses.
std::vector<TLevyLine> TPaymentStore::LeviesOfVoucher(const QString& yzpzxh) {
  TStatement select(
      FDb, (QByteArray("SELECT ") + kLevyColumns + " FROM levies WHERE yzpzxh = ? ORDER BY yzpzmxxh").constData());
  select.Bind(1, yzpzxh);
  return ReadLevies(select);
}

// The certificate must be DER, the form VerifiedContent returns, because IsSigner compares raw
// bytes. Adding the same one twice has no effect.
void TPaymentStore::AddSigner(const QString& djxh, const QByteArray& certificate) {
  TStatement(FDb, "INSERT OR IGNORE INTO signers(djxh, certificate) VALUES(?, ?)")
      .Bind(1, djxh)
      .BindBlob(2, certificate)
      .Run();
}

// True only for an exact byte match under this djxh; a certificate registered for another company
// does not count.
bool TPaymentStore::IsSigner(const QString& djxh, const QByteArray& certificate) {
  TStatement select(FDb, "SELECT 1 FROM signers WHERE djxh = ? AND certificate = ?");
  select.Bind(1, djxh).BindBlob(2, certificate);
  return select.Step();
}
