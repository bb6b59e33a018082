/*
 * Passes debug lines on: first to a listener if one is set, then, while output is on, to a sink or
 * else to a log file. One mutex guards both callbacks and the file; the on/off override is atomic
 * and read without it.
 */
#include "DebugOutput.h"

#include "DataRoot.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> gEnabled{-1};  // -1: as the setting says
std::mutex gLock;
std::function<void(const QString&)> gSink;
std::function<void(const QString&)> gListener;

// Runs with gLock held, so lines of two threads do not mix. If the file cannot be opened, the line
// is dropped silently.
void WriteLogLine(const QString& text) {
  QFile file(DataFolder(QStringLiteral("logs")) + QStringLiteral("debug.log"));
  if (!file.open(QIODevice::Append | QIODevice::Text)) return;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
  file.write((stamp + QStringLiteral(" [DEBUG] ") + text + QLatin1Char('\n')).toUtf8());
}

}  // namespace

bool DebugOutputEnabled() {
  const int decided = gEnabled.load();
  if (decided >= 0) return decided == 1;
  // Read each time: the setting may change while the program runs.
  const QString setting = qEnvironmentVariable("BREVIK_DEBUG").trimmed().toLower();
  return setting == QLatin1String("1") || setting == QLatin1String("true") || setting == QLatin1String("yes");
}

// After this call the environment setting no longer counts, as nothing here stores -1 again.
void SetDebugOutputEnabled(bool enabled) { gEnabled.store(enabled ? 1 : 0); }

void SetDebugOutputSink(std::function<void(const QString&)> sink) {
  std::lock_guard guard(gLock);
  gSink = std::move(sink);
}

void SetDebugOutputListener(std::function<void(const QString&)> listener) {
  std::lock_guard guard(gLock);
  gListener = std::move(listener);
}

void OutputDebugString(const QString& text) {
  std::function<void(const QString&)> listener;
  std::function<void(const QString&)> sink;
  {
    std::lock_guard guard(gLock);
    listener = gListener;
    sink = gSink;
  }
  // Outside the lock: a listener or sink may write lines of its own.
  if (listener) listener(text);
  if (!DebugOutputEnabled()) return;
  if (sink) {
    sink(text);
    return;
  }
  // std::mutex is not recursive, so the lock taken for copying must be released before this one.
  std::lock_guard guard(gLock);
  WriteLogLine(text);
}
