#pragma once

// What the tax office's SQLite stores share: one prepared statement that
// raises on failure, and a unit of work inside one transaction.

#include "Platform/Exceptions.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

// One prepared statement, finalised when it goes out of scope.
class TOfficeStatement {
 public:
  TOfficeStatement(sqlite3* db, const char* sql) : FDb(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &FStmt, nullptr) != SQLITE_OK) Fail();
  }
  ~TOfficeStatement() { sqlite3_finalize(FStmt); }
  TOfficeStatement(const TOfficeStatement&) = delete;
  TOfficeStatement& operator=(const TOfficeStatement&) = delete;

  TOfficeStatement& Bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    Check(sqlite3_bind_text(FStmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
    return *this;
  }
  TOfficeStatement& Bind(int index, qint64 value) {
    Check(sqlite3_bind_int64(FStmt, index, value));
    return *this;
  }
  TOfficeStatement& BindBlob(int index, const QByteArray& data) {
    Check(sqlite3_bind_blob64(FStmt, index, data.constData(), static_cast<sqlite3_uint64>(data.size()),
                              SQLITE_TRANSIENT));
    return *this;
  }
  // True while there is a row.
  bool Step() {
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  void Run() {
    Step();
    sqlite3_reset(FStmt);
  }
  void Reset() {
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
  }
  QString Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(FStmt, column));
  }
  qint64 Int(int column) const { return sqlite3_column_int64(FStmt, column); }
  QByteArray Blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(FStmt, column));
    return QByteArray(data, sqlite3_column_bytes(FStmt, column));
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) Fail();
  }
  [[noreturn]] void Fail() {
    throw Exception(QStringLiteral("税务机关数据库操作失败：%1").arg(QString::fromUtf8(sqlite3_errmsg(FDb))));
  }

  sqlite3* FDb;
  sqlite3_stmt* FStmt = nullptr;
};

// Opens or creates the store's file (serialised, with a busy timeout) and
// runs its schema; raises Exception when it cannot.
inline sqlite3* OpenOfficeDatabase(const QString& path, const char* schema) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close(db);
    throw Exception(QStringLiteral("无法打开税务机关数据库%1：%2").arg(path, reason));
  }
  sqlite3_busy_timeout(db, 5000);
  char* message = nullptr;
  if (sqlite3_exec(db, schema, nullptr, nullptr, &message) != SQLITE_OK) {
    const QString reason = QString::fromUtf8(message);
    sqlite3_free(message);
    sqlite3_close(db);
    throw Exception(QStringLiteral("税务机关数据库操作失败：%1").arg(reason));
  }
  return db;
}

// Runs the work inside one transaction; anything that raises rolls it back.
template <typename F>
inline void InTransaction(sqlite3* db, F&& work) {
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  try {
    work();
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw Exception(QStringLiteral("税务机关数据库操作失败：%1").arg(reason));
  }
}
