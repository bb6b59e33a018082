// The monthly totals of the declaration record, summed from the tax tables.

#include "DeclareTexts.h"
#include "FJMTaxTables.h"
#include "f_Kel_FJM_DeclareImpl.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

#include <QStringList>

namespace {

// The tax-item tables to sum, built once for the library's life.
const QStringList& SummedTables() {
  static const QStringList tables = [] {
    QStringList names;
    for (const TFJMTaxTable& table : FJMTaxItemTables())
      if (!names.contains(table.Table)) names << table.Table;
    return names;
  }();
  return tables;
}

class EQueryFailed : public Exception {
 public:
  EQueryFailed(QString sql, const QString& reason) : Exception(reason), Sql(std::move(sql)) {}
  QString Sql;
};

IntfPtr<IDBQuery> Open(const QString& sql) {
  TraceSQL(sql);
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  if (!query->OpenSQL(sql)) throw EQueryFailed(sql, query->GetLastError());
  return query;
}

Currency Money(IDBValue& value) { return Currency(value.AsFloat()); }

}  // namespace

bool Summarize(IKel_DeclareInfo* declare, IErrorInfo* errors, IKel_DeclareManager& manager) {
  TLogScope scope(QStringLiteral("TFJMDeclareManager.Summarize"));
  return Guarded(QStringLiteral("f_Kel_FJM_DeclareImpl.Summarize"), errors, false, [&] {
    if (!declare) {
      if (errors) errors->Add(kMessageErrorCode, QStringLiteral("未指定申报信息。"));
      LogMessage(QStringLiteral("f_Kel_FJM_DeclareImpl.Summarize ADeclare = nil"));
      return false;
    }
    if (!IntfPtr<IKel_DeclareInfo>(declare).As<IFJMDeclareInfo>()) {
      if (errors) errors->Add(kMessageErrorCode, QStringLiteral("参数异常，不是有效的非居民申报信息。"));
      LogMessage(QStringLiteral("f_Kel_FJM_DeclareImpl.Summarize not Supports(ADeclare, IFJMDeclareInfo, LDeclare)"));
      return false;
    }
    const QStringList& tables = SummedTables();
    if (tables.isEmpty()) return false;
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    const int32_t kjywrid = agent ? agent->GetKJYWRID() : 0;
    const QString sdyf = declare->GetSDYF();
    QStringList persons;
    QStringList totals;
    for (const QString& table : tables) {
      persons << FormatSQL(QStringLiteral("SELECT DISTINCT NSRID FROM %s WHERE KJYWRID = %d AND SDYF = %q"),
                           {table, kjywrid, sdyf});
      totals << FormatSQL(
          QStringLiteral(
              "SELECT COUNT(NSRID) AS SBRC, SUM(SRE) + 0.0 AS SRE, SUM(YNSE) + 0.0 AS YNSE,SUM(YINGKJSE) + 0.0 "
              "AS YINGKJSE, SUM(YKJSE) + 0.0 AS YKJSE, SUM(YBTSE) + 0.0 AS YBTSE FROM %s WHERE KJYWRID = %d "
              "AND SDYF = %q"),
          {table, kjywrid, sdyf});
    }
    const IntfPtr<IFJMDeclareInfo> summed(new TFJMDeclareInfo());
    summed->AssignFrom(declare);
    try {
      const IntfPtr<IDBQuery> count =
          Open(QStringLiteral("SELECT COUNT(NSRID) FROM (%1)").arg(persons.join(QStringLiteral(" UNION "))));
      summed->SetSBRS(count->Fields(0)->AsInteger());
      const IntfPtr<IDBQuery> sums = Open(totals.join(QStringLiteral(" UNION ALL ")));
      int32_t sbrc = 0;
      Currency sre, ynse, yingkjse, ykjse, ybtse;
      for (; !sums->Eof(); sums->Next()) {
        sbrc += sums->FieldByName(QStringLiteral("SBRC"))->AsInteger();
        sre += Money(*sums->FieldByName(QStringLiteral("SRE")));
        ynse += Money(*sums->FieldByName(QStringLiteral("YNSE")));
        yingkjse += Money(*sums->FieldByName(QStringLiteral("YINGKJSE")));
        ykjse += Money(*sums->FieldByName(QStringLiteral("YKJSE")));
        ybtse += Money(*sums->FieldByName(QStringLiteral("YBTSE")));
      }
      summed->SetSBRC(sbrc);
      summed->SetSRE(sre);
      summed->SetYNSE(ynse);
      summed->SetYINGKJSE(yingkjse);
      summed->SetYKJSE(ykjse);
      summed->SetYBTSE(ybtse);
    } catch (const EQueryFailed& failed) {
      if (errors) errors->Add(kMessageErrorCode, DeclareTexts::DatabaseFailure());
      LogMessageFmt(QStringLiteral("f_Kel_FJM_DeclareImpl.Summarize 执行SQL【%s】异常，原因：%s。"),
                    {failed.Sql, failed.Message()});
      return false;
    }
    if (manager.SaveDeclareInfo(summed.get()) != 0) return false;
    declare->AssignFrom(summed.get());
    return true;
  });
}
