/*
 * Turns trace, log and error calls into single appended lines of one text file. The public methods
 * only pick a kind word and convert UTF-8 bytes where needed; Write does the filtering, locking,
 * opening and formatting.
 */
#include "Debugger.h"

#include "Platform/DataRoot.h"

#include <QDateTime>

TDebugger::TDebugger() {
  // Read once per object, so a later change of the environment has no effect; " Yes " counts as
  // "yes", while "on" leaves logging off.
  const QString setting = qEnvironmentVariable("BREVIK_DEBUG").trimmed().toLower();
  FEnabled = setting == QLatin1String("1") || setting == QLatin1String("true") || setting == QLatin1String("yes");
}

QString TDebugger::LogFilePath() { return DataFolder(QStringLiteral("logs")) + QStringLiteral("debug.log"); }

void TDebugger::Write(const char* kind, const QString& message, const QString& source, int level) {
  if (!FEnabled) return;
  try {
    std::lock_guard guard(FLock);
    if (!FFile.isOpen()) {
      FFile.setFileName(LogFilePath());
      // The file opens on the first enabled write and stays open; after a failed open the message
      // is dropped and the next call tries again.
      if (!FFile.open(QIODevice::Append | QIODevice::Text)) return;
      FFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    line += QStringLiteral(" [%1] L%2").arg(QLatin1String(kind)).arg(level);
    if (!source.isEmpty()) line += QStringLiteral(" (%1)").arg(source);
    // Appended rather than passed through arg(), so a "%1" in the message stays as it is. A call
    // of EnterMethod("Run", "Main") ends as "[ENTER] L0 (Main) Run" after the time.
    line += QLatin1Char(' ') + message + QLatin1Char('\n');
    FFile.write(line.toUtf8());
    FFile.flush();
  } catch (...) {
  }
}

void TDebugger::TraceSeparator() { Write("TRACE", QStringLiteral("----------------------------------------"), {}, 0); }
void TDebugger::EnterMethod(const QString& method, const QString& source) { Write("ENTER", method, source, 0); }
void TDebugger::LeaveMethod(const QString& method, const QString& source) { Write("LEAVE", method, source, 0); }
void TDebugger::Trace(const QByteArray& message, const QByteArray& source, int level) {
  Write("TRACE", QString::fromUtf8(message), QString::fromUtf8(source), level);
}
void TDebugger::WriteLog(const QByteArray& message, const QByteArray& source, int level) {
  Write("LOG", QString::fromUtf8(message), QString::fromUtf8(source), level);
}
void TDebugger::WriteText(const QString& message, const QString& source, int level) {
  Write("TEXT", message, source, level);
}
void TDebugger::WriteError(const QString& message, const QString& source, int level) {
  Write("ERROR", message, source, level);
}
