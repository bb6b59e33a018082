/*
 * Reads one month of a tax table as totals per income item code and adds chosen codes together in
 * memory. ReadMonthTotalsByCode fills the hash from a single grouped query; SumOfCodes then walks
 * that hash and joins entries through operator+=, so further sums need no database access.
 */
#include "MonthTotals.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

// SBRS stays out because persons overlap between codes: someone with rows under 0102 and 0600
// would be counted twice.
TMonthTotals& TMonthTotals::operator+=(const TMonthTotals& other) {
  SBRC += other.SBRC;
  SRE += other.SRE;
  MSSD += other.MSSD;
  YNSE += other.YNSE;
  YINGKJSE += other.YINGKJSE;
  YKJSE += other.YKJSE;
  YBTSE += other.YBTSE;
  return *this;
}

QHash<QString, TMonthTotals> ReadMonthTotalsByCode(const QString& tableName, int32_t kjywrid, const QString& sdyf) {
  const QString sql = FormatSQL(
      QStringLiteral("select SDXM, count(*) SBRC, sum(SRE) SRE, sum(MSSD) MSSD, sum(YNSE) YNSE, sum(YINGKJSE) "
                     "YINGKJSE, sum(YKJSE) YKJSE, sum(YBTSE) YBTSE from %s WHERE KJYWRID = %d and SDYF = %q "
                     "group by SDXM"),
      {tableName, kjywrid, sdyf});
  TraceSQL(sql);
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  if (!query->OpenSQL(sql)) throw Exception(sql + QStringLiteral(" ") + query->GetLastError());
  const IntfPtr<IDBValue> code = query->Fields(0);
  const IntfPtr<IDBValue> rows = query->Fields(1);
  // Fields are taken by position, so the select list, this array and the pointers in the loop must
  // keep the same order.
  const IntfPtr<IDBValue> amounts[] = {query->Fields(2), query->Fields(3), query->Fields(4),
                                       query->Fields(5), query->Fields(6), query->Fields(7)};
  QHash<QString, TMonthTotals> byCode;
  for (; !query->Eof(); query->Next()) {
    TMonthTotals& totals = byCode[code->AsString()];
    totals.SBRC = rows->AsInteger();
    Currency* const fields[] = {&totals.SRE,      &totals.MSSD,  &totals.YNSE,
                                &totals.YINGKJSE, &totals.YKJSE, &totals.YBTSE};
    for (int i = 0; i < 6; ++i) *fields[i] = amounts[i]->AsCurrency();
  }
  return byCode;
}

// A code without rows has no entry and adds nothing. The result's SBRS remains -1.
TMonthTotals SumOfCodes(const QHash<QString, TMonthTotals>& byCode, const QStringList& codes) {
  TMonthTotals sum;
  for (auto entry = byCode.cbegin(); entry != byCode.cend(); ++entry)
    if (codes.isEmpty() || codes.contains(entry.key())) sum += entry.value();
  return sum;
}
