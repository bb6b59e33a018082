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
    // The names keep the order of FJMTaxItemTables. A repeated name is dropped, since summing a
    // table twice would double its amounts.
    QStringList names;
    for (const TFJMTaxTable& table : FJMTaxItemTables())
      if (!names.contains(table.Table)) names << table.Table;
    return names;
  }();
  return tables;
}

class EQueryFailed : public Exception {
 public:
  // Carries the failed statement along with the reason, so one handler in Summarize can log
  // whichever query broke.
  EQueryFailed(QString sql, const QString& reason) : Exception(reason), Sql(std::move(sql)) {}
  QString Sql;
};

IntfPtr<IDBQuery> Open(const QString& sql) {
  TraceSQL(sql);
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  if (!query->OpenSQL(sql)) throw EQueryFailed(sql, query->GetLastError());
  return query;
}

// Each sum is turned into Currency before it is added, so the running totals are not kept as
// floating-point values.
Currency Money(IDBValue& value) { return Currency(value.AsFloat()); }

}  // namespace

// Adds up rows and amounts of the month over the tax-item tables, counts the distinct persons,
// saves the result through the manager and only then updates the caller's record. Totals the
// caller already has for one of the tables can be passed in known, which spares reading that
// table's sums again.
bool Summarize(IKel_DeclareInfo* declare, IErrorInfo* errors, IKel_DeclareManager& manager,
               const TKnownTableTotals* known) {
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
    // Without a current agent the queries run with id 0 instead of raising an error.
    const int32_t kjywrid = agent ? agent->GetKJYWRID() : 0;
    const QString sdyf = declare->GetSDYF();
    // A table the caller has read is summed from its totals.
    const TKnownTableTotals* const read = known && tables.contains(known->Table) ? known : nullptr;
    QStringList persons;
    QStringList totals;
    for (const QString& table : tables) {
      // UNION keeps each person once already.
      persons << FormatSQL(QStringLiteral("SELECT NSRID FROM %s WHERE KJYWRID = %d AND SDYF = %q"),
                           {table, kjywrid, sdyf});
      // The known table is left out of the sums only; its persons are already in the other list,
      // since they may have to be compared with those of the remaining tables.
      if (read && read->Table == table) continue;
      totals << FormatSQL(
          QStringLiteral(
              "SELECT COUNT(NSRID) AS SBRC, SUM(SRE) + 0.0 AS SRE, SUM(YNSE) + 0.0 AS YNSE,SUM(YINGKJSE) + 0.0 "
              "AS YINGKJSE, SUM(YKJSE) + 0.0 AS YKJSE, SUM(YBTSE) + 0.0 AS YBTSE FROM %s WHERE KJYWRID = %d "
              "AND SDYF = %q"),
          {table, kjywrid, sdyf});
    }
    // The sums go into a copy, so a failed query or save leaves the caller's record as it was.
    const IntfPtr<IFJMDeclareInfo> summed(new TFJMDeclareInfo());
    summed->AssignFrom(declare);
    try {
      TMonthTotals sum = read ? read->Totals : TMonthTotals();
      int32_t otherRows = 0;
      if (!totals.isEmpty()) {
        // UNION ALL is needed because equal rows must all count: two tables with identical sums of
        // 100 give 200, whereas UNION would merge them into 100.
        const IntfPtr<IDBQuery> sums = Open(totals.join(QStringLiteral(" UNION ALL ")));
        for (; !sums->Eof(); sums->Next()) {
          // Counted apart from the known rows, because zero here later allows the known person
          // count to be used.
          otherRows += sums->FieldByName(QStringLiteral("SBRC"))->AsInteger();
          sum.SRE += Money(*sums->FieldByName(QStringLiteral("SRE")));
          sum.YNSE += Money(*sums->FieldByName(QStringLiteral("YNSE")));
          sum.YINGKJSE += Money(*sums->FieldByName(QStringLiteral("YINGKJSE")));
          sum.YKJSE += Money(*sums->FieldByName(QStringLiteral("YKJSE")));
          sum.YBTSE += Money(*sums->FieldByName(QStringLiteral("YBTSE")));
        }
      }
      sum.SBRC += otherRows;
      // When the month has rows in the read table only, its persons are that
      // table's, which the caller counted.
      if (read && read->Totals.SBRS >= 0 && otherRows == 0) {
        summed->SetSBRS(read->Totals.SBRS);
      } else {
        // A person found in several tables counts once. Persons 1 and 2 in one table and 2 and 3
        // in the other give SBRS 3, while SBRC counts 4 rows. A negative known SBRS also leads
        // here.
        const IntfPtr<IDBQuery> count =
            Open(QStringLiteral("SELECT COUNT(NSRID) FROM (%1)").arg(persons.join(QStringLiteral(" UNION "))));
        summed->SetSBRS(count->Fields(0)->AsInteger());
      }
      summed->SetSBRC(sum.SBRC);
      summed->SetSRE(sum.SRE);
      summed->SetYNSE(sum.YNSE);
      summed->SetYINGKJSE(sum.YINGKJSE);
      summed->SetYKJSE(sum.YKJSE);
      summed->SetYBTSE(sum.YBTSE);
    } catch (const EQueryFailed& failed) {
      if (errors) errors->Add(kMessageErrorCode, DeclareTexts::DatabaseFailure());
      LogMessageFmt(QStringLiteral("f_Kel_FJM_DeclareImpl.Summarize 执行SQL【%s】异常，原因：%s。"),
                    {failed.Sql, failed.Message()});
      return false;
    }
    // Saving comes before the assignment, so the caller's record never shows totals that were not
    // stored.
    if (manager.SaveDeclareInfo(summed.get()) != 0) return false;
    declare->AssignFrom(summed.get());
    return true;
  });
}
