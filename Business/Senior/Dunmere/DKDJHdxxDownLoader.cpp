// The assessed-information download and the media import, and the storing
// of the rule sets.

#include "DKDJHdxxDownLoader.h"

#include "DKDJCompanyDownLoader.h"

#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// Each name does double duty: it is the key looked up under "gzwj" and the LXID value of the set's
// row in PZB_NEW. Changing a spelling therefore misses the set in the answer and leaves the row
// stored under the old name behind.
const char* const kDKDJRuleSetNames[27] = {
    "sdxxGz",  "ssxdGz",   "gjhdqGz",  "zyxxGz",  "pjgzxxGz", "jcfyxxGz", "syjkbxxxGz", "gjjxxGz",  "zzlxGz",
    "jmxxGz",  "shcaGz",   "zdgsxxGz", "njxxGz",  "xlGz",     "jzdzGz",   "jdxzGz",     "dztxfsGz", "khyhGz",
    "nsrgxGz", "zxkcdmGz", "xtcsGz",   "sjyjdGz", "jmxxyhGz", "fwlxGz",   "fwzslxGz",   "dkfsGz",   "jxjylxGz",
};

namespace {

constexpr int kDatabaseErrorCode = 1000002;
// The one text reported for a failed SELECT, INSERT or UPDATE of a rule set; the statement and the
// database's own message go to LogSQLError instead.
const QString kDatabaseFailure = QStringLiteral("执行数据库操作失败，请联系服务商。");
// Sent as the tax office of a company that has none on record.
const QString kNoTaxOffice = QStringLiteral("00000000000");
const QString kMediaHdxxFile = QStringLiteral("hdxx.json");

}  // namespace

TDKDJHdxxDownLoader::TDKDJHdxxDownLoader() { CreateErrorInfo(FErrorInfo); }

// --- the download

int32_t TDKDJHdxxDownLoader::DoDownLoad(IKjywrInfo* company, IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TDKDJHdxxDownLoader.DoDownLoad"));
  const IntfPtr<IProgressView> view(progress ? progress : new TDefaultProgressView());
  const int32_t result = Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    view->Start(QStringLiteral("正在下载核定信息"), 100, QStringLiteral("进度"));
    // Checked before the first use of the pointer, since everything further down takes the company
    // by reference.
    if (!company) throw Exception(QStringLiteral("未指定扣缴义务人信息。"));
    // The swap object lives until the lambda returns, so it covers the sending as well as the
    // parsing and storing of the answer.
    const TDKDJCurrentCompanySwap swap(company->GetKJYWRBM());
    TJsonValue text = TJsonValue::Object();
    text.Set(QStringLiteral("djxh"), company->GetDJXH());
    text.Set(QStringLiteral("swjgdm"), company->GetZGSWJG().isEmpty() ? kNoTaxOffice : company->GetZGSWJG());
    text.Set(QStringLiteral("hqkzxx"), QStringLiteral("Y"));
    const IntfPtr<INetManager> channel = GetJsonNetManager();
    const IntfPtr<INetRequest> request = channel->NewRequest(QStringLiteral("J042"));
    request->SetRequestText(text.ToJson());
    // A failure of the channel, or a refusal of the tax office, comes with its reason.
    if (channel->Send(request.get()) != nrSuccess) {
      FErrorInfo->AddErrors(channel->GetErrorInfo().get());
      return int32_t{-1};
    }
    return PhraseRequest(request->GetResponseText(), *company);
  });
  // Placed after the guarded block rather than inside it, so the early returns of -1 also close
  // the progress that Start opened.
  view->Finish();
  return result;
}

int32_t TDKDJHdxxDownLoader::PhraseRequest(const QString& response, IKjywrInfo& company) {
  const TLogScope scope(QStringLiteral("TDKDJHdxxDownLoader.PhraseRequest"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    // An empty response is answered with -1 and a log line only; no entry is added to FErrorInfo
    // here.
    if (response.isEmpty()) {
      LogMessage(QStringLiteral("[TDKDJHdxxDownLoader.PhraseRequest]反馈报文不合法"));
      return int32_t{-1};
    }
    const TJsonValue answer = TJsonValue::Parse(response);
    const TJsonValue* data = answer.Find(QStringLiteral("data"));
    return DealWithData(data ? *data : TJsonValue(), company);
  });
}

// The steps run in a fixed order and the first failure ends the run with -1. Nothing here undoes
// an earlier step: the rule sets are already committed when the dictionaries are refreshed, so a
// failed refresh returns -1 with the new rule sets in place.
int32_t TDKDJHdxxDownLoader::DealWithData(const TJsonValue& data, IKjywrInfo& company) {
  const TJsonValue* qyxx = data.Find(QStringLiteral("qyxx"));
  if (DealWithQyxx(qyxx ? *qyxx : TJsonValue(), company) != 0) {
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("解析企业信息报文出错。"));
    return -1;
  }
  // A missing "gzwj" is replaced by an empty object, in which no rule set is found, so the stored
  // sets stay as they are and the step still succeeds.
  const TJsonValue* gzwj = data.Find(QStringLiteral("gzwj"));
  if (DealWithGzxx(gzwj ? *gzwj : TJsonValue::Object(), company) != 0) return -1;
  const IntfPtr<ICodeDictManager> dictionaries = CodeDictManager();
  if (dictionaries->Refresh() == 0) return 0;
  FErrorInfo->AddErrors(dictionaries->GetErrorInfo().get());
  return -1;
}

int32_t TDKDJHdxxDownLoader::DealWithQyxx(const TJsonValue& qyxx, IKjywrInfo& company) {
  const TLogScope scope(QStringLiteral("TDKDJHdxxDownLoader.DealWithQyxx"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1},
                 [&] { return TDKDJCompanyDownLoader::PhraseQyxx(qyxx, company); });
}

// --- the rule sets

int32_t TDKDJHdxxDownLoader::DealWithGzxx(const TJsonValue& gzwj, IKjywrInfo& company) {
  const TLogScope scope(QStringLiteral("TDKDJHdxxDownLoader.DealWithGzxx"));
  // Held outside the guarded block because rollBack captures it by reference and must still reach
  // it once the block has been left.
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  // The InTransaction test lets this be called at any point, including when BeginTransaction
  // failed or the transaction has already been rolled back.
  const auto rollBack = [&] {
    if (db->InTransaction()) db->Rollback();
  };
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, rollBack, [&] {
    TGzxxStatements statements{db->NewQuery(), db->NewCommand(), db->NewCommand()};
    statements.Select->SetSQL(QStringLiteral("SELECT * FROM PZB_NEW WHERE KJYWRID=:KJYWRID AND LXID=:LXID"));
    statements.Insert->SetSQL(
        QStringLiteral("INSERT INTO PZB_NEW(GZXX,MD5BM,KJYWRID,LXID,GXSJ) VALUES(:GZXX,:MD5BM,:KJYWRID,:LXID,:GXSJ)"));
    statements.Update->SetSQL(
        QStringLiteral("UPDATE PZB_NEW SET GZXX=:GZXX,MD5BM=:MD5BM,GXSJ=:GXSJ WHERE KJYWRID=:KJYWRID AND LXID=:LXID"));
    if (!db->BeginTransaction()) throw Exception(db->GetLastError());
    // All sets share one transaction: if the fifth cannot be saved, the four before it are rolled
    // back too.
    for (const char* name : kDKDJRuleSetNames) {
      if (_SaveGzxx(statements, gzwj, company, QLatin1String(name)) != 0) {
        // _SaveGzxx reports failure by its result, not by an exception, so the rollback has to be
        // called here before returning.
        rollBack();
        return int32_t{-1};
      }
    }
    if (!db->Commit()) throw Exception(db->GetLastError());
    return int32_t{0};
  });
}

// Stores one rule set by looking for its row first and then choosing between update and insert. It
// must run inside the transaction opened by DealWithGzxx, which also decides on the rollback.
int32_t TDKDJHdxxDownLoader::_SaveGzxx(TGzxxStatements& statements, const TJsonValue& gzwj, IKjywrInfo& company,
                                       const QString& name) {
  const TLogScope scope(QStringLiteral("_SaveGzxx"));
  return Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    const TJsonValue* set = gzwj.Find(name);
    // A set the answer leaves out is no error and keeps its row: an answer holding only "xlGz"
    // touches that row and none of the other 26.
    if (!set) return int32_t{0};
    IDBQuery& query = *statements.Select;
    query.GetParams()->SetParam(QStringLiteral("KJYWRID"), company.GetKJYWRID());
    query.GetParams()->SetTextParam(QStringLiteral("LXID"), name);
    TraceSQL(query.GetSQL());
    if (!query.Open()) {
      FErrorInfo->Add(kDatabaseErrorCode, kDatabaseFailure);
      LogSQLError(query.GetSQL(), query.GetLastError());
      return int32_t{-1};
    }
    // Read before Close, while the result is still open; the query is then closed because the same
    // object is opened again for the next name.
    const bool exists = !query.IsEmpty();
    query.Close();
    IDBCommand& command = exists ? *statements.Update : *statements.Insert;
    TraceSQL(command.GetSQL());
    const IntfPtr<IDBParams> params = command.GetParams();
    // The command is reused from name to name, so the values bound for the previous set are
    // dropped first.
    params->Clear();
    params->SetTextParam(QStringLiteral("GXSJ"),
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    params->SetTextParam(QStringLiteral("GZXX"), set->ToJson());
    params->SetTextParam(QStringLiteral("MD5BM"), set->TextAt(QStringLiteral("md5")));
    // INSERT and UPDATE use the same five parameter names, which is why one block of bindings
    // serves whichever was chosen. A parameter added to one statement needs the other to be
    // considered too.
    params->SetParam(QStringLiteral("KJYWRID"), company.GetKJYWRID());
    params->SetTextParam(QStringLiteral("LXID"), name);
    if (!command.Execute()) {
      FErrorInfo->Add(kDatabaseErrorCode, kDatabaseFailure);
      LogSQLError(command.GetSQL(), command.GetLastError());
      return int32_t{-1};
    }
    return int32_t{0};
  });
}

// --- the media file

int32_t TDKDJHdxxDownLoader::DoImportMedia(IKjywrInfo* company, const QString& fileName, IProgressView* progress) {
  const TLogScope scope(QStringLiteral("TDKDJHdxxDownLoader.DoImportMedia"));
  const IntfPtr<IProgressView> view(progress ? progress : new TDefaultProgressView());
  const int32_t result = Guarded(scope, FErrorInfo.get(), int32_t{-1}, [&] {
    view->Start(QStringLiteral("正在导入介质文件"), 100, QStringLiteral("进度"));
    if (!company) throw Exception(QStringLiteral("未指定扣缴义务人信息。"));
    // isFile is false for a folder as well as for a missing path, so both end with this message.
    if (!QFileInfo(fileName).isFile()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("介质文件【%1】不存在。").arg(fileName));
      return int32_t{-1};
    }
    // One message covers each later obstacle: no temporary folder, an archive that cannot be
    // unpacked, no hdxx.json in it, or content that is not a JSON object.
    const auto malformed = [&] {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("介质文件【%1】格式不正确。").arg(fileName));
      return int32_t{-1};
    };
    // QTemporaryDir does not create missing parent folders, so the temp path has to exist
    // beforehand.
    QDir().mkpath(GetSubAppInfo()->GetTempPath());
    // The folder and the unpacked files are deleted when this object goes out of scope, on every
    // way out. Path and template are joined without a separator, so the temp path must end with
    // one for the folder to lie inside it.
    const QTemporaryDir folder(GetSubAppInfo()->GetTempPath() + QStringLiteral("media-XXXXXX"));
    QString unpacked;
    if (!folder.isValid() || !GetBaseFuncs()->DecompressFile(fileName, folder.path(), unpacked)) return malformed();
    // Declared after the folder and so destroyed before it: the file is closed by the time the
    // folder is removed, which Windows requires.
    QFile file(QDir(folder.path()).filePath(kMediaHdxxFile));
    if (!file.open(QIODevice::ReadOnly)) return malformed();
    TJsonValue data;
    QString error;
    if (!TJsonValue::TryParse(QString::fromUtf8(file.readAll()), data, error) || !data.IsObject()) return malformed();
    // The file's root object is itself the data, with no "data" member around it as in a
    // downloaded answer, so PhraseRequest is bypassed.
    return DealWithData(data, *company);
  });
  view->Finish();
  return result;
}
