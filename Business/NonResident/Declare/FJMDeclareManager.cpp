// The declaration manager's month, its record and the table of records.

#include "DeclareTexts.h"
#include "f_Kel_FJM_Check_DeclareData.h"
#include "f_Kel_FJM_DeclareImpl.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

#include <QStringList>

namespace {

// Keeps the declaration record of one month in memory and reads, writes and deletes its rows in a
// single table. A month can have several rows told apart by SBCS, and the loading methods pick the
// highest. FSDYF, FDeclareInfo and FInitialized are the shared state: Init takes the month from
// the current period, GetDeclareInfo fills the cache by loading or creating a record, and ReSet
// empties it so that the next access starts again. Failures are reported through FErrorInfo
// together with a null, false or -1 result.
const QString kTable = QStringLiteral("Kel_FJM_SBZB");

int32_t CurrentAgentId() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  // Throwing spares the callers a check; LoadData and LoadDataList call this inside Guarded.
  if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人。"));
  return agent->GetKJYWRID();
}

}  // namespace

TFJMDeclareManager::TFJMDeclareManager() { CreateErrorInfo(FErrorInfo); }

// May be called again at any time: with an unchanged month the cached record survives, and with a
// new one it is dropped and read on the next GetDeclareInfo.
int32_t TFJMDeclareManager::Init() {
  TLogScope scope(QStringLiteral("TFJMDeclareManager.Init"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString month = GetCurrentPeriod()->GetIncomeMonth();
    // The cached record belongs to the month it was read for.
    if (month.compare(FSDYF, Qt::CaseInsensitive) != 0) FDeclareInfo = nullptr;
    FSDYF = month;
    FInitialized = true;
    return 0;
  });
}

QString TFJMDeclareManager::GetSDYF() {
  if (!FInitialized) Init();
  return FSDYF;
}

// Tries three sources in turn: the cached record, the table, and a new record with the current
// defaults. Asking for the record can therefore write a row.
IntfPtr<IKel_DeclareInfo> TFJMDeclareManager::GetDeclareInfo() {
  TLogScope scope(QStringLiteral("TFJMDeclareManager.GetDeclareInfo"));
  return Guarded(scope, FErrorInfo.get(), nullptr, [&]() -> IntfPtr<IKel_DeclareInfo> {
    if (!FInitialized && Init() != 0) return nullptr;
    if (FDeclareInfo) return FDeclareInfo;
    IntfPtr<IKel_DeclareInfo> found;
    LoadData(FSDYF, found);
    if (found) {
      FDeclareInfo = found.As<IFJMDeclareInfo>();
      return FDeclareInfo;
    }
    const IntfPtr<IFJMDeclareInfo> created(new TFJMDeclareInfo(CurrentDeclareInfoDefaults(FSDYF)));
    // Saved before it is cached, so a record that could not be stored is not kept. The -1 marks
    // the row as created here; a later SaveDeclareInfo writes 0 instead.
    if (DoSaveDeclareInfo(*created, -1) != 0) return nullptr;
    FDeclareInfo = created;
    return FDeclareInfo;
  });
}

void TFJMDeclareManager::SetSDYF(const QString& month) {
  TLogScope scope(QStringLiteral("TFJMDeclareManager.SetSDYF"));
  Guarded(scope, FErrorInfo.get(), [&] {
    if (month.compare(FSDYF, Qt::CaseInsensitive) == 0) return;
    FSDYF = month;
    IntfPtr<IKel_DeclareInfo> found;
    LoadData(month, found);
    // If the month has no loadable record the cache becomes null, and no record is created at this
    // point.
    FDeclareInfo = found.As<IFJMDeclareInfo>();
  });
}

IntfPtr<IKel_DeclareInfo> TFJMDeclareManager::NewDeclareInfo() {
  return IntfPtr<IKel_DeclareInfo>(new TFJMDeclareInfo());
}

IntfPtr<IKel_DeclareInfos> TFJMDeclareManager::NewDeclareInfos() {
  return IntfPtr<IKel_DeclareInfos>(new TKel_DeclareInfos());
}

// The public way to save, always with mark 0. It accepts only non-resident records, because the
// columns written come from the object's own property list.
int32_t TFJMDeclareManager::SaveDeclareInfo(IKel_DeclareInfo* info) {
  TLogScope scope(QStringLiteral("TFJMDeclareManager.SaveDeclareInfo"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IFJMDeclareInfo> record = IntfPtr<IKel_DeclareInfo>(info).As<IFJMDeclareInfo>();
    if (!record) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("参数异常，非非居民代扣代缴报表不可保存。"));
      LogMessage(QStringLiteral("TFJMDeclareManager.SaveDeclareInfo AItem非非居民代扣代缴类型。"));
      return -1;
    }
    return DoSaveDeclareInfo(*record, 0);
  });
}

// Builds the statement from the record's properties, so a new property needs a column of the same
// name in the table. REPLACE removes a conflicting row before inserting, so a column that is not
// listed does not keep its old value.
int32_t TFJMDeclareManager::DoSaveDeclareInfo(IKel_DeclareInfo& info, int32_t mark) {
  // Integers and money are written as they stand (their texts are our own
  // numbers); every other value is quoted.
  QStringList columns;
  QStringList values;
  for (int32_t i = 0; i < info.GetPropCount(); ++i) {
    columns << info.GetPropName(i);
    const int32_t type = info.GetPropDataType(i);
    const QString text = info.GetPropValue(i);
    values << ((type == pdtInteger || type == pdtCurrency) ? text : QuotedSQLText(text));
  }
  columns << QStringLiteral("MARK");
  // Any nonzero mark is stored as -1.
  values << (mark ? QStringLiteral("-1") : QStringLiteral("0"));
  const QString sql = QStringLiteral("INSERT OR REPLACE INTO %1(%2) VALUES(%3)")
                          .arg(kTable, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
  TraceSQL(sql);
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  command->SetSQL(sql);
  if (command->Execute()) return 0;
  FErrorInfo->Add(kMessageErrorCode, DeclareTexts::DatabaseFailure());
  LogMessageFmt(QStringLiteral("TFJMDeclareManager.SaveDeclareInfo 执行SQL【%s】失败，原因：%s。"),
                {sql, command->GetLastError()});
  return -1;
}

// Leaves info null unless exactly one row was found and read in full, so callers need to test only
// the pointer.
void TFJMDeclareManager::LoadData(const QString& month, IntfPtr<IKel_DeclareInfo>& info) {
  TLogScope scope(QStringLiteral("TFJMDeclareManager.LoadData"));
  info = nullptr;
  const auto forget = [&] { info = nullptr; };
  Guarded(scope, FErrorInfo.get(), forget, [&] {
    const int32_t kjywrid = CurrentAgentId();
    const QString sql = FormatSQL(
        QStringLiteral("SELECT * FROM Kel_FJM_SBZB WHERE KJYWRID = %d AND SDYF = %q AND SBCS = (SELECT MAX(SBCS) "
                       "FROM Kel_FJM_SBZB WHERE KJYWRID = %d AND SDYF = %q)"),
        {kjywrid, month, kjywrid, month});
    TraceSQL(sql);
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!query->OpenSQL(sql)) {
      FErrorInfo->Add(kMessageErrorCode, DeclareTexts::DatabaseFailure());
      LogMessageFmt(QStringLiteral("TFJMDeclareManager.LoadData 执行SQL【%s】异常，原因：%s。"),
                    {sql, query->GetLastError()});
      return;
    }
    // For a month without rows MAX yields NULL, the comparison matches nothing and the count is 0,
    // which ends here as well.
    if (query->RecordCount() != 1) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("加载当前所得月份申报记录异常，请联系服务提供商。"));
      LogMessageFmt(QStringLiteral("TFJMDeclareManager.LoadData 记载申报信息异常，当前结果集：%d。"),
                    {query->RecordCount()});
      return;
    }
    const IntfPtr<IKel_DeclareInfo> loaded(new TFJMDeclareInfo());
    ReadDeclareInfoRow(*query, *loaded);
    info = loaded;
  });
}

// Returns one record per month, the newest month first. With 202401 stored at SBCS 0 and 1 and
// 202402 at 0, the list holds 202402 with 0, then 202401 with 1.
int32_t TFJMDeclareManager::LoadDataList(int32_t, IntfPtr<IKel_DeclareInfos>& infos) {
  TLogScope scope(QStringLiteral("TFJMDeclareManager.LoadDataList"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const int32_t kjywrid = CurrentAgentId();
    const QString sql = FormatSQL(
        QStringLiteral("SELECT * FROM Kel_FJM_SBZB A WHERE KJYWRID = %d AND SBCS = (SELECT MAX(SBCS) FROM Kel_FJM_SBZB "
                       "B WHERE B.KJYWRID = %d  AND B.SDYF = A.SDYF) ORDER BY SDYF DESC"),
        {kjywrid, kjywrid});
    TraceSQL(sql);
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!query->OpenSQL(sql)) {
      FErrorInfo->Add(kMessageErrorCode, DeclareTexts::DatabaseFailure());
      LogMessageFmt(QStringLiteral("TFJMDeclareManager.LoadData 执行SQL【%s】异常，原因：%s。"),
                    {sql, query->GetLastError()});
      return -1;
    }
    // A list the caller passes in is reused and emptied, but only after the query has opened; if
    // it fails, the old contents remain.
    if (!infos) infos = NewDeclareInfos();
    infos->Clear();
    for (; !query->Eof(); query->Next()) {
      const IntfPtr<IKel_DeclareInfo> info(new TFJMDeclareInfo());
      ReadDeclareInfoRow(*query, *info);
      infos->Add(info.get());
    }
    return 0;
  });
}

bool TFJMDeclareManager::IsDeclared() {
  // With no cached record this goes through GetDeclareInfo, so a plain question can load or create
  // the month's row. A null record counts as not declared.
  const IntfPtr<IKel_DeclareInfo> info = FDeclareInfo ? IntfPtr<IKel_DeclareInfo>(FDeclareInfo) : GetDeclareInfo();
  return info && info->GetSBBZ() == SBBZ_Declared;
}

bool TFJMDeclareManager::IsAmendment() {
  const IntfPtr<IKel_DeclareInfo> info = FDeclareInfo ? IntfPtr<IKel_DeclareInfo>(FDeclareInfo) : GetDeclareInfo();
  return info && info->GetSBLX() == SBLX_Correction;
}

void TFJMDeclareManager::ReSet() {
  FDeclareInfo = nullptr;
  // Clearing the flag makes the next GetSDYF or GetDeclareInfo run Init, which takes the month
  // from the current period again.
  FInitialized = false;
}

// Shared by CanDeclare and DoDeclare, so the answer shown beforehand and the check at sending
// follow the same rule. The checker's messages are copied only when it refuses.
bool TFJMDeclareManager::CheckDeclareData(const QString& sdyf) {
  const IntfPtr<IDeclareDataChecker> checker(new TFJMDeclareDataChecker(sdyf));
  if (checker->DOcheckNSRDjxh()) return true;
  FErrorInfo->AddErrors(checker->GetErrorInfo().get());
  return false;
}

bool TFJMDeclareManager::CanDeclare() {
  TLogScope scope(QStringLiteral("TFJMDeclareManager.CanDeclare"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (!CheckDeclareData(GetSDYF())) return false;
    // Success also leaves an entry, the text {}, so an empty error list is not the sign of a
    // positive answer.
    FErrorInfo->Add(kMessageErrorCode, QStringLiteral("{}"));
    return true;
  });
}

bool TFJMDeclareManager::GenerateQueryFile(IKel_DeclareInfo* info, QString& fileName, int32_t kind) {
  TLogScope scope(QStringLiteral("TFJMDeclareManager.GenerateQueryFile"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const IntfPtr<IFJMDeclareInfo> record = IntfPtr<IKel_DeclareInfo>(info).As<IFJMDeclareInfo>();
    if (!record) return false;
    const std::unique_ptr<IFJMDeclareFileGenerator> generator = NewGenerator();
    if (generator->GenerateQueryFile(*record, fileName, kind)) return true;
    FErrorInfo->AddErrors(generator->GetErrorInfo().get());
    return false;
  });
}

// Either returns a generator that the caller owns or throws, so callers use the result without a
// null test. In DoDeclare the throw passes through the handler that unlocks the record.
std::unique_ptr<IFJMDeclareFileGenerator> TFJMDeclareManager::NewGenerator() {
  std::unique_ptr<IFJMDeclareFileGenerator> generator = FNewGenerator ? FNewGenerator() : nullptr;
  if (!generator) throw Exception(QStringLiteral("申报文件生成组件不可用，无法生成申报文件。"));
  return generator;
}

bool TFJMDeclareManager::DeleteDeclareInfo(IFJMDeclareInfo& info) {
  // SBCS belongs in the condition: without it, revoking a correction would delete the month's
  // earlier records too.
  const QString sql = FormatSQL(QStringLiteral("DELETE FROM %s WHERE KJYWRID = %d AND SDYF = %q AND SBCS = %d"),
                                {kTable, info.GetKJYWRID(), info.GetSDYF(), info.GetSBCS()});
  TraceSQL(sql);
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  command->SetSQL(sql);
  if (command->Execute()) return true;
  FErrorInfo->Add(kMessageErrorCode, DeclareTexts::DatabaseFailure());
  LogMessageFmt(QStringLiteral("TFJMDeclareManager.DeleteDeclareInfo 执行SQL【%s】异常，原因：%s。"),
                {sql, command->GetLastError()});
  return false;
}
