/*
 * Does one piece of SQLite work by hand and returns the seconds it took. SchemaOf reads the CREATE
 * statements out of an existing database; the two insert functions run that text in a new file, so
 * their rows pay for the same indexes. Both then fill the table through one prepared statement in
 * one transaction. The select function reads an existing database and copies each row into typed
 * values. Every function opens and closes its own connection, and an open that fails comes back as
 * an empty string or 0 seconds, not as an error.
 */
#include "BenchBaselines.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <variant>
#include <vector>

namespace {

// Returns a connection the caller must close, or null. SQLITE_OPEN_NOMUTEX leaves out SQLite's own
// locking, so one connection must not be used by two threads at once.
sqlite3* OpenDatabase(const QString& path, int flags) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when the open fails, and it has to be closed too;
    // closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // As the host's database service opens its database.
  sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
  return db;
}

}  // namespace

QString SchemaOf(const QString& database, const QString& table) {
  sqlite3* db = OpenDatabase(database, SQLITE_OPEN_READONLY);
  if (!db) return {};
  sqlite3_stmt* query = nullptr;
  // Descending order puts "table" before "index", so CREATE TABLE runs before the CREATE INDEX
  // statements that need it. Indexes SQLite makes itself for PRIMARY KEY or UNIQUE have no text;
  // the table's own statement brings them back.
  sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL ORDER BY type DESC", -1,
                     &query, nullptr);
  const QByteArray name = table.toUtf8();
  // SQLITE_STATIC makes no copy, so the name's bytes must stay alive until the last step.
  sqlite3_bind_text(query, 1, name.constData(), static_cast<int>(name.size()), SQLITE_STATIC);
  QString schema;
  while (sqlite3_step(query) == SQLITE_ROW)
    schema += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, 0))) + QStringLiteral(";\n");
  sqlite3_finalize(query);
  sqlite3_close(db);
  return schema;
}

double PreparedInsertSeconds(const QString& path, const QString& schema, int rows) {
  // A file left by an earlier run would already hold the table and its rows.
  QFile::remove(path);
  sqlite3* db = OpenDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!db) return 0;
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  // One call runs the whole text, since sqlite3_exec takes several statements parted by
  // semicolons.
  sqlite3_exec(db, schema.toUtf8().constData(), nullptr, nullptr, nullptr);
  QElapsedTimer timer;
  timer.start();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, QSRQ, ZZRQ, SDYF, SDXM, KJYF, SJLY, SRE, MSSD, JCFY, "
                     "QT, SSKCS, SQKCXMHJ, SREHS, SJJZE, JZLX, ZYKCDJZE, MSXMHJ, KCJJCXMHJ, YNSSDE, SL, YNSE, JMSE, "
                     "YINGKJSE, YKJSE, YBTSE, BZ) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, "
                     "?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28)",
                     -1, &insert, nullptr);
  for (int i = 0; i < rows; ++i) {
    const QByteArray nsrId = QByteArray("N") + QByteArray::number(i);
    sqlite3_bind_int(insert, 1, 7);
    // The key's buffer goes at the end of the iteration while the binding outlives the reset, so
    // SQLite takes its own copy.
    sqlite3_bind_text(insert, 2, nsrId.constData(), static_cast<int>(nsrId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, "2019-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, "2019-01-31", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 5, "201901", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 6, "0102", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 7, "201902", -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 8, 0);
    // Parameters 9 to 27 are the amounts: SRE, the ninth, gets 10000 and the others 0.
    for (int column = 9; column <= 27; ++column) sqlite3_bind_double(insert, column, column == 9 ? 10000.0 : 0.0);
    // JZLX lies inside the range just bound as doubles, so it is bound again as an integer; this
    // line has to follow the loop.
    sqlite3_bind_int(insert, 17, 0);
    sqlite3_bind_text(insert, 28, "", -1, SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // Taken after COMMIT, so writing the transaction counts, but before the close, whose WAL
  // checkpoint does not.
  const double seconds = Seconds(timer);
  sqlite3_close(db);
  return seconds;
}

double PreparedInsertOfEveryColumnSeconds(const QString& path, const QString& schema, const QString& table, int rows) {
  QFile::remove(path);
  sqlite3* db = OpenDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!db) return 0;
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, schema.toUtf8().constData(), nullptr, nullptr, nullptr);
  // The columns and their declared types.
  enum class TKind { Integer, Real, Text, Key };
  std::vector<TKind> kinds;
  QStringList names, marks;
  sqlite3_stmt* info = nullptr;
  sqlite3_prepare_v2(db, QStringLiteral("PRAGMA table_info(%1)").arg(table).toUtf8().constData(), -1, &info, nullptr);
  while (sqlite3_step(info) == SQLITE_ROW) {
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
    const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 2))).toUpper();
    names << name;
    // The name is already in the list, so its size is the parameter's number: the first column
    // gets ?1.
    marks << QStringLiteral("?%1").arg(names.size());
    // NSRID is tested first, whatever its declared type, because it has to differ per row. INTEGER
    // and BIGINT both contain INT; a type with neither INT nor REAL is bound as text.
    kinds.push_back(name == QLatin1String("NSRID")         ? TKind::Key
                    : type.contains(QLatin1String("INT"))  ? TKind::Integer
                    : type.contains(QLatin1String("REAL")) ? TKind::Real
                                                           : TKind::Text);
  }
  sqlite3_finalize(info);
  const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                             .toUtf8();
  QElapsedTimer timer;
  // Reading the columns and building the statement stay outside the time; preparing it is inside.
  timer.start();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
  for (int i = 0; i < rows; ++i) {
    const QByteArray key = QByteArray("N") + QByteArray::number(i);
    for (int c = 0; c < static_cast<int>(kinds.size()); ++c) {
      switch (kinds[static_cast<size_t>(c)]) {
        case TKind::Key:
          sqlite3_bind_text(insert, c + 1, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
          break;
        case TKind::Integer:
          sqlite3_bind_int(insert, c + 1, 12);
          break;
        case TKind::Real:
          sqlite3_bind_double(insert, c + 1, 1000.0);
          break;
        case TKind::Text:
          sqlite3_bind_text(insert, c + 1, "202412", -1, SQLITE_STATIC);
          break;
      }
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double seconds = Seconds(timer);
  sqlite3_close(db);
  return seconds;
}

double PlainSelectSeconds(const QString& database, const QString& sql, int64_t& rows) {
  // Set before the open, so a database that cannot be opened reports no rows.
  rows = 0;
  sqlite3* db = OpenDatabase(database, SQLITE_OPEN_READONLY);
  if (!db) return 0;
  using TValue = std::variant<std::monostate, int64_t, double, QString>;
  std::vector<TValue> values;
  QElapsedTimer timer;
  timer.start();
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &query, nullptr);
  const int columns = sqlite3_column_count(query);
  // One row's values at a time: the baseline reads, it does not keep.
  values.reserve(static_cast<size_t>(columns));
  while (sqlite3_step(query) == SQLITE_ROW) {
    values.clear();
    for (int c = 0; c < columns; ++c) {
      // SQLite types each value, not the column, so the type is asked again for every row.
      switch (sqlite3_column_type(query, c)) {
        case SQLITE_INTEGER:
          values.emplace_back(static_cast<int64_t>(sqlite3_column_int64(query, c)));
          break;
        case SQLITE_FLOAT:
          values.emplace_back(sqlite3_column_double(query, c));
          break;
        case SQLITE_TEXT:
          // The byte count is halved because a QChar has two bytes: "abc" gives 6 bytes and 3
          // characters. The QString copies the text, as SQLite's buffer is good only until the
          // next step.
          values.emplace_back(QString(static_cast<const QChar*>(sqlite3_column_text16(query, c)),
                                      sqlite3_column_bytes16(query, c) / 2));
          break;
        default:
          // Both NULL and blobs end here, as an empty value.
          values.emplace_back(std::monostate());
          break;
      }
    }
    ++rows;
  }
  sqlite3_finalize(query);
  const double seconds = Seconds(timer);
  sqlite3_close(db);
  return seconds;
}
