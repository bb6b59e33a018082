/*
 * Copies the .dat files named by the kinds from the configuration folder into the user data
 * folder, and finds the file to use for one kind: the user's copy, or the configured one when
 * there is none.
 */
#include "CalcColumnFiles.h"
#include "YKYJManagerKind.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"

#include <QDir>
#include <QFile>
#include <QSet>

void CopyCalcColumnFiles() {
  const IntfPtr<ISubAppInfo> info = GetSubAppInfo();
  if (!info) return;
  const QString from = info->GetConfigPath();
  const QString to = info->GetUserDataPath();
  if (!QDir().mkpath(to)) {
    LogMessage(QStringLiteral("CopyCalcColumnFiles：无法创建用户数据目录%1").arg(to));
    return;
  }
  QSet<QString> done;
  for (int kind = 0; kind < ykCount; ++kind) {
    const QString name = QLatin1String(YKYJKind(static_cast<TYKYJKind>(kind)).CalcColumnFile) + QStringLiteral(".dat");
    // Kinds may share a file; each name is tried once.
    if (done.contains(name)) continue;
    done.insert(name);
    const QString target = QDir(to).filePath(name);
    // An existing copy is kept, so changes in it survive.
    if (QFile::exists(target)) continue;
    // The folder and name are simply joined, so the configuration path must end with a separator.
    if (!QFile::copy(from + name, target))
      LogMessage(QStringLiteral("CopyCalcColumnFiles：无法复制列信息配置%1").arg(name));
  }
}

QString CalcColumnFilePath(const TYKYJManagerKind& kind) {
  const IntfPtr<ISubAppInfo> info = GetSubAppInfo();
  const QString name = QLatin1String(kind.CalcColumnFile) + QStringLiteral(".dat");
  const QString own = QDir(info->GetUserDataPath()).filePath(name);
  return QFile::exists(own) ? own : info->GetConfigPath() + name;
}
