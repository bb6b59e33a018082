/*
 * Runs data-changing SQL in two ways: Execute keeps a single statement prepared for repeated runs,
 * and ExecuteSQL prepares and runs a script statement by statement. Both bind the same named
 * parameters through Run, which discards result rows and records the affected count or the error.
 */
#include "DBCommand.h"

#include "FaultCountdown.h"

#include <sqlite3.h>

void TDBCommand::SetSQL(const QString& sql) {
  if (sql == FSQL) return;
  FSQL = sql;
  FPrepared.Reset();
  FBindMap.Reset();
}

bool TDBCommand::Run(sqlite3_stmt* stmt, TDBParams::TBindMap* map) {
  if (FaultDue()) {
    FLastError = QString::fromUtf16(kInjectedFaultText);
    return false;
  }
  sqlite3_reset(stmt);
  // Bindings survive a reset, so without a fitting map old values could remain in parameters that
  // now have none.
  if (!map || !FParams->Fits(stmt, *map)) sqlite3_clear_bindings(stmt);
  if (!FParams->Bind(stmt, FLastError, map)) return false;
  sqlite3* db = sqlite3_db_handle(stmt);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    FLastError = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_reset(stmt);
    return false;
  }
  FRowsAffected = sqlite3_changes(db);
  sqlite3_reset(stmt);
  return true;
}

bool TDBCommand::Execute() {
  FLastError.clear();
  FRowsAffected = 0;
  sqlite3* db = FDb->Handle(FLastError);
  if (!db) return false;
  if (!FPrepared || FPreparedGeneration != FDb->Generation()) {
    const QByteArray sql = FSQL.toUtf8();
    int tail = 0;
    // A new statement may get the freed one's address, and the old map would then seem to fit.
    FBindMap.Reset();
    if (!FPrepared.Prepare(db, sql, 0, tail, FLastError)) return false;
    if (!FPrepared) {
      FLastError = QStringLiteral("执行的语句为空。");
      return false;
    }
    const QByteArray rest = sql.mid(tail).trimmed();
    // Nothing has run yet, so a text of several statements can go to ExecuteSQL from its start.
    if (!rest.isEmpty() && rest != ";") {
      FPrepared.Reset();
      return ExecuteSQL(FSQL);
    }
    FPreparedGeneration = FDb->Generation();
  }
  return Run(FPrepared.get(), &FBindMap);
}

bool TDBCommand::ExecuteSQL(const QString& script) {
  FLastError.clear();
  FRowsAffected = 0;
  sqlite3* db = FDb->Handle(FLastError);
  if (!db) return false;
  const QByteArray sql = script.toUtf8();
  int offset = 0;
  int total = 0;
  while (offset < sql.size()) {
    TSqliteStatement stmt;
    int tail = 0;
    if (!stmt.Prepare(db, sql, offset, tail, FLastError)) return false;
    // Without progress in the text the loop would not end.
    if (tail <= offset) break;
    offset = tail;
    if (!stmt) continue;  // blanks or a comment
    if (!Run(stmt.get())) return false;
    total += FRowsAffected;
  }
  FRowsAffected = total;
  return true;
}
