/*
 * Keeps declarations, their files and void requests in a SQLite database over one connection,
 * which the store opens when built and closes when destroyed. A save that touches two tables runs
 * inside one transaction, so a declaration stays in step with its files and with its void mark.
 * Lookups bind their arguments and return an empty result when no row matches. Whole declarations
 * are read through one shared column list, whose order the row reader depends on.
 */
#include "DeclarationStore.h"

#include "OfficeStatement.h"
#include "TaxOfficeProtocol.h"

#include "Platform/Exceptions.h"

#include <sqlite3.h>

namespace {

// IF NOT EXISTS lets the same script run on a new file and on an existing one, but it also means
// that a column added here does not reach a table that already exists. The index serves the search
// by agent and start of period.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS declarations(
  wysbh TEXT PRIMARY KEY, nsrsbh TEXT NOT NULL, kjywrmc TEXT, djxh TEXT, ssqq TEXT NOT NULL, ssqz TEXT NOT NULL,
  sblx INTEGER NOT NULL, received TEXT NOT NULL, sfcg INTEGER NOT NULL, fkxx TEXT, row_count INTEGER NOT NULL,
  ynse INTEGER NOT NULL, ykjse INTEGER NOT NULL, ybtse INTEGER NOT NULL, voided INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS declarations_period ON declarations(nsrsbh, ssqq);
CREATE TABLE IF NOT EXISTS declaration_files(
  wysbh TEXT NOT NULL, seq INTEGER NOT NULL, name TEXT NOT NULL, data BLOB NOT NULL, PRIMARY KEY(wysbh, seq));
CREATE TABLE IF NOT EXISTS voids(
  wysbh TEXT NOT NULL, zfpch TEXT NOT NULL, received TEXT NOT NULL, sfcg INTEGER NOT NULL, fkxx TEXT,
  PRIMARY KEY(wysbh, zfpch));
)";

// ReadDeclaration fetches these by position, from wysbh at 0 to voided at 14, so a change of order
// or number must be made in both places.
constexpr const char* kDeclarationColumns =
    "wysbh, nsrsbh, kjywrmc, djxh, ssqq, ssqz, sblx, received, sfcg, fkxx, row_count, ynse, ykjse, ybtse, voided";

}  // namespace

using TStatement = TOfficeStatement;

TDeclarationStore::TDeclarationStore(const QString& path) : FDb(OpenOfficeDatabase(path, kSchema)) {}

// SQLite does not close a connection that still has unfinalized statements, which is why
// statements are locals of the methods and not members.
TDeclarationStore::~TDeclarationStore() { sqlite3_close(FDb); }

void TDeclarationStore::SaveDeclaration(const TStoredDeclaration& d, const std::vector<TStoredFile>& files) {
  InTransaction(FDb, [&] {
    // The old files must go first, since the inserts below do not replace. After a receipt of
    // three files, a new one of two would otherwise collide on seq 0, and the third old file would
    // remain.
    TStatement(FDb, "DELETE FROM declaration_files WHERE wysbh = ?").Bind(1, d.wysbh).Run();
    // REPLACE rewrites the whole row, so voided takes the value given in d and an earlier mark
    // survives only if the caller passes it on.
    TStatement insert(
        FDb,
        "INSERT OR REPLACE INTO declarations(wysbh, nsrsbh, kjywrmc, djxh, ssqq, ssqz, sblx, received, sfcg, "
        "fkxx, row_count, ynse, ykjse, ybtse, voided) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Parameters are numbered from 1, whereas the columns of a result are numbered from 0.
    insert.Bind(1, d.wysbh).Bind(2, d.nsrsbh).Bind(3, d.kjywrmc).Bind(4, d.djxh).Bind(5, d.ssqq).Bind(6, d.ssqz);
    insert.Bind(7, qint64{d.sblx}).Bind(8, d.received).Bind(9, qint64{d.sfcg}).Bind(10, d.fkxx);
    insert.Bind(11, qint64{d.rowCount}).Bind(12, d.ynse).Bind(13, d.ykjse).Bind(14, d.ybtse).Bind(15, qint64{d.voided});
    insert.Run();
    TStatement file(FDb, "INSERT INTO declaration_files(wysbh, seq, name, data) VALUES(?, ?, ?, ?)");
    // Numbers the files in the order given, which FileNames later returns.
    qint64 seq = 0;
    for (const TStoredFile& f : files) {
      file.Bind(1, d.wysbh).Bind(2, seq++).Bind(3, f.name).BindBlob(4, f.data);
      file.Run();
      // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
      // next file depends on this.
      file.Reset();
    }
  });
}

namespace {

template <typename Statement>
TStoredDeclaration ReadDeclaration(const Statement& row) {
  TStoredDeclaration d;
  d.wysbh = row.Text(0);
  d.nsrsbh = row.Text(1);
  d.kjywrmc = row.Text(2);
  d.djxh = row.Text(3);
  d.ssqq = row.Text(4);
  d.ssqz = row.Text(5);
  d.sblx = static_cast<int>(row.Int(6));
  d.received = row.Text(7);
  d.sfcg = static_cast<int>(row.Int(8));
  d.fkxx = row.Text(9);
  d.rowCount = static_cast<int>(row.Int(10));
  d.ynse = row.Int(11);
  d.ykjse = row.Int(12);
  d.ybtse = row.Int(13);
  d.voided = row.Int(14) != 0;
  return d;
}

}  // namespace

std::optional<TStoredDeclaration> TDeclarationStore::Declaration(const QString& wysbh) {
  // Only constant text is joined into the SQL; the number itself is bound.
  const QByteArray sql = QByteArray("SELECT ") + kDeclarationColumns + " FROM declarations WHERE wysbh = ?";
  TStatement select(FDb, sql.constData());
  select.Bind(1, wysbh);
  if (!select.Step()) return std::nullopt;
  return ReadDeclaration(select);
}

std::optional<TStoredDeclaration> TDeclarationStore::AcceptedDeclaration(const QString& nsrsbh, const QString& ssqq,
                                                                         const QString& except) {
  // Only the start of the period is compared, not its end. The result codes 1 and 3 count as
  // accepted. When several rows qualify, the latest receipt wins, as ISO times written alike sort
  // as text in order of time.
  const QByteArray sql =
      QByteArray("SELECT ") + kDeclarationColumns +
      " FROM declarations WHERE nsrsbh = ? AND ssqq = ? AND wysbh <> ? AND sfcg IN (1, 3) AND voided = 0"
      " ORDER BY received DESC LIMIT 1";
  TStatement select(FDb, sql.constData());
  select.Bind(1, nsrsbh).Bind(2, ssqq).Bind(3, except);
  if (!select.Step()) return std::nullopt;
  return ReadDeclaration(select);
}

QStringList TDeclarationStore::FileNames(const QString& wysbh) {
  // An unknown number gives an empty list, not an error.
  TStatement select(FDb, "SELECT name FROM declaration_files WHERE wysbh = ? ORDER BY seq");
  select.Bind(1, wysbh);
  QStringList names;
  while (select.Step()) names << select.Text(0);
  return names;
}

QByteArray TDeclarationStore::File(const QString& wysbh, const QString& name) {
  // The table allows one name twice within a declaration; the lowest seq is then returned.
  TStatement select(FDb, "SELECT data FROM declaration_files WHERE wysbh = ? AND name = ? ORDER BY seq LIMIT 1");
  select.Bind(1, wysbh).Bind(2, name);
  // A file that is not there and a file stored without content both come back empty.
  return select.Step() ? select.Blob(0) : QByteArray();
}

void TDeclarationStore::SaveVoid(const TStoredVoid& v) {
  InTransaction(FDb, [&] {
    // A repeated request with the same wysbh and zfpch replaces the earlier record.
    TStatement insert(FDb, "INSERT OR REPLACE INTO voids(wysbh, zfpch, received, sfcg, fkxx) VALUES(?, ?, ?, ?, ?)");
    insert.Bind(1, v.wysbh).Bind(2, v.zfpch).Bind(3, v.received).Bind(4, qint64{v.sfcg}).Bind(5, v.fkxx).Run();
    // A failed void is recorded but leaves the declaration as it is, and it does not clear a mark
    // set earlier. An unknown declaration number simply updates no row.
    if (v.sfcg == kVoidSucceeded)
      TStatement(FDb, "UPDATE declarations SET voided = 1 WHERE wysbh = ?").Bind(1, v.wysbh).Run();
  });
}

std::optional<TStoredVoid> TDeclarationStore::Void(const QString& wysbh, const QString& zfpch) {
  TStatement select(FDb, "SELECT wysbh, zfpch, received, sfcg, fkxx FROM voids WHERE wysbh = ? AND zfpch = ?");
  select.Bind(1, wysbh).Bind(2, zfpch);
  if (!select.Step()) return std::nullopt;
  // The columns are selected in the order of the members of TStoredVoid, which this initializer
  // relies on.
  return TStoredVoid{select.Text(0), select.Text(1), select.Text(2), static_cast<int>(select.Int(3)), select.Text(4)};
}
