// The resident declaration records: the month's record and its totals,
// storing and loading records.

#include "YKYJDeclareManager.h"
#include "YKYJManagerKind.h"
#include "YKYJSendLock.h"

#include "Common/Framework/YKYJDeclareStates.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/DateTime.h"
#include "Platform/Exceptions.h"

BREVIK_PROPERTIES(TYKYJDeclareManager) {}

namespace {

const QString kTable = QStringLiteral("Kel_YKYJ_SBZB");

QString Method(const char* name) { return QStringLiteral("TYKYJDeclareManager.") + QLatin1String(name); }

// A record in sending already has SBBZ_Declared, so IsDeclared is true for it and its month is
// closed to changes; only the feedback state tells it from one that has been sent.
bool IsBeingSent(IKel_DeclareInfo& info) {
  return info.GetSBBZ() == SBBZ_Declared && info.GetSBFKBZ() == SBFKBZ_Sending;
}

// A stored row read into a record. A send that no longer runs left the
// record "being sent": whether its package arrived only the office knows, so
// it reads as sent and awaiting feedback.
void ReadRecord(IDBQuery& query, IKel_DeclareInfo& info) {
  ReadDeclareInfoRow(query, info);
  // The lock is looked up by the record's WYSBH. While it is held the state stays as stored;
  // otherwise only the object in memory changes, and the row keeps its old state until the record
  // is saved.
  if (IsBeingSent(info) && !TYKYJSendLock::IsHeld(info.GetWYSBH())) info.SetSBFKBZ(SBFKBZ_None);
}

}  // namespace

// The report code is set here because SaveDeclareInfo leaves BBLB out of the row: a loaded record
// has it from this constructor, and saving refuses a record without it.
TYKYJDeclareInfo::TYKYJDeclareInfo() { SetBBLB(QString::fromUtf16(kYKYJReportCode)); }

TDeclareActions TYKYJDeclareInfo::GetOperations() { return YKYJDeclareOperations(*this); }

QString TYKYJDeclareInfo::GetSBZTText() {
  // Sending has to be tested before the base class is asked, since the record's SBBZ alone already
  // says declared.
  if (IsBeingSent(*this)) return QStringLiteral("申报发送中");
  return TKel_DeclareInfo::GetSBZTText();
}

TYKYJDeclareManager::TYKYJDeclareManager() { CreateErrorInfo(FErrorInfo); }

// Takes up the current income month. Calling it again for the same month keeps the cached record,
// together with changes not yet saved.
int32_t TYKYJDeclareManager::Init() {
  const TLogScope scope(Method("Init"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString month = CurrentIncomeMonth();
    // The cached record belongs to the month it was read for.
    if (month != FSDYF) FDeclareInfo = nullptr;
    FSDYF = month;
    FInitialized = true;
    return 0;
  });
}

QString TYKYJDeclareManager::GetSDYF() {
  // The month can change between calls, so it is compared each time; on a difference Init takes
  // the new month and drops the old month's record.
  if (!FInitialized || FSDYF != CurrentIncomeMonth()) Init();
  return FSDYF;
}

void TYKYJDeclareManager::SetSDYF(const QString& month) {
  if (month == FSDYF) return;
  FSDYF = month;
  FInitialized = true;
  // GetDeclareInfo returns a cached record without comparing its month, so the cache must be
  // emptied whenever the month changes.
  FDeclareInfo = nullptr;
}

IntfPtr<IKel_DeclareInfo> TYKYJDeclareManager::NewDeclareInfo() {
  return IntfPtr<IKel_DeclareInfo>(new TYKYJDeclareInfo());
}

IntfPtr<IKel_DeclareInfos> TYKYJDeclareManager::NewDeclareInfos() {
  return IntfPtr<IKel_DeclareInfos>(new TKel_DeclareInfos());
}

// Returns the month's record from the cache, else the latest stored one, else a new one that
// exists only in memory until it is saved. Callers share the cached object, so a change made
// through one is seen by the others. Null comes back after an exception.
IntfPtr<IKel_DeclareInfo> TYKYJDeclareManager::GetDeclareInfo() {
  const TLogScope scope(Method("GetDeclareInfo"));
  return Guarded(scope, FErrorInfo.get(), nullptr, [&]() -> IntfPtr<IKel_DeclareInfo> {
    // Must come before the cache is tested, because GetSDYF may run Init and clear FDeclareInfo.
    const QString month = GetSDYF();
    if (FDeclareInfo) return FDeclareInfo;
    IntfPtr<IKel_DeclareInfo> found;
    LoadData(month, found);
    FDeclareInfo = found ? found : NewMonthRecord(month);
    return FDeclareInfo;
  });
}

// Builds the first declaration of a month without storing it. Without a current agent it throws,
// which GetDeclareInfo turns into a null result.
IntfPtr<IKel_DeclareInfo> TYKYJDeclareManager::NewMonthRecord(const QString& month) {
  const IntfPtr<IKel_DeclareInfo> info = NewDeclareInfo();
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人，无法生成申报记录。"));
  const TDateTime now = Now();
  info->SetKJYWRID(agent->GetKJYWRID());
  info->SetSDYF(month);
  info->SetKJYF(CurrentWithholdingMonth());
  info->SetSBLX(SBLX_First);
  info->SetSBCS(1);
  info->SetSBBZ(SBBZ_New);
  info->SetZFBZ(ZFBZ_NotVoided);
  // The number is made once the agent's taxpayer number allows one; sending needs it, storing does not.
  try {
    // The last two arguments repeat the SBLX and SBCS set above and have to change together with
    // them.
    info->SetWYSBH(MakeWYSBH(QString::fromUtf16(kYKYJReportCode), agent->GetNSRSBH(), now, SBLX_First, 1));
  } catch (const Exception&) {
    info->SetWYSBH(QString());
  }
  // Comes after the agent and month are set, since ReadTotals filters by both.
  ReadTotals(*info);
  return info;
}

// Computes the person count and the five sums in one query over all item tables and writes them
// into the record without saving it. It throws if the query fails, before any total has been
// changed.
void TYKYJDeclareManager::ReadTotals(IKel_DeclareInfo& info) {
  QStringList parts;
  for (const QString& table : YKYJItemTables())
    parts << QStringLiteral(
                 "SELECT NSRID, SRE, YNSE, YINGKJSE, YKJSE, YBTSE FROM %1 WHERE KJYWRID = :KJYWRID AND "
                 "SDYF = :SDYF")
                 .arg(table);
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  // DISTINCT over the union counts a person once across kinds: A with two kinds of income and B
  // with one give 2. UNION ALL is needed for the sums, as UNION would merge two items of one
  // person with equal amounts. TOTAL gives 0 for a month without items, where SUM would give NULL.
  query->SetSQL(QStringLiteral("SELECT COUNT(DISTINCT NSRID), TOTAL(SRE), TOTAL(YNSE), TOTAL(YINGKJSE), TOTAL(YKJSE), "
                               "TOTAL(YBTSE) FROM (%1)")
                    .arg(parts.join(QStringLiteral(" UNION ALL "))));
  // Every part of the union uses the same two parameter names, so binding each once serves all
  // tables.
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), info.GetKJYWRID());
  query->GetParams()->SetTextParam(QStringLiteral("SDYF"), info.GetSDYF());
  if (!query->Open()) throw Exception(QStringLiteral("统计申报数据失败：%1").arg(query->GetLastError()));
  // The fields are read by position and must stay in the order of the SELECT above.
  info.SetSBRS(query->Fields(0)->AsInteger());
  info.SetSRE(query->Fields(1)->AsCurrency());
  info.SetYNSE(query->Fields(2)->AsCurrency());
  info.SetYINGKJSE(query->Fields(3)->AsCurrency());
  info.SetYKJSE(query->Fields(4)->AsCurrency());
  info.SetYBTSE(query->Fields(5)->AsCurrency());
}

// Recomputes the totals of the selected month's record and stores it. For a month without a stored
// record this also creates the row, since GetDeclareInfo then supplies a new one.
int32_t TYKYJDeclareManager::UpdateTotals() {
  const TLogScope scope(Method("UpdateTotals"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IKel_DeclareInfo> info = GetDeclareInfo();
    if (!info) return -1;
    ReadTotals(*info);
    return SaveDeclareInfo(info.get());
  });
}

// Builds the statement from the record's own property list, so every property except BBLB must
// have a column of the same name in the table, and a new property needs a new column.
int32_t TYKYJDeclareManager::SaveDeclareInfo(IKel_DeclareInfo* info) {
  const TLogScope scope(Method("SaveDeclareInfo"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // The report code keeps records of other declaration types out of this table; a null pointer
    // is refused with the same message.
    if (!info || info->GetBBLB() != QString::fromUtf16(kYKYJReportCode)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("参数异常，非居民综合所得申报表不可保存。"));
      return -1;
    }
    // Every value is bound: numbers as numbers, the rest as their texts.
    QStringList columns;
    QStringList names;
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    const IntfPtr<IDBParams> params = command->GetParams();
    for (int32_t i = 0; i < info->GetPropCount(); ++i) {
      const QString name = info->GetPropName(i);
      // The table gets no value for the report code; the constructor sets it again on loading.
      if (name == QLatin1String("BBLB")) continue;
      columns << name;
      names << QLatin1Char(':') + name;
      const QString text = info->GetPropValue(i);
      switch (info->GetPropDataType(i)) {
        case pdtInteger:
          // Empty or unreadable text is stored as 0 and does not stop the save.
          params->SetParam(name, static_cast<qlonglong>(StrToInt64Def(text, 0)));
          break;
        case pdtCurrency:
          params->SetParam(name, Currency::Parse(text).ToDouble());
          break;
        default:
          params->SetTextParam(name, text);
          break;
      }
    }
    // OR REPLACE overwrites a row that has the same unique key and otherwise inserts. A replaced
    // row is deleted first, so any column not listed here would fall back to its default.
    command->SetSQL(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                        .arg(kTable, columns.join(QLatin1Char(',')), names.join(QLatin1Char(','))));
    if (!command->Execute()) {
      LogSQLError(command->GetSQL(), command->GetLastError());
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("保存申报记录失败！"));
      return -1;
    }
    // The saved object itself, not a copy, becomes the cached record, so GetDeclareInfo returns
    // what was just stored. A record of another month leaves the cache alone.
    if (info->GetSDYF() == FSDYF) FDeclareInfo = IntfPtr<IKel_DeclareInfo>(info);
    return 0;
  });
}

// Reads a month's latest record for the current agent without touching the selected month or the
// cache. Null means either no record or a failed read; in the latter case the reason is in
// FErrorInfo.
void TYKYJDeclareManager::LoadData(const QString& month, IntfPtr<IKel_DeclareInfo>& info) {
  const TLogScope scope(Method("LoadData"));
  info = nullptr;
  // With no return value to fall back on, Guarded is given this action to clear the output after
  // an exception.
  const auto forget = [&] { info = nullptr; };
  Guarded(scope, FErrorInfo.get(), forget, [&] {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    // Corrections are kept beside the first declaration, so the highest SBCS is the current state:
    // of rows 1 and 2 the one with 2 is read.
    query->SetSQL(
        QStringLiteral("SELECT * FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF ORDER BY SBCS DESC LIMIT 1")
            .arg(kTable));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), month);
    if (!query->Open()) throw Exception(QStringLiteral("加载申报记录失败：%1").arg(query->GetLastError()));
    if (query->Eof()) return;
    const IntfPtr<IKel_DeclareInfo> loaded = NewDeclareInfo();
    ReadRecord(*query, *loaded);
    // Assigned only after the row has been read in full, so the caller never gets a half-filled
    // record.
    info = loaded;
  });
}

int32_t TYKYJDeclareManager::LoadDataList(int32_t, IntfPtr<IKel_DeclareInfos>& infos) {
  const TLogScope scope(Method("LoadDataList"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    // The inner query finds the highest SBCS per month, so each month appears with its latest
    // record, newest month first: 202401 with 1 and 2 and 202402 with 1 give 202402/1, then
    // 202401/2.
    query->SetSQL(QStringLiteral("SELECT * FROM %1 A WHERE KJYWRID = :KJYWRID AND SBCS = (SELECT MAX(SBCS) FROM %1 B "
                                 "WHERE B.KJYWRID = A.KJYWRID AND B.SDYF = A.SDYF) ORDER BY SDYF DESC")
                      .arg(kTable));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
    if (!query->Open()) {
      LogSQLError(query->GetSQL(), query->GetLastError());
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("加载申报记录失败！"));
      return -1;
    }
    // A list passed in is reused and a missing one created. It is cleared only after the query has
    // opened, so a failed query leaves the caller's list as it was.
    if (!infos) infos = NewDeclareInfos();
    infos->Clear();
    for (; !query->Eof(); query->Next()) {
      const IntfPtr<IKel_DeclareInfo> info = NewDeclareInfo();
      ReadRecord(*query, *info);
      infos->Add(info.get());
    }
    return 0;
  });
}

// Judges by the month's latest record, so it turns false again once a correction is started,
// because that record begins as SBBZ_New.
bool TYKYJDeclareManager::IsDeclared() {
  const IntfPtr<IKel_DeclareInfo> info = GetDeclareInfo();
  return info && info->GetSBBZ() == SBBZ_Declared;
}

bool TYKYJDeclareManager::IsAmendment() {
  const IntfPtr<IKel_DeclareInfo> info = GetDeclareInfo();
  return info && info->GetSBLX() == SBLX_Correction;
}

// Returns the refusal text for a declared month, or an empty string when its items may be changed.
// It asks LoadData about the given month and so leaves the manager's selected month alone. If the
// manager cannot be reached it throws, so that this is not taken for permission.
QString DeclaredMonthRefusal(const QString& month) {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
  const IntfPtr<IKel_DeclareManager> manager = categories ? categories->GetDeclareManager() : nullptr;
  const IntfPtr<IYKYJDeclareManager> declare = manager.As<IYKYJDeclareManager>();
  if (!declare) throw Exception(QStringLiteral("未能取得居民申报管理接口。"));
  IntfPtr<IKel_DeclareInfo> info;
  declare->LoadData(month, info);
  if (!info || info->GetSBBZ() != SBBZ_Declared) return {};
  // The month is text with the year in its first four characters and the month in the next two:
  // 202403 shows as 2024 and 03.
  return QStringLiteral("您本月[%1年%2月]数据已经申报，不能修改明细数据！").arg(month.left(4), month.mid(4, 2));
}
