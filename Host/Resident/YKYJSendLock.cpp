// The send mark of a resident declaration, checked against the running processes.

#include "YKYJSendLock.h"
#include "YKYJDeclarePackage.h"

#include "Common/Framework/GlobalVarsGetters.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

QString LockPath(const QString& wysbh) {
  return QDir(GetSubAppInfo()->GetWorkPath()).filePath(QStringLiteral("YKYJSend/%1.lock").arg(wysbh));
}

// The start of the process as the system counts it (field 22 of its stat
// line); empty when there is no such process.
QString ProcessStart(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return {};
  const QByteArray line = stat.readAll();
  // The command name in parentheses may hold spaces; the fields follow its closing parenthesis.
  const qsizetype close = line.lastIndexOf(')');
  if (close < 0) return {};
  const QList<QByteArray> fields = line.mid(close + 2).split(' ');
  return fields.size() > 19 ? QString::fromLatin1(fields[19]) : QString();
}

QString Mark(qint64 pid) { return QStringLiteral("%1 %2").arg(pid).arg(ProcessStart(pid)); }

}  // namespace

TYKYJSendLock::TYKYJSendLock(const QString& wysbh) {
  if (!IsFileSafeWYSBH(wysbh)) throw Exception(QStringLiteral("申报唯一识别号【%1】不正确。").arg(wysbh.left(128)));
  FPath = LockPath(wysbh);
  QDir().mkpath(QFileInfo(FPath).absolutePath());
  QFile file(FPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Mark(getpid()).toLatin1()) < 0)
    throw Exception(QStringLiteral("无法写入申报发送标记%1。").arg(FPath));
}

TYKYJSendLock::~TYKYJSendLock() { QFile::remove(FPath); }

bool TYKYJSendLock::IsHeld(const QString& wysbh) {
  if (!IsFileSafeWYSBH(wysbh)) return false;
  QFile file(LockPath(wysbh));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QString mark = QString::fromLatin1(file.read(64)).trimmed();
  const qint64 pid = StrToInt64Def(mark.section(QLatin1Char(' '), 0, 0), 0);
  return pid > 0 && mark == Mark(pid) && !ProcessStart(pid).isEmpty();
}
