/*
 * Spawns a program and leaves a detached thread to collect its exit status.
 */
#include "ProgramStart.h"

#include <QFile>

#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

bool StartProgram(const QString& program, const QList<QByteArray>& arguments, QString* error) {
  const QByteArray path = QFile::encodeName(program);
  std::vector<QByteArray> storage{path};
  for (const QByteArray& argument : arguments) storage.push_back(argument);
  std::vector<char*> argv;
  // These pointers lead into storage, which must stay unchanged until posix_spawn returns.
  for (QByteArray& text : storage) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, path.constData(), nullptr, nullptr, argv.data(), environ);
  // posix_spawn returns the error number itself.
  if (failed != 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(failed));
    return false;
  }
  std::thread([pid] {
    int status = 0;
    // A signal may interrupt the wait; giving up then would leave a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
