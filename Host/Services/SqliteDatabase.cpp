#include "SqliteDatabase.h"

#include "FaultCountdown.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

constexpr int kBusyTimeoutMs = 5000;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TSqliteDatabase::TSqliteDatabase(QString path) : FPath(std::move(path)) {}

TSqliteDatabase::~TSqliteDatabase() { Close(); }

bool TSqliteDatabase::SetPath(const QString& path) {
  if (IsOpen()) return false;
  FPath = path;
  return true;
}

bool TSqliteDatabase::Open(QString& error) {
  if (FHandle) return true;
  if (FPath.isEmpty()) {
    error = QStringLiteral("未指定数据库文件。");
    return false;
  }
  const QFileInfo file(FPath);
  const bool existed = file.exists();
  QDir().mkpath(file.absolutePath());
  sqlite3* handle = nullptr;
  // A connection is used by one thread only (the managers run on the
  // user-interface thread; a thread of its own opens a connection of its
  // own), so SQLite's lock around every call on it is left out.
  const int rc = sqlite3_open_v2(QFile::encodeName(FPath).constData(), &handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error = QStringLiteral("打开数据库文件%1失败：%2")
                .arg(FPath, handle ? Text(sqlite3_errmsg(handle)) : Text(sqlite3_errstr(rc)));
    sqlite3_close_v2(handle);
    return false;
  }
  FHandle = handle;
  sqlite3_busy_timeout(FHandle, kBusyTimeoutMs);
  sqlite3_extended_result_codes(FHandle, 1);
  // The file holds the company's tax data: readable by its owner only.
  if (!existed) QFile::setPermissions(FPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QString ignored;
  Exec("PRAGMA journal_mode=WAL", ignored);
  // The month's sums count distinct persons over every row: their sorting
  // stays in memory.
  Exec("PRAGMA temp_store=MEMORY", ignored);
  if (FOpenHook && !FOpenHook(*this, error)) {
    Close();
    return false;
  }
  return true;
}

void TSqliteDatabase::Close() {
  if (!FHandle) return;
  if (!sqlite3_get_autocommit(FHandle)) sqlite3_exec(FHandle, "ROLLBACK", nullptr, nullptr, nullptr);
  FDepth = 0;
  FDoomed = false;
  // Statements still prepared by queries and commands are finalized by them
  // later; the handle closes when the last one is gone.
  sqlite3_close_v2(FHandle);
  FHandle = nullptr;
  ++FGeneration;
}

sqlite3* TSqliteDatabase::Handle(QString& error) {
  if (!FHandle && !Open(error)) return nullptr;
  KeepTransactionOpen();
  return FHandle;
}

void TSqliteDatabase::KeepTransactionOpen() {
  // SQLite rolls a transaction back by itself after some failures (a full
  // disk, ...). The caller still thinks it is inside it: the rest of its work
  // must neither run in autocommit mode nor be committed.
  if (FDepth > 0 && sqlite3_get_autocommit(FHandle)) {
    FDoomed = true;
    sqlite3_exec(FHandle, "BEGIN", nullptr, nullptr, nullptr);
  }
}

bool TSqliteDatabase::Exec(const char* sql, QString& error) {
  if (!FHandle && !Open(error)) return false;
  char* message = nullptr;
  if (sqlite3_exec(FHandle, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? Text(message) : LastErrorText();
  sqlite3_free(message);
  return false;
}

int64_t TSqliteDatabase::SettledChanges() const {
  if (!FHandle || FDepth > 0 || !sqlite3_get_autocommit(FHandle)) return -1;
  return sqlite3_total_changes64(FHandle);
}

QString TSqliteDatabase::LastErrorText() const { return FHandle ? Text(sqlite3_errmsg(FHandle)) : QString(); }

bool TSqliteDatabase::Begin(QString& error) {
  if (!Handle(error)) return false;
  if (FDepth == 0) {
    if (!Exec("BEGIN", error)) return false;
    FDoomed = false;
  }
  ++FDepth;
  return true;
}

bool TSqliteDatabase::Commit(QString& error) {
  if (FDepth == 0) {
    error = QStringLiteral("没有可提交的事务。");
    return false;
  }
  if (--FDepth > 0) return true;
  if (FDoomed) {
    FDoomed = false;
    QString ignored;
    if (FHandle && !sqlite3_get_autocommit(FHandle)) Exec("ROLLBACK", ignored);
    error = QStringLiteral("事务中的操作已被回滚，提交失败。");
    return false;
  }
  if (FaultDue()) {
    error = QString::fromUtf16(kInjectedFaultText);
  } else if (Exec("COMMIT", error)) {
    return true;
  }
  QString ignored;
  if (FHandle && !sqlite3_get_autocommit(FHandle)) Exec("ROLLBACK", ignored);
  return false;
}

bool TSqliteDatabase::Rollback(QString& error) {
  if (FDepth == 0) {
    error = QStringLiteral("没有可回滚的事务。");
    return false;
  }
  --FDepth;
  bool ok = true;
  if (FHandle && !sqlite3_get_autocommit(FHandle)) ok = Exec("ROLLBACK", error);
  if (FDepth == 0) {
    FDoomed = false;
    return ok;
  }
  // An inner rollback undoes the enclosing work at once; what the enclosing
  // levels still do runs in a new transaction that their end rolls back.
  FDoomed = true;
  return Exec("BEGIN", error) && ok;
}

bool TSqliteStatement::Prepare(sqlite3* db, const QByteArray& sql, int offset, int& tail, QString& error) {
  Reset();
  const char* start = sql.constData() + offset;
  const char* rest = nullptr;
  const int rc = sqlite3_prepare_v2(db, start, static_cast<int>(sql.size() - offset), &FStmt, &rest);
  if (rc != SQLITE_OK) {
    error = Text(sqlite3_errmsg(db));
    Reset();
    return false;
  }
  tail = rest ? static_cast<int>(rest - sql.constData()) : static_cast<int>(sql.size());
  return true;
}

void TSqliteStatement::Reset() {
  if (FStmt) sqlite3_finalize(FStmt);
  FStmt = nullptr;
}
