// The automatic database backup: the settings the shell applies, kept in
// the user's configuration, and the copy the host makes when the client
// closes, with SQLite's online backup, keeping the newest copies only.

#include "CaddowHost.h"

#include "Platform/DataRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSettings>

#include <sqlite3.h>

bool CaddowConfirm(const QString& question);

namespace {

const QString kSection = QStringLiteral("DBBackup");
// SetAutoDBSaveRestoreEx demands all of these keys and stores no others.
const QStringList kKeys = {QStringLiteral("Enable"), QStringLiteral("HintWhenBak"), QStringLiteral("BackupPath"),
                           QStringLiteral("AutoDelete"), QStringLiteral("SaveLastCnt")};

QString UserConfigFile() { return DataRootPath() + QStringLiteral("config/UserConfig.ini"); }
QString DatabaseFile() { return DataRootPath() + QStringLiteral("database/brevik.db"); }

// The pairs of a parameter text, their values unescaped.
QHash<QString, QString> Pairs(const QString& text) {
  // Splitting comes before unescaping, so an escaped separator cannot cut a value:
  // "Enable=1;BackupPath=/a&lim%b" gives "1" and "/a;b". Pieces without "=" or with nothing before
  // it are skipped, and the last of two equal keys wins.
  QHash<QString, QString> pairs;
  for (const QString& piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype eq = piece.indexOf(QLatin1Char('='));
    if (eq <= 0) continue;
    QString value = piece.mid(eq + 1);
    value.replace(QStringLiteral("&lim%"), QStringLiteral(";")).replace(QStringLiteral("&eq%"), QStringLiteral("="));
    pairs.insert(piece.left(eq).trimmed(), value.trimmed());
  }
  return pairs;
}

bool PositiveNumber(const QString& text) {
  bool ok = false;
  // Text that is no number, or is too large for an int, clears ok and is refused like 0 or a
  // negative count.
  return text.toInt(&ok) > 0 && ok;
}

bool CopyDatabase(const QString& source, const QString& target) {
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  bool done = false;
  if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_open_v2(QFile::encodeName(target).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) == SQLITE_OK) {
    if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main")) {
      // A page count of -1 copies the whole database in one step.
      done = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
      // The finish call stands first in the condition because it must run even after a failed
      // step: it frees the backup object.
      done = sqlite3_backup_finish(backup) == SQLITE_OK && done;
    }
  }
  // Both handles are closed on every path, since a failed open can still leave one to release;
  // closing a null handle does nothing. Only then is an incomplete target removed, so it cannot
  // pass for a copy.
  sqlite3_close(to);
  sqlite3_close(from);
  if (!done) QFile::remove(target);
  return done;
}

// Keeps the newest copies: their names sort by their time.
void DeleteOldCopies(const QString& folder, int keep) {
  // The fourteen "?" match the digits of yyyyMMddhhmmss, whose fixed width makes name order time
  // order. With 5 copies and keep at 3, the first two go. The list shrinks even if a removal
  // fails, so the loop ends.
  QStringList copies = QDir(folder).entryList({QStringLiteral("brevik_??????????????.db")}, QDir::Files, QDir::Name);
  while (copies.size() > keep) QFile::remove(QDir(folder).filePath(copies.takeFirst()));
}

}  // namespace

// All checks come before the first write, so refused settings leave the stored ones as they were.
// A backup path is required only when the backup is enabled.
bool SetAutoDBSaveRestoreEx(QString& settings) {
  const QHash<QString, QString> pairs = Pairs(settings);
  for (const QString& key : kKeys)
    if (!pairs.contains(key)) return false;
  if (!PositiveNumber(pairs.value(QStringLiteral("SaveLastCnt")))) return false;
  if (pairs.value(QStringLiteral("Enable")) == QLatin1String("1") &&
      pairs.value(QStringLiteral("BackupPath")).isEmpty())
    return false;
  QDir().mkpath(DataRootPath() + QStringLiteral("config"));
  QSettings ini(UserConfigFile(), QSettings::IniFormat);
  for (const QString& key : kKeys) ini.setValue(kSection + QLatin1Char('/') + key, pairs.value(key));
  // Writes the file now, so that the status below covers write errors too.
  ini.sync();
  return ini.status() == QSettings::NoError;
}

// True also means there was nothing to do: the backup is off, the database does not exist, or the
// user declined.
bool CaddowClientClosing() {
  const QSettings ini(UserConfigFile(), QSettings::IniFormat);
  const auto value = [&ini](const char* key) { return ini.value(kSection + QLatin1Char('/') + key).toString(); };
  if (value("Enable") != QLatin1String("1") || !QFile::exists(DatabaseFile())) return true;
  const QString folder = value("BackupPath");
  if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
  if (value("HintWhenBak") == QLatin1String("1") && !CaddowConfirm(QStringLiteral("是否备份数据库？"))) return true;
  const QString target = QDir(folder).filePath(
      QStringLiteral("brevik_%1.db").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))));
  QFile::remove(target);  // a copy made in the same second
  if (!CopyDatabase(DatabaseFile(), target)) return false;
  QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // Old copies go only after the new one succeeded, and the new one counts towards the number
  // kept.
  if (value("AutoDelete") == QLatin1String("1")) DeleteOldCopies(folder, value("SaveLastCnt").toInt());
  return true;
}
