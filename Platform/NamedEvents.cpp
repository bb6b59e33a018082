/*
 * Implements named events as small files whose first byte is '1' when set and '0' when not.
 * Creating or opening an event yields a descriptor with a shared lock, kept in a table under a
 * number that serves as the handle. Setting and resetting write the byte, and waiting polls it, so
 * processes meet only through the file. The shared locks act as a count of holders, which closing
 * uses to find out whether it is the last.
 */
#include "NamedEvents.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace {

struct TEventFile {
  int Fd = -1;
};

// Guards the handle table and the counter, which threads of this process share.
QMutex gLock;
std::map<HANDLE, TEventFile> gEvents;
HANDLE gNext = 1;

// The name becomes part of a file name, so separators are refused to keep the path within the
// event folder.
bool UsableName(const QString& name) {
  if (name.isEmpty() || name.size() > 200 || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) return false;
  return true;
}

QByteArray EventPath(const QString& name) {
  return QFile::encodeName(QDir(NamedEventFolder()).filePath(name + QStringLiteral(".event")));
}

// Opens the file of the name (creating it when asked) and takes the shared
// lock; retries when the last holder removed the file in between.
int OpenLocked(const QString& name, bool create, bool initialState) {
  const QByteArray path = EventPath(name);
  for (int attempt = 0; attempt < 8; ++attempt) {
    bool created = false;
    int fd = open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && create) {
      // O_EXCL lets just one process be the creator, and only the creator writes the initial
      // state; an event that exists keeps its own.
      fd = open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      created = fd >= 0;
      // Another process created the file between the two opens, so the next attempt opens that
      // one.
      if (fd < 0 && errno == EEXIST) continue;
    }
    if (fd < 0) return -1;
    // The lock belongs to this open of the file, so two handles within one process count as two
    // holders.
    if (flock(fd, LOCK_SH) != 0) {
      close(fd);
      return -1;
    }
    struct stat opened {};
    struct stat named {};
    // A lock on a file that has lost its name would give an event no other process could find;
    // comparing inodes shows whether the path still leads to the opened file.
    if (fstat(fd, &opened) != 0 || stat(path.constData(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_uid != getuid()) {
      close(fd);
      if (opened.st_uid != getuid()) return -1;
      continue;  // removed by its last holder meanwhile
    }
    if (created) {
      const char state = initialState ? '1' : '0';
      if (pwrite(fd, &state, 1, 0) != 1) {
        close(fd);
        return -1;
      }
    }
    return fd;
  }
  return -1;
}

HANDLE Keep(int fd) {
  if (fd < 0) return 0;
  QMutexLocker guard(&gLock);
  const HANDLE handle = gNext++;
  gEvents[handle] = {fd};
  return handle;
}

int FdOf(HANDLE handle) {
  QMutexLocker guard(&gLock);
  const auto it = gEvents.find(handle);
  return it == gEvents.end() ? -1 : it->second.Fd;
}

bool WriteState(HANDLE handle, char state) {
  const int fd = FdOf(handle);
  return fd >= 0 && pwrite(fd, &state, 1, 0) == 1;
}

}  // namespace

QString NamedEventFolder() {
  QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (base.isEmpty() || !QDir(base).exists())
    base = QDir::tempPath() + QStringLiteral("/brevik-") + QString::number(getuid());
  const QString folder = base + QStringLiteral("/brevik-events");
  const QByteArray path = QFile::encodeName(folder);
  QDir().mkpath(base);
  mkdir(path.constData(), 0700);
  return folder;
}

HANDLE CreateEvent(void*, bool manualReset, bool initialState, const QString& name) {
  if (!manualReset || !UsableName(name)) return 0;
  return Keep(OpenLocked(name, true, initialState));
}

HANDLE OpenEvent(uint32_t, bool, const QString& name) {
  if (!UsableName(name)) return 0;
  return Keep(OpenLocked(name, false, false));
}

bool SetEvent(HANDLE event) { return WriteState(event, '1'); }

bool ResetEvent(HANDLE event) { return WriteState(event, '0'); }

uint32_t WaitForSingleObject(HANDLE event, uint32_t milliseconds) {
  const int fd = FdOf(event);
  if (fd < 0) return WAIT_FAILED;
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    char state = '0';
    // The state is read before the time is checked, so a wait of 0 milliseconds still sees an
    // event that is set. An empty file counts as not set.
    if (pread(fd, &state, 1, 0) == 1 && state == '1') return WAIT_OBJECT_0;
    if (milliseconds != INFINITE && clock.elapsed() >= milliseconds) return WAIT_TIMEOUT;
    QThread::msleep(5);
  }
}

bool CloseHandle(HANDLE event) {
  int fd = -1;
  QString path;
  {
    QMutexLocker guard(&gLock);
    const auto it = gEvents.find(event);
    // The entry leaves the table under the lock, so a second close of the same handle finds
    // nothing and cannot close the descriptor twice.
    if (it == gEvents.end()) return false;
    fd = it->second.Fd;
    gEvents.erase(it);
  }
  // The last holder removes the file: with no other shared lock the
  // exclusive one is granted at once.
  char link[64];
  // The table keeps no path, so the file's name is asked of the kernel through the descriptor.
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t size = readlink(link, target, sizeof target - 1);
  if (size > 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) {
    target[size] = '\0';
    unlink(target);
  }
  close(fd);
  return true;
}
