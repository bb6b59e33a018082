/*
 * Appends one entry to the operation log per call, opening and closing the file each time, so no
 * handle is held in between. When the log cannot be opened, the entry is dropped without a word to
 * the caller.
 */
#include "OperationLog.h"

#include "HostPaths.h"

#include <QDateTime>
#include <QFile>

QString OperationLogFile() { return HostDataFolder(QStringLiteral("logs")) + QStringLiteral("operation.log"); }

void AppendOperationLog(const QString& text) {
  QFile file(OperationLogFile());
  const bool existed = file.exists();
  if (!file.open(QIODevice::Append)) return;
  if (!existed) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QString line = text;
  // The pair goes first; otherwise one "\r\n" would become two blanks.
  line.replace(QLatin1String("\r\n"), QLatin1String(" "));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  file.write((stamp + QLatin1Char('\t') + line + QLatin1Char('\n')).toUtf8());
}
