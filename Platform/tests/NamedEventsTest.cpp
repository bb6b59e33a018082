// Named events between the user's processes.

#include "Platform/NamedEvents.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A random name keeps a test apart from events of other tests or of runs going on at the same
// time.
QString FreshName() { return QStringLiteral("BrevikTest_") + QUuid::createUuid().toString(QUuid::Id128); }

QString FileOf(const QString& name) { return QDir(NamedEventFolder()).filePath(name + QStringLiteral(".event")); }

TEST(NamedEvents, AnotherProcessSeesTheEventSet) {
  const QString name = FreshName();
  // Created before the fork, so the name already exists whenever the child gets to open it.
  const HANDLE event = CreateEvent(nullptr, true, false, name);
  ASSERT_NE(event, 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const HANDLE opened = OpenEvent(EVENT_ALL_ACCESS, false, name);
    const bool seen = opened && WaitForSingleObject(opened, 5000) == WAIT_OBJECT_0;
    CloseHandle(opened);
    // Leaves without running the exit handlers and test framework code inherited from the parent.
    // The result travels in the exit status, since a failed expectation in the child would not be
    // counted in the parent.
    _exit(seen ? 0 : 1);
  }
  // The event must still be unset here, or the child's wait would prove nothing about SetEvent.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SetEvent(event));
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 20), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(event));
}

TEST(NamedEvents, TheEventGoesWithItsLastHandleAndIsTheOwnersAlone) {
  const QString name = FreshName();
  const HANDLE first = CreateEvent(nullptr, true, true, name);
  ASSERT_NE(first, 0);
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(FileOf(name)).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Opening it again keeps its state.
  const HANDLE second = CreateEvent(nullptr, true, false, name);
  ASSERT_NE(second, 0);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_TRUE(QFile::exists(FileOf(name)));
  EXPECT_TRUE(CloseHandle(second));
  // The file lives until the last handle closes: it survived closing the first and goes with the
  // second.
  EXPECT_FALSE(QFile::exists(FileOf(name)));
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, false, name), 0);
  EXPECT_FALSE(CloseHandle(second));
}

TEST(NamedEvents, ANameThatIsNoFileNameIsRefused) {
  // The event's name becomes part of a file name, so an empty name, ".." and names with a slash
  // are turned down with a zero handle.
  for (const char* name : {"", "..", "a/b", "../escape"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(CreateEvent(nullptr, true, false, QString::fromLatin1(name)), 0);
  }
  EXPECT_EQ(CreateEvent(nullptr, false, false, FreshName()), 0);  // auto-reset events are not kept
}

}  // namespace
