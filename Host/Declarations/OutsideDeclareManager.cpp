// The records of a report this client does not fill, in the report's own
// table, and the refusal of every action with the tax office.

#include "OutsideDeclareManager.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

#include <QStringList>

namespace {

const QString kDatabaseFailure = QStringLiteral("执行数据库操作失败，请联系服务商。");

// Throws when there is no current agent, so it is called inside a Guarded body, where the queries
// below bind its result.
int32_t CurrentAgentId() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  if (!agent) throw Exception(QStringLiteral("没有当前扣缴义务人。"));
  return agent->GetKJYWRID();
}

}  // namespace

TOutsideDeclareManagerBase::TOutsideDeclareManagerBase(const TOutsideReport& report) : FReport(report) {
  CreateErrorInfo(FErrorInfo);
}

// Builds the name used in the log from the table name: it skips the first four characters and
// takes what stands before the next underscore. A table "ABC_XYZ_T" would give "XYZ".
QString TOutsideDeclareManagerBase::Method(const char* name) const {
  return QStringLiteral("TKel_%1_DeclareManager.%2")
      .arg(QStringView(FReport.Table).mid(4, QStringView(FReport.Table).indexOf(u'_', 4) - 4), QLatin1String(name));
}

QString TOutsideDeclareManagerBase::ReportName() const { return ReportNameOfCode(QString::fromUtf16(FReport.Code)); }

int32_t TOutsideDeclareManagerBase::DoInit() {
  const TLogScope scope(Method("Init"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString month = GetCurrentPeriod()->GetIncomeMonth();
    // The comparison must come before the assignment below. A record already loaded survives when
    // the month is unchanged and is dropped when it belongs to another month.
    if (month != FSDYF) FDeclareInfo = nullptr;
    FSDYF = month;
    FInitialized = true;
    return 0;
  });
}

QString TOutsideDeclareManagerBase::DoGetSDYF() {
  if (!FInitialized) DoInit();
  return FSDYF;
}

IntfPtr<IKel_DeclareInfo> TOutsideDeclareManagerBase::DoGetDeclareInfo() {
  if (!FInitialized && DoInit() != 0) return nullptr;
  // Loaded on first use and kept. A month without a record leaves the field null, so the next call
  // queries again.
  if (!FDeclareInfo) DoLoadData(FSDYF, FDeclareInfo);
  return FDeclareInfo;
}

void TOutsideDeclareManagerBase::DoSetSDYF(const QString& month) {
  // Setting the same month again keeps the loaded record. Otherwise the month counts as
  // initialised, so the getters do not replace it with the current period's month.
  if (month == FSDYF && FInitialized) return;
  FSDYF = month;
  FInitialized = true;
  FDeclareInfo = nullptr;
}

IntfPtr<IKel_DeclareInfo> TOutsideDeclareManagerBase::DoNewDeclareInfo() {
  // The report's code goes into the new record, and saving checks for that code.
  return IntfPtr<IKel_DeclareInfo>(new TOutsideDeclareInfo(QString::fromUtf16(FReport.Code)));
}

int32_t TOutsideDeclareManagerBase::DoSaveDeclareInfo(IKel_DeclareInfo* info) {
  const TLogScope scope(Method("SaveDeclareInfo"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    // A null record or one of another report is turned away before any SQL is built, since the
    // table belongs to this report alone.
    if (!info || info->GetBBLB() != QStringView(FReport.Code)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("参数异常，非%1不可保存。").arg(ReportName()));
      return -1;
    }
    // Every published property is a column of the table; the values are bound.
    QStringList columns;
    QStringList names;
    // Both lists are filled in the same order, so column and placeholder line up. Properties A and
    // B give "(A,B, MARK) VALUES (:A,:B, 0)".
    for (int32_t i = 0; i < info->GetPropCount(); ++i) {
      columns << info->GetPropName(i);
      names << QLatin1Char(':') + info->GetPropName(i);
    }
    const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
    // A row with the same unique key is replaced as a whole, and MARK is written as 0 with each
    // save.
    command->SetSQL(QStringLiteral("INSERT OR REPLACE INTO %1 (%2, MARK) VALUES (%3, 0)")
                        .arg(QString::fromUtf16(FReport.Table), columns.join(u','), names.join(u',')));
    for (int32_t i = 0; i < info->GetPropCount(); ++i) {
      const QString text = info->GetPropValue(i);
      // Property values arrive as text and are bound by their declared type. Text that is no
      // number, such as an empty one, becomes 0 for integers and currency.
      switch (info->GetPropDataType(i)) {
        case pdtInteger:
          command->GetParams()->SetParam(info->GetPropName(i), text.toLongLong());
          break;
        case pdtCurrency:
          command->GetParams()->SetParam(info->GetPropName(i), text.toDouble());
          break;
        default:
          command->GetParams()->SetTextParam(info->GetPropName(i), text);
      }
    }
    if (command->Execute()) return 0;
    FErrorInfo->Add(kMessageErrorCode, kDatabaseFailure);
    LogSQLError(command->GetSQL(), command->GetLastError());
    return -1;
  });
}

void TOutsideDeclareManagerBase::DoLoadData(const QString& month, IntfPtr<IKel_DeclareInfo>& info) {
  const TLogScope scope(Method("LoadData"));
  // Cleared first, so a failed query or a missing row leaves the caller with null and not with an
  // earlier record.
  info = nullptr;
  Guarded(scope, FErrorInfo.get(), [&] {
    const QString table = QString::fromUtf16(FReport.Table);
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    // Of several records for the month, the one with the highest SBCS is taken.
    query->SetSQL(
        QStringLiteral("SELECT * FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF ORDER BY SBCS DESC LIMIT 1")
            .arg(table));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), month);
    if (!query->Open()) {
      FErrorInfo->Add(kMessageErrorCode, kDatabaseFailure);
      LogSQLError(query->GetSQL(), query->GetLastError());
      return;
    }
    // No row is not a failure: no message is added.
    if (query->Eof()) return;
    const IntfPtr<IKel_DeclareInfo> loaded = DoNewDeclareInfo();
    ReadDeclareInfoRow(*query, *loaded);
    // Handed over after the row has been read completely, so an exception on the way leaves null.
    info = loaded;
  });
}

int32_t TOutsideDeclareManagerBase::DoLoadDataList(IntfPtr<IKel_DeclareInfos>& infos) {
  const TLogScope scope(Method("LoadDataList"));
  FErrorInfo->Clear();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const QString table = QString::fromUtf16(FReport.Table);
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    // The inner query picks the highest SBCS of each month. With SBCS 0 and 1 for 202401 and 0 for
    // 202402, the list holds 202402 with 0, then 202401 with 1.
    query->SetSQL(QStringLiteral("SELECT * FROM %1 A WHERE KJYWRID = :KJYWRID AND SBCS = (SELECT MAX(SBCS) FROM %1 B "
                                 "WHERE B.KJYWRID = A.KJYWRID AND B.SDYF = A.SDYF) ORDER BY SDYF DESC")
                      .arg(table));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), CurrentAgentId());
    if (!query->Open()) {
      FErrorInfo->Add(kMessageErrorCode, kDatabaseFailure);
      LogSQLError(query->GetSQL(), query->GetLastError());
      return -1;
    }
    // A list passed in is reused, and it is emptied after the query has opened, so a failed query
    // leaves its entries in place.
    if (!infos) infos = new TKel_DeclareInfos();
    infos->Clear();
    for (; !query->Eof(); query->Next()) {
      const IntfPtr<IKel_DeclareInfo> info = DoNewDeclareInfo();
      ReadDeclareInfoRow(*query, *info);
      infos->Add(info.get());
    }
    return 0;
  });
}

int32_t TOutsideDeclareManagerBase::Refuse() {
  // Earlier messages are removed, so the refusal stands alone in the error information.
  FErrorInfo->Clear();
  FErrorInfo->Add(kMessageErrorCode, QStringLiteral("本客户端不办理%1的申报。").arg(ReportName()));
  return -1;
}

bool TOutsideDeclareManagerBase::DoIsDeclared() {
  // This may load the record first; a month without one counts as not declared.
  const IntfPtr<IKel_DeclareInfo> info = DoGetDeclareInfo();
  return info && info->GetSBBZ() == SBBZ_Declared;
}

bool TOutsideDeclareManagerBase::DoIsAmendment() {
  const IntfPtr<IKel_DeclareInfo> info = DoGetDeclareInfo();
  return info && info->GetSBLX() == SBLX_Correction;
}

void TOutsideDeclareManagerBase::DoReSet() {
  // The record must be dropped here as well: initialising again keeps it when the month has not
  // changed.
  FDeclareInfo = nullptr;
  FInitialized = false;
}
