#include "CalcColumnFiles.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"

#include <QDir>
#include <QFile>

namespace {

constexpr const char* kCalcColumnFiles[] = {
    "Kel_YKYJ_CalcTax.dat",           "Kel_YKYJ_CalcTax_QNJ.dat",
    "Kel_YKYJ_CalcTax_NJLQ.dat",      "Kel_YKYJ_CalcTax_JCLDHTYCXBC.dat",
    "Kel_YKYJ_CalcTax_TQTX.dat",      "Kel_YKYJ_CalcTax_GQJL.dat",
    "Kel_YKYJ_CalcTax_AccuLabor.dat", "Kel_YKYJ_CalcTax_FGZXJ.dat",
};

}  // namespace

void CopyCalcColumnFiles() {
  const IntfPtr<ISubAppInfo> info = GetSubAppInfo();
  if (!info) return;
  const QString from = info->GetConfigPath();
  const QString to = info->GetUserDataPath();
  if (!QDir().mkpath(to)) {
    LogMessage(QStringLiteral("CopyCalcColumnFiles：无法创建用户数据目录%1").arg(to));
    return;
  }
  for (const char* name : kCalcColumnFiles) {
    const QString target = QDir(to).filePath(QLatin1String(name));
    if (QFile::exists(target)) continue;
    if (!QFile::copy(from + QLatin1String(name), target))
      LogMessage(QStringLiteral("CopyCalcColumnFiles：无法复制列信息配置%1").arg(QLatin1String(name)));
  }
}
