// The base functions that start and stop other programs. A command line is
// split into its program and arguments and started without a shell; only
// the current user's processes are ever stopped.

#include "BaseFuncs.h"

#include "Platform/ProgramStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name a program file is known by, without a trailing ".exe".
QString ProgramName(QString name) {
  name = QFileInfo(name.trimmed()).fileName();
  if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) name.chop(4);
  return name;
}

}  // namespace

int32_t TBaseFuncs::KillProcess(const QString& fileName) {
  const QString wanted = ProgramName(fileName);
  if (wanted.isEmpty()) return 0;
  const uid_t user = getuid();
  const pid_t own = getpid();
  int32_t stopped = 0;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool number = false;
    const pid_t pid = static_cast<pid_t>(entry.toInt(&number));
    if (!number || pid == own) continue;
    const QByteArray folder = QByteArrayLiteral("/proc/") + entry.toLatin1();
    struct stat info {};
    if (stat(folder.constData(), &info) != 0 || info.st_uid != user) continue;
    const QString program = QFile::symLinkTarget(QString::fromLatin1(folder) + QStringLiteral("/exe"));
    if (program.isEmpty() || ProgramName(program) != wanted) continue;
    if (kill(pid, SIGTERM) == 0) ++stopped;
  }
  return stopped;
}

bool TBaseFuncs::ExecuteCommand(const QString& commandLine, int32_t) {
  QStringList parts = QProcess::splitCommand(commandLine);
  if (parts.isEmpty()) {
    FLastError = QStringLiteral("命令行为空。");
    return false;
  }
  const QString program = parts.takeFirst();
  QList<QByteArray> arguments;
  for (const QString& part : parts) arguments << part.toUtf8();
  QString error;
  if (!StartProgram(program, arguments, &error)) {
    FLastError = error;
    return false;
  }
  FLastError.clear();
  return true;
}
