// The debugger output reaches the log only while the debugger is switched on.

#include "Platform/DataRoot.h"
#include "Platform/DebugOutput.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A log that does not exist reads as empty, which is what the first check expects after the
// removal.
QString ReadLog() {
  QFile file(DataFolder(QStringLiteral("logs")) + QStringLiteral("debug.log"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(DebugOutput, GoesToTheLogOnlyWhileTheDebuggerIsOn) {
  QFile::remove(DataFolder(QStringLiteral("logs")) + QStringLiteral("debug.log"));
  QStringList heard;
  SetDebugOutputListener([&](const QString& line) { heard.append(line); });

  // The variable changes between calls within one process, so OutputDebugString has to follow its
  // current value, not the one found at its first call.
  qunsetenv("BREVIK_DEBUG");
  OutputDebugString(QStringLiteral("off line"));
  EXPECT_TRUE(ReadLog().isEmpty()) << "nothing is written while the debugger is off";

  qputenv("BREVIK_DEBUG", "1");
  OutputDebugString(QStringLiteral("窗口 on line"));
  qunsetenv("BREVIK_DEBUG");
  const QString log = ReadLog();
  EXPECT_TRUE(log.contains(QStringLiteral("窗口 on line")));
  EXPECT_FALSE(log.contains(QStringLiteral("off line")));

  // The listener holds a reference to the local list and must be gone before the test returns.
  SetDebugOutputListener({});
  OutputDebugString(QStringLiteral("unheard"));
  // Unlike the log, the listener also hears the line sent while the debugger is off.
  EXPECT_EQ(heard, QStringList({QStringLiteral("off line"), QStringLiteral("窗口 on line")}));
}
