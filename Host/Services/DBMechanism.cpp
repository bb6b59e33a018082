/*
 * Gives access to one SQLite file: it opens and closes the connection, creates queries and
 * commands, and looks up tables and fields. Queries and commands receive the same shared database
 * object, so they work on one connection and in its transaction. Failures leave their text in
 * FLastError; connecting also throws it.
 */
#include "DBMechanism.h"

#include "DBCommand.h"
#include "DBQuery.h"
#include "HostSchema.h"

#include "Platform/Exceptions.h"

#include <sqlite3.h>

namespace {

const QString kProviderPrefix = QStringLiteral("Provider=SQLITE;Data Source=");

}  // namespace

TDBMechanism::TDBMechanism(const QString& path) : TDBMechanism(path, &CreateHostSchema) {}

TDBMechanism::TDBMechanism(const QString& path, TSqliteDatabase::TOpenHook openHook)
    : FDb(std::make_shared<TSqliteDatabase>(path)) {
  // Set before anything can open the file, since the hook belongs to the opening.
  FDb->SetOpenHook(openHook);
}

QString TDBMechanism::GetConnectionText() { return kProviderPrefix + FDb->Path(); }

void TDBMechanism::SetConnectionText(const QString& text) {
  // "Data Source=<path>" among the pairs; a bare text is the path itself.
  QString path = text.trimmed();
  for (const QString& pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype eq = pair.indexOf(QLatin1Char('='));
    // Splits at the first "=", so a path may contain that sign. "Provider=SQLITE;Data
    // Source=/data/a.db" gives "/data/a.db"; if the key occurs twice, the last one counts.
    if (eq > 0 && pair.left(eq).trimmed().compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
      path = pair.mid(eq + 1).trimmed();
  }
  if (!FDb->SetPath(path)) throw Exception(QStringLiteral("数据库已连接，不能更改连接。"));
}

void TDBMechanism::SetConnected(bool connected) {
  if (!connected) {
    FDb->Close();
    return;
  }
  QString error;
  if (!FDb->Open(error)) {
    FLastError = error;
    throw Exception(error);
  }
}

IntfPtr<IDBQuery> TDBMechanism::NewQuery() { return IntfPtr<IDBQuery>(new TDBQuery(FDb)); }

IntfPtr<IDBCommand> TDBMechanism::NewCommand() { return IntfPtr<IDBCommand>(new TDBCommand(FDb)); }

// Tells whether the statement gives a row. False can also mean a failure, with its reason in
// FLastError.
bool TDBMechanism::Exists(const char* sql, const QString& first, const QString& second) {
  sqlite3* db = FDb->Handle(FLastError);
  if (!db) return false;
  TSqliteStatement stmt;
  int tail = 0;
  if (!stmt.Prepare(db, QByteArray(sql), 0, tail, FLastError)) return false;
  const QByteArray a = first.toUtf8();
  const QByteArray b = second.toUtf8();
  sqlite3_bind_text(stmt.get(), 1, a.constData(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
  // The table lookup has one parameter, and binding a second would be out of range.
  if (sqlite3_bind_parameter_count(stmt.get()) > 1)
    sqlite3_bind_text(stmt.get(), 2, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) FLastError = QString::fromUtf8(sqlite3_errmsg(db));
  return rc == SQLITE_ROW;
}

bool TDBMechanism::TableExists(const QString& table) {
  return Exists("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE", table, {});
}

bool TDBMechanism::FieldExists(const QString& table, const QString& field) {
  return Exists("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE", table, field);
}
