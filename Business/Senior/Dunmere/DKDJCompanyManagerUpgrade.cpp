// The database upgrade at start-up: the shipped upgrade file deciphered into
// a temporary file and run by the host's upgrade service when the
// application's version asks for it, the version recorded, and the query
// statistics refreshed at most once a month.

#include "f_DKDJCompanyMgrImpl.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DateParsing.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/DateTimeText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString kUpgradeFile = QStringLiteral("DKDJUpgrade.dat");
const QString kVersionKind = QStringLiteral("VERSION");
// The client's product code, under which its version is recorded.
const QString kProductCode = QStringLiteral("22660100010000");
const QString kUpgradeFailed = QStringLiteral("数据库升级失败：");
const QString kStatisticsSection = QStringLiteral("SysConfig");
const QString kStatisticsKey = QStringLiteral("LastFXTime");
constexpr int kStatisticsDays = 30;
// The first version whose database the upgrade file brings up.
const int kFirstUpgradeVersion[] = {3, 1, 0};

// Removes the deciphered file however the upgrade ends.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(QString path) : FPath(std::move(path)) {}
  ~TTemporaryFile() {
    if (!FPath.isEmpty()) QFile::remove(FPath);
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  const QString& Path() const { return FPath; }

 private:
  QString FPath;
};

// "V" and numbers joined by ".", such as "V3.1.0001".
const QRegularExpression& VersionForm() {
  static const QRegularExpression form(QStringLiteral("^V(\\d{1,9}(?:\\.\\d{1,9})*)$"));
  return form;
}

}  // namespace

bool TDKDJCompanyManager::IsUpgradeVersion(const QString& version) {
  const QRegularExpressionMatch match = VersionForm().match(version);
  if (!match.hasMatch()) return false;
  const QStringList parts = match.captured(1).split(QLatin1Char('.'));
  const int count = std::max<int>(parts.size(), std::size(kFirstUpgradeVersion));
  for (int i = 0; i < count; ++i) {
    const int part = i < parts.size() ? parts[i].toInt() : 0;
    const int first = i < int(std::size(kFirstUpgradeVersion)) ? kFirstUpgradeVersion[i] : 0;
    if (part != first) return part > first;
  }
  return true;
}

bool TDKDJCompanyManager::ExecuteDBUpgrade() {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.ExecuteDBUpgrade"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    GetDKDJVersion();
    const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
    const QString version = app->GetVersion();
    const QString file = QDir(app->GetDBUpgradePath()).filePath(kUpgradeFile);
    if (QFile::exists(file)) {
      if (!VersionForm().match(version).hasMatch())
        LogMessage(QStringLiteral("TDKDJCompanyManager.ExecuteDBUpgrade 版本号【%1】格式不正确，不执行数据库升级。")
                       .arg(version));
      else if (IsUpgradeVersion(version) && !DoExecuteDBUpgrade(file, version))
        return false;
    }
    AnalyzeStatistics();
    return true;
  });
}

QString TDKDJCompanyManager::GetDKDJVersion() {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.GetDKDJVersion"));
  QString version = QStringLiteral("0");
  Guarded(scope, FErrorInfo.get(), [&] {
    const IntfPtr<IDBMechanism> db = GetDBMechanism();
    // A database that was never upgraded has no parameter table, or no
    // version row in it, and no complaint.
    if (!db->TableExists(QStringLiteral("CSB"))) return;
    const IntfPtr<IDBQuery> query = db->NewQuery();
    query->SetSQL(
        FormatSQL(QStringLiteral("SELECT CSZ FROM CSB where CSLX=%q AND CSM=%q"), {kVersionKind, kProductCode}));
    if (!query->Open()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("查询参数表失败。"));
      LogMessage(QStringLiteral("[TDKDJCompanyManager.ExecuteDBUpgrade]查询参数表失败 ") + query->GetSQL());
      return;
    }
    const int32_t rows = query->RecordCount();
    if (rows == 0) return;
    if (rows != 1) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("CSZ 存在多个Version记录。"));
      LogMessage(QStringLiteral("[TDKDJCompanyManager.ExecuteDBUpgrade]CSZ 存在多个Version记录 ") + query->GetSQL());
      return;
    }
    query->First();
    version = query->Fields(0)->AsString();
  });
  return version;
}

bool TDKDJCompanyManager::DoExecuteDBUpgrade(const QString& fileName, const QString& version) {
  const TLogScope scope(QStringLiteral("TDKDJCompanyManager.DoExecuteDBUpgrade"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    const TTemporaryFile deciphered(funcs->GetTempFileName(QStringLiteral(".xml")));
    // The shipped file is enciphered at build time with the upgrade file's
    // key, not with the user's file key.
    if (!funcs->DecryptFile(fileName, deciphered.Path(), 0, UpgradeFileCipherKey())) {
      LogMessage(fileName + QStringLiteral("解密失败"));
      FErrorInfo->Add(kMessageErrorCode, kUpgradeFailed + funcs->GetLastError());
      return false;
    }
    const IntfPtr<IDBUpgradeService> upgrade = DBUpgradeService();
    if (upgrade->Upgrade(deciphered.Path(), GetDBMechanism().get(), nullptr) == -1) {
      LogMessage(fileName + QStringLiteral("升级失败"));
      FErrorInfo->Add(kMessageErrorCode, kUpgradeFailed + upgrade->GetLastError());
      return false;
    }
    const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
    if (!GetVersionStore()->SetVersion(kVersionKind, app->GetProductCode(),
                                       QStringLiteral("[%1]版本号").arg(app->GetAppName()), version))
      throw std::runtime_error("记录版本号失败");
    return true;
  });
}

void TDKDJCompanyManager::AnalyzeStatistics() {
  const IntfPtr<IUserConfig> config = GetUserConfig();
  const QString last = config->ReadValue(kStatisticsSection, kStatisticsKey, QStringLiteral("0"));
  if (last != QLatin1String("0")) {
    const double lastDay = StrToDateDefEx(last, MinDateTime);
    if (double(Date()) - std::floor(lastDay) <= kStatisticsDays) return;
  }
  GetDBMechanism()->NewCommand()->ExecuteSQL(QStringLiteral("ANALYZE"));
  config->WriteValue(kStatisticsSection, kStatisticsKey, FormatDateTime(u"yyyy-mm-dd", Now()));
}
