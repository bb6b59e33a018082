// The shared company file: the section of the installation (found by its
// root folder among the directory section's keys, or added) or of the
// declaration edition, and the company's line in it.

#include "CommonCompanyFile.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/DateTime.h"
#include "Platform/DateTimeText.h"
#include "Platform/IniFile.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace {

QString WithSeparator(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('/');
}

// The key of the installation's folder in the directory section, written
// there when the folder is new.
QString FolderKey(TIniFile& ini, const QString& stem, const QString& folder) {
  const QStringList keys = ini.ReadSection(stem);
  int32_t read = 0;
  for (const QString& key : keys) {
    if (key.isEmpty()) continue;
    ++read;
    if (WithSeparator(ini.ReadString(stem, key, QString())) == folder) return key;
  }
  const QString key = stem + QString::number(read + 1);
  ini.WriteString(stem, key, folder);
  return key;
}

// Codes come from the tax office: only letters, digits and "-" make a key
// that cannot change the file's layout.
bool IsSafeKey(const QString& code) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]+$"));
  return pattern.match(code).hasMatch();
}

}  // namespace

QString CommonCompanyFilePath() { return SystemDriveRoot() + QStringLiteral("Trevasse/Common/TavolinCompany.ini"); }

bool WriteQYXXToCommonFile(IKjywrInfo& company) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.WriteQYXXToCommonFile"));
  return Guarded(scope, nullptr, false, [&] {
    const QString code = company.GetKJYWRBM();
    if (!IsSafeKey(code)) {
      LogMessage(QStringLiteral("TDKDJCompanyManager.WriteQYXXToCommonFile 扣缴义务人编码【%1】不能作为键名，未写入。")
                     .arg(code));
      return false;
    }
    TIniFile ini(CommonCompanyFilePath());
    if (!QFile::exists(ini.FileName())) {
      QFile file(ini.FileName());
      if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("无法创建文件：%1").arg(ini.FileName()).toStdString());
    }
    const QString value =
        QStringLiteral("DJXH=%1;TIME=%2").arg(company.GetDJXH(), FormatDateTime(u"yyyy-mm-dd hh:nn:ss", Now()));
    const IntfPtr<IPlatformManager> platform = PlatformManager();
    const bool innerType1 = platform->GetInnerVerType() == 1;
    if (platform->IsTVR2() || platform->IsTVR()) {
      ini.WriteString(innerType1 ? QStringLiteral("TVR_GS") : QStringLiteral("TVR_DS"), code, value);
      return true;
    }
    const QString folder = WithSeparator(GetSubAppInfo()->GetRootPath());
    const QString stem = innerType1 ? QStringLiteral("PelmoraPath_GS") : QStringLiteral("PelmoraPath_DS");
    ini.WriteString(FolderKey(ini, stem, folder), code, value);
    return true;
  });
}
