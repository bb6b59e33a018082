#pragma once

// One SQLite database file, shared by the database service and every query
// and command it made (they keep it alive). Transactions nest; see
// IDBMechanism for what an inner rollback does.

#include <QString>

#include <cstdint>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

class TSqliteDatabase {
 public:
  explicit TSqliteDatabase(QString path);
  ~TSqliteDatabase();
  TSqliteDatabase(const TSqliteDatabase&) = delete;
  TSqliteDatabase& operator=(const TSqliteDatabase&) = delete;

  const QString& Path() const { return FPath; }
  // Refused (false) while the database is open.
  bool SetPath(const QString& path);

  bool IsOpen() const { return FHandle != nullptr; }
  // Run each time the file has been opened, before anything else uses it;
  // when it fails, the file is closed again and the open fails with its reason.
  using TOpenHook = bool (*)(TSqliteDatabase& db, QString& error);
  void SetOpenHook(TOpenHook hook) { FOpenHook = hook; }
  // Opens the file (creating it and its folder, readable by the owner only).
  bool Open(QString& error);
  // Closes the file; an open transaction is rolled back.
  void Close();
  // The open handle, opening the file first; null with the reason in error.
  // A transaction that SQLite ended on its own is noted as failed here, so
  // that the caller's next statement does not run outside of it.
  sqlite3* Handle(QString& error);
  // Increases whenever the file is closed: prepared statements of an older
  // generation must be prepared again.
  uint64_t Generation() const { return FGeneration; }

  bool Begin(QString& error);
  bool Commit(QString& error);
  bool Rollback(QString& error);
  bool InTransaction() const { return FDepth > 0; }
  // The rows changed on this connection so far, when all it wrote is
  // committed, as another connection reads it; -1 while it is closed or a
  // transaction is open.
  int64_t SettledChanges() const;

  // Runs SQL without results or parameters (schema work, pragmas).
  bool Exec(const char* sql, QString& error);
  QString LastErrorText() const;

 private:
  void KeepTransactionOpen();

  QString FPath;
  TOpenHook FOpenHook = nullptr;
  sqlite3* FHandle = nullptr;
  uint64_t FGeneration = 0;
  int FDepth = 0;
  bool FDoomed = false;  // an inner rollback happened: the outermost end rolls back
};

using TSqliteDatabasePtr = std::shared_ptr<TSqliteDatabase>;

// A prepared statement that finalizes itself.
class TSqliteStatement {
 public:
  TSqliteStatement() = default;
  ~TSqliteStatement() { Reset(); }
  TSqliteStatement(const TSqliteStatement&) = delete;
  TSqliteStatement& operator=(const TSqliteStatement&) = delete;

  // Prepares the first statement of sql; tail receives the offset of what follows it.
  bool Prepare(sqlite3* db, const QByteArray& sql, int offset, int& tail, QString& error);
  void Reset();
  sqlite3_stmt* get() const { return FStmt; }
  explicit operator bool() const { return FStmt != nullptr; }

 private:
  sqlite3_stmt* FStmt = nullptr;
};
