// The resident declarations, their rows and voids in the tax office's file.

#include "ResidentStore.h"

#include "OfficeStatement.h"

#include "Platform/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <sqlite3.h>

namespace {

// IF NOT EXISTS lets this script run again on a file that already has the tables, but it also
// means that a column added here does not reach a table created earlier. resident_rows has an
// index and no key, so saving has to clear old rows itself.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS resident_declarations(
  wysbh TEXT PRIMARY KEY, nsrsbh TEXT NOT NULL, sdyf TEXT NOT NULL, sblx INTEGER NOT NULL,
  received_ms INTEGER NOT NULL, accepted INTEGER NOT NULL, message TEXT, row_messages TEXT,
  voided INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS resident_declarations_month ON resident_declarations(nsrsbh, sdyf);
CREATE TABLE IF NOT EXISTS resident_rows(
  wysbh TEXT NOT NULL, zzlx TEXT, zzhm TEXT, xm TEXT, sdxm TEXT, sre INTEGER, mssd INTEGER, zxkc INTEGER,
  qtkc INTEGER, zykcdjze INTEGER, ynse INTEGER, yingkjse INTEGER, ykjse INTEGER, ybtse INTEGER);
CREATE INDEX IF NOT EXISTS resident_rows_wysbh ON resident_rows(wysbh);
CREATE TABLE IF NOT EXISTS resident_reports(wysbh TEXT PRIMARY KEY, data BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS resident_schedules(wysbh TEXT NOT NULL, name TEXT NOT NULL, data BLOB NOT NULL,
  PRIMARY KEY(wysbh, name));
CREATE TABLE IF NOT EXISTS resident_voids(
  wysbh TEXT NOT NULL, zfpch TEXT NOT NULL, received_ms INTEGER NOT NULL, accepted INTEGER NOT NULL, message TEXT,
  PRIMARY KEY(wysbh, zfpch));
)";

// The order is shared by position: SaveDeclaration binds parameters 1 to 9 in it and
// ReadDeclaration reads columns 0 to 8. A change here has to be made in both.
constexpr const char* kColumns = "wysbh, nsrsbh, sdyf, sblx, received_ms, accepted, message, row_messages, voided";

// Needs a statement whose SELECT list is kColumns and whose last Step found a row.
TResidentDeclaration ReadDeclaration(const TOfficeStatement& s) {
  TResidentDeclaration d;
  d.wysbh = s.Text(0);
  d.nsrsbh = s.Text(1);
  d.sdyf = s.Text(2);
  d.sblx = static_cast<int>(s.Int(3));
  d.receivedMs = s.Int(4);
  d.accepted = s.Int(5) != 0;
  d.message = s.Text(6);
  // The row messages share one text column as a JSON array. Text that does not parse as an array,
  // such as an empty one, yields an empty list instead of an error.
  for (const QJsonValue& line : QJsonDocument::fromJson(s.Text(7).toUtf8()).array()) d.rowMessages << line.toString();
  d.voided = s.Int(8) != 0;
  return d;
}

}  // namespace

TResidentStore::TResidentStore(const QString& path) : FDb(OpenOfficeDatabase(path, kSchema)) {}

// SQLite does not close a connection that still has unfinalized statements, so no statement made
// on FDb may outlive the store.
TResidentStore::~TResidentStore() { sqlite3_close(FDb); }

// Saving a number again replaces its declaration, rows and report, and the voided flag is taken
// from d as well. Schedules are left alone; they change only through SaveSchedules.
void TResidentStore::SaveDeclaration(const TResidentDeclaration& d, const std::vector<TResidentRow>& rows,
                                     const QByteArray& report) {
  InTransaction(FDb, [&] {
    // Without a key on resident_rows a repeated save would add to the old rows, and CountingRows
    // would return both sets.
    TOfficeStatement(FDb, "DELETE FROM resident_rows WHERE wysbh = ?").Bind(1, d.wysbh).Run();
    const QString sql = QStringLiteral("INSERT OR REPLACE INTO resident_declarations (%1) VALUES (?,?,?,?,?,?,?,?,?)")
                            .arg(QLatin1String(kColumns));
    // Two messages a and b are stored as ["a","b"], and no messages as [], which ReadDeclaration
    // turns back into an empty list.
    QJsonArray messages;
    for (const QString& line : d.rowMessages) messages.append(line);
    TOfficeStatement(FDb, sql.toUtf8().constData())
        .Bind(1, d.wysbh)
        .Bind(2, d.nsrsbh)
        .Bind(3, d.sdyf)
        .Bind(4, qint64{d.sblx})
        .Bind(5, d.receivedMs)
        .Bind(6, qint64{d.accepted ? 1 : 0})
        .Bind(7, d.message)
        .Bind(8, QString::fromUtf8(QJsonDocument(messages).toJson(QJsonDocument::Compact)))
        .Bind(9, qint64{d.voided ? 1 : 0})
        .Run();
    // Prepared once and run again for each row.
    TOfficeStatement insert(FDb,
                            "INSERT INTO resident_rows (wysbh, zzlx, zzhm, xm, sdxm, sre, mssd, zxkc, qtkc, zykcdjze, "
                            "ynse, yingkjse, ykjse, ybtse) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (const TResidentRow& r : rows) {
      insert.Bind(1, d.wysbh).Bind(2, r.zzlx).Bind(3, r.zzhm).Bind(4, r.xm).Bind(5, r.sdxm);
      // Parameters 1 to 5 are the texts bound above, so the nine amounts fill 6 to 14. Their order
      // in the braces must match the column list of the INSERT, as all are qint64 and a swap would
      // go unnoticed.
      int i = 6;
      for (const qint64 amount : {r.sre, r.mssd, r.zxkc, r.qtkc, r.zykcdjze, r.ynse, r.yingkjse, r.ykjse, r.ybtse})
        insert.Bind(i++, amount);
      insert.Run();
      // SQLite accepts new bindings only after a statement that has run is reset.
      insert.Reset();
    }
    TOfficeStatement(FDb, "INSERT OR REPLACE INTO resident_reports (wysbh, data) VALUES (?, ?)")
        .Bind(1, d.wysbh)
        .BindBlob(2, report)
        .Run();
  });
}

// Finds a declaration whatever its outcome, refused and voided ones included; callers look at the
// flags.
std::optional<TResidentDeclaration> TResidentStore::Declaration(const QString& wysbh) {
  const QString sql =
      QStringLiteral("SELECT %1 FROM resident_declarations WHERE wysbh = ?").arg(QLatin1String(kColumns));
  TOfficeStatement s(FDb, sql.toUtf8().constData());
  s.Bind(1, wysbh);
  if (!s.Step()) return std::nullopt;
  return ReadDeclaration(s);
}

// Several accepted declarations can exist for one month; the one received last wins, the same
// choice CountingRows makes.
std::optional<TResidentDeclaration> TResidentStore::AcceptedDeclaration(const QString& nsrsbh, const QString& sdyf) {
  const QString sql = QStringLiteral(
                          "SELECT %1 FROM resident_declarations WHERE nsrsbh = ? AND sdyf = ? AND accepted = 1 AND "
                          "voided = 0 ORDER BY received_ms DESC LIMIT 1")
                          .arg(QLatin1String(kColumns));
  TOfficeStatement s(FDb, sql.toUtf8().constData());
  s.Bind(1, nsrsbh).Bind(2, sdyf);
  if (!s.Step()) return std::nullopt;
  return ReadDeclaration(s);
}

// An empty result can mean that no report is kept or that the kept one is empty.
QByteArray TResidentStore::Report(const QString& wysbh) {
  TOfficeStatement s(FDb, "SELECT data FROM resident_reports WHERE wysbh = ?");
  s.Bind(1, wysbh);
  return s.Step() ? s.Blob(0) : QByteArray();
}

// Replaces the whole set, so an empty vector removes the schedules kept before. File names must
// differ within one call, since wysbh and name form the key and the INSERT does not replace.
void TResidentStore::SaveSchedules(const QString& wysbh, const std::vector<TZipEntry>& files) {
  InTransaction(FDb, [&] {
    TOfficeStatement(FDb, "DELETE FROM resident_schedules WHERE wysbh = ?").Bind(1, wysbh).Run();
    TOfficeStatement insert(FDb, "INSERT INTO resident_schedules (wysbh, name, data) VALUES (?,?,?)");
    for (const TZipEntry& file : files) {
      insert.Bind(1, wysbh).Bind(2, file.name).BindBlob(3, file.data).Run();
      insert.Reset();
    }
  });
}

// Sorted by name, so the order in which the files were saved is not kept.
std::vector<TZipEntry> TResidentStore::Schedules(const QString& wysbh) {
  TOfficeStatement s(FDb, "SELECT name, data FROM resident_schedules WHERE wysbh = ? ORDER BY name");
  s.Bind(1, wysbh);
  std::vector<TZipEntry> files;
  while (s.Step()) files.push_back({s.Text(0), s.Blob(1)});
  return files;
}

// The key is the pair of wysbh and zfpch: the same pair overwrites its earlier outcome, while
// another zfpch adds a further request for the declaration.
void TResidentStore::SaveVoid(const TResidentVoid& v) {
  InTransaction(FDb, [&] {
    TOfficeStatement(FDb,
                     "INSERT OR REPLACE INTO resident_voids (wysbh, zfpch, received_ms, accepted, message) "
                     "VALUES (?,?,?,?,?)")
        .Bind(1, v.wysbh)
        .Bind(2, v.zfpch)
        .Bind(3, v.receivedMs)
        .Bind(4, qint64{v.accepted ? 1 : 0})
        .Bind(5, v.message)
        .Run();
    // In the same transaction as the request, so an accepted void is never kept beside a
    // declaration that still counts. A refused void leaves the flag as it was.
    if (v.accepted)
      TOfficeStatement(FDb, "UPDATE resident_declarations SET voided = 1 WHERE wysbh = ?").Bind(1, v.wysbh).Run();
  });
}

std::optional<TResidentVoid> TResidentStore::Void(const QString& wysbh, const QString& zfpch) {
  TOfficeStatement s(FDb,
                     "SELECT wysbh, zfpch, received_ms, accepted, message FROM resident_voids WHERE wysbh = ? AND "
                     "zfpch = ?");
  s.Bind(1, wysbh).Bind(2, zfpch);
  if (!s.Step()) return std::nullopt;
  return TResidentVoid{s.Text(0), s.Text(1), s.Int(2), s.Int(3) != 0, s.Text(4)};
}

std::vector<std::pair<QString, TResidentRow>> TResidentStore::CountingRows(const QString& nsrsbh, const QString& from,
                                                                           const QString& to) {
  // The subquery repeats the accepted and voided conditions because otherwise a later refused
  // declaration would supply the maximum and the month would drop out entirely. With accepted
  // declarations received at 100 and 200, the rows of 200 count; once 200 is voided, those of 100
  // count again.
  TOfficeStatement s(
      FDb,
      "SELECT D.sdyf, R.zzlx, R.zzhm, R.xm, R.sdxm, R.sre, R.mssd, R.zxkc, R.qtkc, R.zykcdjze, R.ynse, R.yingkjse, "
      "R.ykjse, R.ybtse FROM resident_rows R JOIN resident_declarations D ON D.wysbh = R.wysbh WHERE D.nsrsbh = ? AND "
      "D.sdyf >= ? AND D.sdyf <= ? AND D.accepted = 1 AND D.voided = 0 AND D.received_ms = (SELECT MAX(E.received_ms) "
      "FROM resident_declarations E WHERE E.nsrsbh = D.nsrsbh AND E.sdyf = D.sdyf AND E.accepted = 1 AND "
      "E.voided = 0) ORDER BY D.sdyf");
  // Both ends are included. Months compare as text, which follows the calendar because yyyyMM has
  // a fixed width: "202312" sorts before "202401".
  s.Bind(1, nsrsbh).Bind(2, from).Bind(3, to);
  std::vector<std::pair<QString, TResidentRow>> rows;
  while (s.Step()) {
    TResidentRow r;
    r.zzlx = s.Text(1);
    r.zzhm = s.Text(2);
    r.xm = s.Text(3);
    r.sdxm = s.Text(4);
    // Listed in the order of the SELECT, where the amounts are columns 5 to 13. The loop's bound
    // of 9 must follow the length of this array.
    qint64* amounts[] = {&r.sre, &r.mssd, &r.zxkc, &r.qtkc, &r.zykcdjze, &r.ynse, &r.yingkjse, &r.ykjse, &r.ybtse};
    for (int i = 0; i < 9; ++i) *amounts[i] = s.Int(5 + i);
    rows.emplace_back(s.Text(0), r);
  }
  return rows;
}
