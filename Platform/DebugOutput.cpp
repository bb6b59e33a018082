#include "DebugOutput.h"

#include "DataRoot.h"

#include <QDateTime>
#include <QFile>

#include <mutex>

namespace {

std::mutex gLock;
std::function<void(const QString&)> gListener;

bool LogEnabled() {
  const QString setting = qEnvironmentVariable("BREVIK_DEBUG").trimmed().toLower();
  return setting == QLatin1String("1") || setting == QLatin1String("true") || setting == QLatin1String("yes");
}

}  // namespace

void OutputDebugString(const QString& text) {
  std::function<void(const QString&)> listener;
  {
    std::lock_guard guard(gLock);
    listener = gListener;
  }
  if (listener) listener(text);
  if (!LogEnabled()) return;
  std::lock_guard guard(gLock);
  QFile file(DataFolder(QStringLiteral("logs")) + QStringLiteral("debug.log"));
  if (!file.open(QIODevice::Append | QIODevice::Text)) return;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
  file.write((stamp + QStringLiteral(" [DEBUG] ") + text + QLatin1Char('\n')).toUtf8());
}

void SetDebugOutputListener(std::function<void(const QString&)> listener) {
  std::lock_guard guard(gLock);
  gListener = std::move(listener);
}
