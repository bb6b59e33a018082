// The month's stored totals of a kind, read from its table without touching
// the manager's lists (a fill view may hold them searched or paged).

#include "YKYJTaxItemManager.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"

int32_t TKel_YKYJ_TaxItemManager::GetMonthTotals(int32_t& persons, Currency& income) {
  const TLogScope scope(Method("GetMonthTotals"));
  persons = 0;
  income = Currency();
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    if (!Ready()) return -1;
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    QString sql = QStringLiteral(
                      "SELECT COUNT(DISTINCT NSRID), ROUND(TOTAL(SRE), 2) FROM %1 "
                      "WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF")
                      .arg(GetTableName());
    sql += BindCodes(*query->GetParams());
    query->SetSQL(sql);
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), FAgent);
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), FMonth);
    if (!query->Open()) {
      LogSQLError(query->GetSQL(), query->GetLastError());
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("查询数据库信息失败！"));
      return -1;
    }
    persons = query->Fields(0)->AsInteger();
    income = Currency::Parse(query->Fields(1)->AsString());
    return 0;
  });
}
