/*
 * Moves the rows of an older module's database into the client's own by passing one gate after
 * another: root path, environment, service library, source connection, target connection, then
 * copying and cleaning inside one target transaction. A step that returns false ends the run, so
 * later steps may rely on what earlier ones left in the shared fields. The order matters:
 * FRootPath leads to the library and the source files, and FService must exist before a connection
 * can be loaded. One object carries the connections, the progress view and the final message
 * through the whole run.
 */
#include "DataBaseTransfer.h"

#include "Logger.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/DBLibraryBinding.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ProgressView.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/f_ServiceIntf.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"
#include "Platform/IniFile.h"
#include "Shell/TransferTipsDlg.h"
#include "Shell/VyxExtInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <vector>

namespace {

const QString kSourceModule = QStringLiteral("AppModules/Tavolin");
const QString kPortalMarker = QStringLiteral("Modules/PelmoraModules.dll");
const QString kStaticConfig = QStringLiteral("AppComs/Main/PelmoraStatic.cfg");
const QString kLibraryFile = QStringLiteral("Quessel.so");
// Both Ombrel calls get a bare pointer and no length, so this size has to hold their longest
// answer with its closing zero.
constexpr int kVyxBufferSize = 1024 * 1024;

// bounded() excludes its upper limit, so one is added to make the bound itself possible: 3 gives
// 0, 1, 2 or 3.
int DefaultRandom(int bound) { return QRandomGenerator::global()->bounded(bound + 1); }
TDBTransfer::TRandomSource gRandom = &DefaultRandom;

void LogFailure(const QString& text) { Logger().Log(text, kLogError); }
void LogSuccess() { Logger().Log(QStringLiteral("数据库迁移执行成功。"), kLogInformation); }

// One statement's result rows summed by its COUNT column, or false with the
// failure logged under the routine's name.
bool SumCounts(IDBMechanism* db, const QString& sql, const char* routine, qint64& sum) {
  const IntfPtr<IDBQuery> query = db->NewQuery();
  if (!query->OpenSQL(sql)) {
    LogFailure(QStringLiteral("%1 执行SQL【%2】异常，原因：%3。")
                   .arg(QString::fromLatin1(routine), sql, query->GetLastError()));
    return false;
  }
  // The sum restarts at 0 whatever the caller passed in; a result without rows is a success with
  // the sum 0.
  for (sum = 0; !query->Eof(); query->Next()) sum += query->Fields(0)->AsInt64();
  return true;
}

}  // namespace

// Null brings the default back, so gRandom can be called without a test. The source is shared by
// all transfers of the process.
void TDBTransfer::SetRandomSource(TRandomSource source) { gRandom = source ? source : &DefaultRandom; }

TDBTransfer::TDBTransfer() : FEntries(NewTransferEntries()) {}

TDBTransfer::~TDBTransfer() {
  // The databases go before their service, the service before its library.
  FSource = nullptr;
  FTarget = nullptr;
  FService = nullptr;
}

void TDBTransfer::Execute() {
  SetRootPath();
  if (CheckEnvironment()) DoMigrate();
}

void TDBTransfer::SetRootPath() {
  // The installation folder stands for the client root of the portal.
  FRootPath = GetSubAppInfo()->GetRootPath();
  // Cuts a path such as "/opt/portal/AppModules/Client/" down to "/opt/portal/"; a path without
  // that folder name is kept whole.
  const qsizetype modules = FRootPath.indexOf(QLatin1String("AppModules"));
  if (modules >= 0) FRootPath.truncate(modules);
  // An empty root stays empty: a lone slash would get past the emptiness test in CheckEnvironment
  // and point at the file system's root.
  if (!FRootPath.isEmpty() && !FRootPath.endsWith(QLatin1Char('/'))) FRootPath += QLatin1Char('/');
}

bool TDBTransfer::CheckEnvironment() {
  if (FRootPath.isEmpty()) {
    LogFailure(QStringLiteral("%1不在运行环境中。").arg(GetSubAppInfo()->GetRootPath()));
    return false;
  }
  if (!QFileInfo(FRootPath + kSourceModule).isDir()) {
    LogFailure(QStringLiteral("旧版本环境：【%1】不存在。").arg(FRootPath + kSourceModule));
    return false;
  }
  if (!QFileInfo(FRootPath + kPortalMarker).isFile()) {
    LogFailure(QStringLiteral("当前运行环境非门户3.1。"));
    return false;
  }
  const QString config = FRootPath + kStaticConfig;
  if (!QFileInfo(config).isFile()) {
    LogFailure(QStringLiteral("配置文件【%1】不存在。").arg(config));
    return false;
  }
  // A missing key reads as empty too, so normal mode is the default. Any other value makes the
  // source database be looked for under the Ombrel user data path instead of the root.
  FNormalMode =
      TIniFile(config).ReadString(QStringLiteral("StaticInfo"), QStringLiteral("EXECDEVICETYPE"), QString()).isEmpty();
  // Evaluated from left to right: normal mode asks Ombrel nothing, and the data path is requested
  // only after the version has matched.
  return FNormalMode || (CheckVyxVersion() && GetVyxDataPath());
}

bool TDBTransfer::CheckVyxVersion() {
  std::vector<char> buffer(kVyxBufferSize, 0);
  const int32_t result = GetVyxVersion(buffer.data());
  // Closes the text at the very end of the buffer, so that the conversion below stops inside it
  // even when the answer fills it.
  buffer.back() = 0;
  const QString text = QString::fromUtf8(buffer.data());
  if (result != 0) {
    LogFailure(QStringLiteral("获取Ombrel版本信息失败：%1。").arg(text));
    return false;
  }
  // The key is searched in lower case, but the value is cut from the original text. For
  // "Version=V6.1.3" the key is found at 0, its 8 characters are skipped and the next four,
  // "V6.1", are compared; "V6.2" is refused.
  const QString key = QStringLiteral("version=");
  const qsizetype at = text.toLower().indexOf(key);
  if (at < 0) {
    LogFailure(QStringLiteral("Ombrel版本信息【%1】中无关键字【%2】，无法判断具体版本。")
                   .arg(text, QStringLiteral("Version=")));
    return false;
  }
  if (text.mid(at + key.size(), 4).compare(QLatin1String("V6.1"), Qt::CaseInsensitive) == 0) return true;
  LogFailure(QStringLiteral("Ombrel版本【%1】非6.1。").arg(text));
  return false;
}

bool TDBTransfer::GetVyxDataPath() {
  const QString config = FRootPath + kStaticConfig;
  if (!QFileInfo(config).isFile()) {
    LogFailure(QStringLiteral("获取产品编码失败，门户配置文件%1不存在。").arg(config));
    return false;
  }
  // Kept in a named array because constData() points into it and must stay valid during the call
  // below.
  const QByteArray appNo =
      TIniFile(config)
          .ReadString(QStringLiteral("StaticInfo"), QStringLiteral("AppNo"), QStringLiteral("03350100030000"))
          .toUtf8();
  std::vector<char> buffer(kVyxBufferSize, 0);
  if (GetVyxUserDataPath(appNo.constData(), buffer.data()) != 0) {
    LogFailure(
        QStringLiteral("获取Ombrel开放区路径失败，执行函数【%1】异常。").arg(QStringLiteral("GetVyxUserDataPath")));
    return false;
  }
  buffer.back() = 0;
  const QString answer = QString::fromUtf8(buffer.data());
  // The folder starts after 13 leading characters, so 12 or fewer cannot hold one. Exactly 13
  // leave an empty folder, which the directory test below turns down.
  if (answer.size() <= 12) {
    LogFailure(QStringLiteral("Ombrel开放区路径返回值【%1】异常：无关键字UserDataPat。").arg(answer));
    return false;
  }
  const QString folder = answer.mid(13);
  if (!QFileInfo(folder).isDir()) {
    LogFailure(QStringLiteral("Ombrel开放区路径【%1】不存在。").arg(answer));
    return false;
  }
  FUserDataPath = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  if (!QFileInfo(FUserDataPath).isDir()) {
    LogFailure(QStringLiteral("Ombrel数据库开放区路径【%1】不存在。").arg(FUserDataPath));
    return false;
  }
  return true;
}

void TDBTransfer::ProcessMessages() {
  // There is no progress view before DoMigrate creates it.
  if (FProgress) FProgress->ProcessMessages();
}

void TDBTransfer::DoMigrate() {
  FProgress = UIService()->NewProgressView();
  FProgress->Start(QStringLiteral("正在准备数据迁移，请稍候..."), 100, QStringLiteral("进度"));
  bool ok = false;
  // Runs on every way out of this method, the early return and an exception included. The message
  // waits for it so that the user reads of success after the commit and with the progress view
  // finished; ok stays false when the copy throws.
  struct TFinish {
    TDBTransfer& self;
    bool& ok;
    ~TFinish() {
      self.FProgress->Finish();
      if (ok && !self.FResultMessage.isEmpty()) UIService()->ShowInfo(self.FResultMessage, QString());
    }
  } finish{*this, ok};
  // Gives 2 to 9 percent for the connecting stage; the lower limit keeps that stage from having no
  // width.
  FProgressStep = std::max(gRandom(9), 2);
  FProgress->SetProgress(0, FProgressStep);
  if (!Connect()) {
    ProcessMessages();
    FProgress->Step();
    return;
  }
  ProcessMessages();
  FProgress->Step();
  // Copying and cleaning share this transaction, so a refusal, a failure or an exception leaves
  // none of their rows in the target.
  FTarget->BeginTransaction();
  try {
    ok = TransfeTableEx();
  } catch (...) {
    // Rolled back here because the exception leaves the method before the decision below;
    // DataTransfe logs it.
    FTarget->Rollback();
    throw;
  }
  if (ok)
    FTarget->Commit();
  else
    FTarget->Rollback();
}

bool TDBTransfer::Connect() {
  // Positions run from 0 to 100 within the stage's own share of the bar, not over the whole bar.
  const auto position = [this](int value) {
    FProgress->SetPosition(value);
    ProcessMessages();
  };
  // The service comes first because both connections are loaded through it.
  if (!LoadDBService()) return false;
  position(10);
  if (!ConnectSource()) return false;
  position(50);
  if (!ConnectTarget()) return false;
  position(100);
  return true;
}

bool TDBTransfer::LoadDBService() {
  const QString file = FRootPath + kLibraryFile;
  if (!QFileInfo(file).isFile()) {
    LogFailure(QStringLiteral("数据库组件Quessel.dll[%1]不存在。").arg(file));
    return false;
  }
  CreateDBService(file, FService);
  // Success is read from FService itself, as the call's outcome is not returned otherwise.
  return static_cast<bool>(FService);
}

bool TDBTransfer::ConnectSource() { return ConnectDatabase(true); }

bool TDBTransfer::ConnectTarget() { return ConnectDatabase(false); }

bool TDBTransfer::ConnectDatabase(bool source) {
  const QString side = source ? QStringLiteral("源") : QStringLiteral("目标");
  // This client's files are its module folder's: the installation folder.
  const QString config = source ? FRootPath + kSourceModule + QStringLiteral("/AppComs/DB/TavolinDB.dbc")
                                : GetSubAppInfo()->GetModulePath() + QStringLiteral("AppComs/DB/KelKHDDB.dbc");
  if (!QFileInfo(config).isFile()) {
    LogFailure(QStringLiteral("%1代扣代缴数据库配置文件[%2]不存在。").arg(side, config));
    return false;
  }
  // The client's own database lives under the data root.
  QString folder = QFileInfo(PlatformManager()->GetSubAppDBFile()).absolutePath() + QLatin1Char('/');
  // The source lies under the root in normal mode and under the Ombrel user data path otherwise,
  // with the same module folder below either.
  if (source) folder = (FNormalMode ? FRootPath : FUserDataPath) + kSourceModule + QLatin1Char('/');
  IntfPtr<IDBMechanism> db =
      LoadDBConfig(folder, config, source ? QStringLiteral("TavolinMainCon") : QStringLiteral("KelKHDMainCon"));
  if (!db) {
    LogFailure(QStringLiteral("创建%1数据库【%2】连接失败。").arg(side, config));
    return false;
  }
  try {
    QString text = db->GetConnectionText();
    const QString provider = QStringLiteral("Provider=wxsqlite3.dll");
    const qsizetype at = text.indexOf(provider);
    // Turns the bare provider name into a full path, for example
    // "Provider=/opt/portal/wxsqlite3.dll", so that the library is taken from the portal's root. A
    // text naming another provider stays as it is.
    if (at >= 0) text.replace(at, provider.size(), QStringLiteral("Provider=%1wxsqlite3.dll").arg(FRootPath));
    db->SetConnectionText(text);
    // Closed before it is opened, so that the connection is made anew with the text just set.
    db->GetConnection()->SetConnected(false);
    db->GetConnection()->SetConnected(true);
  } catch (const std::exception& error) {
    LogFailure(QStringLiteral("连接%1代扣代缴数据库【%2】失败。").arg(side, config) +
               ExceptionMessage(std::current_exception()));
    return false;
  }
  (source ? FSource : FTarget) = db;
  return true;
}

IntfPtr<IDBMechanism> TDBTransfer::LoadDBConfig(const QString& folder, const QString& configFile,
                                                const QString& connection) {
  QByteArray text;
  QByteArray plain;
  if (!ReadFileToStringEx(configFile, text) || DecryptCheckedText(text, ConfigCipherKey(), plain) != crSuccess) {
    LogFailure(QStringLiteral("解析数据库配置文件【%1】失败。").arg(configFile));
    return nullptr;
  }
  // The definitions may hold a key: an owner-only file of the host's own
  // temporary folder, there only while the library reads it.
  const QString temp = GetSubAppInfo()->GetTempFileName(QStringLiteral(".xml"));
  // Deletes the temporary file on every return from here on, also when writing or loading fails.
  struct TRemove {
    QString file;
    ~TRemove() { QFile::remove(file); }
  } remove{temp};
  QFile file(temp);
  // The permissions are narrowed while the file is still empty, before any decrypted text goes
  // into it.
  bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                 file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // A short write counts as a failure, which keeps the library from loading half a definition.
  written = written && file.write(plain) == plain.size();
  file.close();
  // Overwrites the decrypted text in memory as soon as it has been written out.
  plain.fill('\0');
  IntfPtr<IDBMechanism> db;
  // The named connection can be fetched only after the definitions have loaded; db stays null if
  // either step fails, and null is the failure the caller tests for.
  if (written && FService->LoadConfig(folder, temp, nullptr, 1)) FService->GetMechanism(connection, db);
  if (!db) LogFailure(QStringLiteral("加载数据库配置文件【%1】失败。").arg(temp));
  return db;
}

bool TDBTransfer::TransfeTableEx() {
  if (FEntries.isEmpty()) return false;
  // Ends the checking stage 0 to 3 percent after the connecting stage, so between 2 and 12 percent
  // of the bar.
  const int stageEnd = FProgressStep + gRandom(3);
  FProgress->SetProgress(FProgressStep, stageEnd);
  QStringList counts;
  for (int i = 0; i < FEntries.size(); ++i) {
    ITransferEntry* entry = FEntries[i].get();
    if (!entry) {
      // An unusable entry is logged with its position counted from 1 and passed over; it does not
      // stop the migration.
      LogFailure(QStringLiteral("第【%1】个待迁移表非有效的ITransferEntry接口。").arg(i + 1));
    } else if (entry->GetTableName().isEmpty()) {
      LogFailure(QStringLiteral("第【%1】个待迁移表接口中表名为空。").arg(i + 1));
    } else if (entry->IsRequired()) {
      // Only required tables decide whether the target is already filled. UNION ALL keeps equal
      // counts apart: two tables with 3 rows each give 6, where UNION would merge them into one 3.
      counts << QStringLiteral("SELECT COUNT(1) AS COUNT FROM %1").arg(entry->GetTableName());
    }
  }
  qint64 targetRows = 0;
  if (!SumCounts(FTarget.get(), counts.join(QStringLiteral(" UNION ALL ")), "TDBTransfer.TransfeTableEx", targetRows)) {
    FProgress->Step();
    return false;
  }
  const QString active = QStringLiteral("SELECT KJYWRID FROM KJYWRXXBMFB WHERE YXBZ = 1");
  const IntfPtr<IDBQuery> companies = FSource->NewQuery();
  if (!companies->OpenSQL(active)) {
    LogFailure(QStringLiteral("TDBTransfer.TransfeTableEx 执行SQL【%1】异常，原因：%2。")
                   .arg(active, companies->GetLastError()));
    FProgress->Step();
    return false;
  }
  // Filled before the question whether anything is to be copied, so the set holds the source's
  // active companies even when the target already has rows.
  for (; !companies->Eof(); companies->Next())
    ActiveCompanyIds().insert(QString::number(companies->Fields(0)->AsInt64()));
  FProgress->Step();

  // Rows in the target mean there is nothing to do: this is a success without a copy, and the
  // empty FResultMessage keeps the final message from appearing.
  if (targetRows > 0) {
    LogSuccess();
    return true;
  }
  if (!ShowTransferTips()) return false;

  // Whole percents for each entry, skipped ones counted too: with stageEnd 12 and 10 entries, 88 /
  // 10 gives 8 each, the copies end at 92 and the cleaning stage takes the rest up to 100.
  const int share = (100 - stageEnd) / static_cast<int>(FEntries.size());
  int pos = stageEnd;
  for (const IntfPtr<ITransferEntry>& entry : FEntries) {
    if (!entry || entry->GetTableName().isEmpty()) continue;
    FProgress->SetProgress(pos, pos + share);
    pos += share;
    FProgress->SetHint(QStringLiteral("正在迁移%1相关数据，请稍候...").arg(entry->GetCaption()));
    ProcessMessages();
    // Stepped before the result is tested, so the progress moves on in both cases; one failed
    // table abandons the tables after it.
    const bool copied = DoTotalTransfe(entry.get());
    FProgress->Step();
    if (!copied) return false;
  }
  FProgress->SetProgress(pos, 100);
  FProgress->SetHint(QStringLiteral("正在处理数据，请稍候..."));
  const bool cleaned = CleanDirtyData();
  FProgress->Step();
  if (!cleaned) return false;
  // Files are outside the transaction, so the settings are copied only once the rows have been
  // copied and cleaned.
  CopyUserConfig();
  LogSuccess();
  return true;
}

bool TDBTransfer::CleanDirtyData() {
  try {
    // clang-format off
    const char* const kStatements[] = {
        "DELETE FROM NSRJCXXBDB WHERE NSRID NOT IN (SELECT NSRID FROM NSRJCXXZB)",
        "DELETE FROM NSRJCXXBDB WHERE NSRID NOT IN (SELECT NSRID FROM NSRJCXXBDB WHERE BDYF = '999999' AND NSRZT = 0)",
        "DELETE FROM NSRJCXXZB WHERE NSRID NOT IN (SELECT NSRID FROM NSRJCXXBDB)",
        "DELETE FROM NSRJCXXFB WHERE NSRID NOT IN (SELECT NSRID FROM NSRJCXXBDB)",
        "DELETE FROM KJYWRXXBMFB WHERE YXBZ = 0",
        "DELETE FROM KJYWRXXB WHERE KJYWRBM NOT IN (SELECT KJYWRBM FROM KJYWRXXBMFB)",
    };
    // clang-format on
    const IntfPtr<IDBCommand> command = FTarget->NewCommand();
    // The order counts. The first two deletions leave in NSRJCXXBDB only persons who have a
    // NSRJCXXZB row and a '999999' row with NSRZT 0; the next two then drop from the other tables
    // whoever is no longer there. Likewise KJYWRXXB is cleared by what remains in KJYWRXXBMFB. A
    // failure here gives up the migration.
    for (const char* statement : kStatements) {
      const QString sql = QString::fromLatin1(statement);
      if (!command->ExecuteSQL(sql)) {
        LogFailure(QStringLiteral("TDBTransfer.CleanDirtyData 执行SQL【%1】异常，原因：%2。")
                       .arg(sql, command->GetLastError()));
        return false;
      }
    }
    // An address missing any of its four parts loses all four.
    const struct {
      const char* Table;
      const char* Prefix;
    } kAddresses[] = {{"NSRJCXXZB", "LXDZ"}, {"NSRJCXXZB", "HJSZD"}, {"NSRJCXXFB", "WJRLXDZ"}};
    // The three updates are sent as one text. ifnull makes NULL count as empty, so an address with
    // only its "_JD" part NULL is blanked as a whole.
    QString batch;
    for (const auto& address : kAddresses) {
      QStringList parts;
      for (const char* part : {"_SHENG", "_SHI", "_QX", "_JD"})
        parts << QString::fromLatin1(address.Prefix) + QString::fromLatin1(part);
      batch += QStringLiteral(
                   "UPDATE %1 SET %2 = '', %3 = '', %4 = '', %5 = '' WHERE(ifnull(%2,'') = '') OR (ifnull(%3,'') = '') "
                   "OR (ifnull(%4,'') = '') OR (ifnull(%5,'') = '');")
                   .arg(QString::fromLatin1(address.Table), parts[0], parts[1], parts[2], parts[3]);
    }
    // Unlike a failed deletion, a failure here is only logged and the migration goes on.
    if (!command->ExecuteSQL(batch))
      LogFailure(QStringLiteral("TDBTransfer.CleanDirtyData 执行SQL【%1】异常，原因：%2。")
                     .arg(batch, command->GetLastError()));

    const QString counts = QStringLiteral(
        "SELECT COUNT(*) AS COUNT, 1 AS TAG FROM KJYWRXXBMFB WHERE YXBZ = 1  UNION ALL SELECT COUNT(1) AS COUNT, 2 AS "
        "TAG FROM NSRJCXXZB");
    // Read through the target's own connection, so the counts include the rows not yet committed
    // and leave out those just deleted.
    const IntfPtr<IDBQuery> query = FTarget->NewQuery();
    if (!query->OpenSQL(counts)) {
      LogFailure(QStringLiteral("TDBTransfer.CleanDirtyData 执行SQL【%1】异常，原因：%2。")
                     .arg(counts, query->GetLastError()));
      // The data is already in order at this point; without counts the migration still succeeds,
      // merely without a final message.
      return true;
    }
    // TAG tells the two rows apart, so their order does not matter, and a row that fails to come
    // leaves its count at 0.
    qint64 companies = 0;
    qint64 persons = 0;
    for (; !query->Eof(); query->Next())
      (query->FieldByName(QStringLiteral("TAG"))->AsInteger() == 1 ? companies : persons) =
          query->FieldByName(QStringLiteral("COUNT"))->AsInt64();
    FResultMessage =
        QStringLiteral("迁移成功，本次共迁移%1家单位信息，共%2位人员，请通过【人员采集信息】菜单进行重新报送。")
            .arg(companies)
            .arg(persons);
    return true;
  } catch (const std::exception&) {
    LogFailure(QStringLiteral("TDBTransfer.CleanDirtyData 执行异常：") + ExceptionMessage(std::current_exception()));
    return false;
  }
}

void TDBTransfer::CopyUserConfig() {
  // The previous module's data folder lies beside this client's ("…/KelKHD/").
  QString data = GetSubAppInfo()->GetAppDataPath();
  // The slash has to be there before the cut below, which takes off exactly the 7 characters of
  // "KelKHD/".
  if (!data.endsWith(QLatin1Char('/'))) data += QLatin1Char('/');
  const QString previous = data.left(data.size() - 7) + QStringLiteral("Tavolin/UserConfig.ini");
  if (!QFileInfo(previous).isFile()) return;
  const QString own = DataRootPath() + QStringLiteral("config/UserConfig.ini");
  QDir().mkpath(QFileInfo(own).absolutePath());
  // QFile::copy does not overwrite an existing file, so the client's own settings are removed
  // first and replaced as a whole.
  QFile::remove(own);
  QFile::copy(previous, own);
}

void DataTransfe() {
  try {
    IntfPtr<IServiceFactory> factory;
    GetServiceFactory(factory);
    IntfPtr<IVariables> variables;
    if (factory) factory->GetVariables(variables);
    // The variable's presence is enough, whatever its value. Without a factory or its variables
    // the migration runs.
    if (variables && variables->IndexOf(QStringLiteral("DATA_TRANSFER_KEL_TAG")) >= 0) return;
    TDBTransfer().Execute();
  } catch (const std::exception&) {
    LogFailure(QStringLiteral("DataTransfe 执行异常：") + ExceptionMessage(std::current_exception()));
  }
}
