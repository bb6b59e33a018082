// The base functions that start and stop other programs.

#include "HostTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>

namespace {

class BaseFuncsProcesses : public HostTest {};

// Signal 0 delivers nothing and only tests whether the process can be signalled, so a process the
// caller has no right to signal also reads as not alive.
bool Alive(qint64 pid) { return kill(static_cast<pid_t>(pid), 0) == 0; }

TEST_F(BaseFuncsProcesses, ACommandLineIsSplitAndStartedWithoutAShell) {
  QTemporaryDir folder;
  const QString target = folder.filePath(QStringLiteral("a b;touch x"));
  // The quotes keep the space and the semicolon inside one argument.
  ASSERT_TRUE(GetBaseFuncs()->ExecuteCommand(QStringLiteral("/usr/bin/touch \"%1\"").arg(target), 1));
  // The whole quoted argument is one file name; nothing after ";" ran.
  for (int i = 0; i < 300 && !QFile::exists(target); ++i) QThread::msleep(10);
  // The loop above waits up to 300 x 10 ms = 3 s, since the started program may still be running
  // when the call returns.
  EXPECT_TRUE(QFile::exists(target));
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("x"))));
  EXPECT_FALSE(GetBaseFuncs()->ExecuteCommand(QStringLiteral("  "), 1));
  EXPECT_FALSE(GetBaseFuncs()->ExecuteCommand(folder.filePath(QStringLiteral("missing")), 1));
  EXPECT_FALSE(GetBaseFuncs()->GetLastError().isEmpty());
}

TEST_F(BaseFuncsProcesses, OnlyTheProgramsOfThatNameAreStopped) {
  QTemporaryDir folder;
  const QString probe = folder.filePath(QStringLiteral("BrevikKillProbe"));
  const QString other = folder.filePath(QStringLiteral("BrevikOtherProbe"));
  // Copies of sleep under two names give two processes that differ by program name.
  ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), probe));
  ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), other));
  QProcess first, second;
  first.start(probe, {QStringLiteral("30")});
  second.start(other, {QStringLiteral("30")});
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_TRUE(second.waitForStarted());
  // The ".exe" suffix is ignored in matching, and the result is the number of processes stopped.
  EXPECT_EQ(GetBaseFuncs()->KillProcess(QStringLiteral("BrevikKillProbe.exe")), 1);
  // Ending within 5 s shows that it was stopped, as its own sleep lasts 30 s.
  EXPECT_TRUE(first.waitForFinished(5000));
  EXPECT_TRUE(Alive(second.processId()));
  // An empty name must match nothing rather than everything.
  EXPECT_EQ(GetBaseFuncs()->KillProcess(QString()), 0);
  second.kill();
  second.waitForFinished();
}

}  // namespace
