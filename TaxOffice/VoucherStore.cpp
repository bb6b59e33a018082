/*
 * Keeps the bank vouchers in one SQLite table and turns its rows into TBankVoucher objects and
 * back. Issue numbers new vouchers and inserts them in one transaction, the two lookups share a
 * column list and a row reader, and SetState moves a voucher on. Rows are not deleted here, so
 * paid and cancelled vouchers keep their numbers taken.
 */
#include "VoucherStore.h"

#include "OfficeStatement.h"

#include <QDate>

#include <sqlite3.h>

namespace {

// seq is both the serial inside the number and the order of issue; lines holds the line numbers
// joined by commas.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS bank_vouchers(dzsphm TEXT PRIMARY KEY, seq INTEGER NOT NULL UNIQUE, wysbh TEXT NOT NULL,
  nsrsbh TEXT NOT NULL, lines TEXT NOT NULL, yjse INTEGER NOT NULL, jkqx TEXT, state INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS bank_vouchers_wysbh ON bank_vouchers(wysbh);
)";

// Read takes the columns by index, so a change of order here must be made there too.
constexpr const char* kColumns = "dzsphm, wysbh, nsrsbh, lines, yjse, jkqx, state";

TBankVoucher Read(const TOfficeStatement& row) {
  TBankVoucher voucher;
  voucher.dzsphm = row.Text(0);
  voucher.wysbh = row.Text(1);
  voucher.nsrsbh = row.Text(2);
  for (const QString& line : row.Text(3).split(QLatin1Char(','), Qt::SkipEmptyParts)) voucher.lines << line.toInt();
  voucher.yjse = row.Int(4);
  voucher.jkqx = row.Text(5);
  voucher.state = static_cast<TBankVoucher::TState>(row.Int(6));
  return voucher;
}

}  // namespace

TVoucherStore::TVoucherStore(const QString& path) : FDb(OpenOfficeDatabase(path, kSchema)) {}

TVoucherStore::~TVoucherStore() { sqlite3_close(FDb); }

std::vector<TBankVoucher> TVoucherStore::VouchersOf(const QString& wysbh, TBankVoucher::TState state) {
  const QByteArray sql =
      QByteArray("SELECT ") + kColumns + " FROM bank_vouchers WHERE wysbh = ?1 AND state = ?2 ORDER BY seq";
  TOfficeStatement select(FDb, sql.constData());
  select.Bind(1, wysbh).Bind(2, qint64(state));
  std::vector<TBankVoucher> vouchers;
  while (select.Step()) vouchers.push_back(Read(select));
  return vouchers;
}

std::optional<TBankVoucher> TVoucherStore::Voucher(const QString& dzsphm) {
  const QByteArray sql = QByteArray("SELECT ") + kColumns + " FROM bank_vouchers WHERE dzsphm = ?1";
  TOfficeStatement select(FDb, sql.constData());
  select.Bind(1, dzsphm);
  if (!select.Step()) return std::nullopt;
  return Read(select);
}

// The highest seq is read in the same transaction as the inserts, so a failure leaves no part of
// the set behind. The serial runs on across days: seq 7 on 5 March 2031 gives 32031030500000007.
void TVoucherStore::Issue(std::vector<TBankVoucher>& vouchers) {
  InTransaction(FDb, [&] {
    TOfficeStatement last(FDb, "SELECT COALESCE(MAX(seq), 0) FROM bank_vouchers");
    qint64 seq = last.Step() ? last.Int(0) : 0;
    TOfficeStatement insert(FDb,
                            "INSERT INTO bank_vouchers(dzsphm, seq, wysbh, nsrsbh, lines, yjse, jkqx, state) "
                            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, 0)");
    for (TBankVoucher& voucher : vouchers) {
      ++seq;
      // An e-ticket number of this stand-in: "3", the issue date and a serial.
      voucher.dzsphm = QStringLiteral("3%1%2")
                           .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
                           .arg(seq, 8, 10, QLatin1Char('0'));
      QStringList lines;
      for (const int line : voucher.lines) lines << QString::number(line);
      insert.Bind(1, voucher.dzsphm).Bind(2, seq).Bind(3, voucher.wysbh).Bind(4, voucher.nsrsbh);
      insert.Bind(5, lines.join(QLatin1Char(','))).Bind(6, voucher.yjse).Bind(7, voucher.jkqx);
      insert.Run();
      // SQLite takes new bindings only after a reset, so the next voucher depends on this.
      insert.Reset();
    }
  });
}

// Does not look at the present state, so callers check it first; an unknown number changes no row.
void TVoucherStore::SetState(const QString& dzsphm, TBankVoucher::TState state) {
  TOfficeStatement update(FDb, "UPDATE bank_vouchers SET state = ?2 WHERE dzsphm = ?1");
  update.Bind(1, dzsphm).Bind(2, qint64(state)).Run();
}
