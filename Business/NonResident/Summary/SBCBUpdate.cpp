#include "SBCBUpdate.h"

#include "f_Kel_FJM_SBCBIntf.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"

#include <QDate>

namespace {

const QString kMethod = QStringLiteral("TKel_FJM_TaxItemManager.UpdateSBCB");

void Report(IErrorInfo* errorInfo, int code, const QString& text) {
  if (errorInfo) errorInfo->Add(code, text);
}

Currency Amount(IDBQuery& query, const QString& name) { return query.FieldByName(name)->AsCurrency(); }

}  // namespace

QString WithholdingMonthOf(const QString& sdyf) {
  const IntfPtr<ICurrentPeriod> period = GetCurrentPeriod();
  if (period && period->GetIncomeMonth() == sdyf) {
    const QString current = period->GetWithholdingMonth();
    if (!current.isEmpty()) return current;
  }
  const QDate month = QDate::fromString(sdyf + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
  return month.isValid() ? month.addMonths(1).toString(QStringLiteral("yyyyMM")) : sdyf;
}

int32_t UpdateSBCBRow(const QString& tableName, const QString& sdxmCondition, int32_t kjywrid, const QString& sdyf,
                      const QString& sdxm, IErrorInfo* errorInfo) {
  return Guarded(kMethod, errorInfo, -1, [&] {
    // The persons are counted in the same pass as the rows, so no list of
    // them is read.
    const QString sql = FormatSQL(
        QStringLiteral("select sum(SRE) SRE, sum(YINGKJSE) YINGKJSE, sum(YKJSE) YKJSE, sum(MSSD) MSSD, sum(YNSE) YNSE, "
                       "sum(YBTSE) YBTSE, count(*) SBRC, count(distinct NSRID) SBRS from %s WHERE KJYWRID = %d and "
                       "SDYF = %q and SDXM%s"),
        {tableName, kjywrid, sdyf, sdxmCondition});
    TraceSQL(sql);
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    if (!query->OpenSQL(sql) || query->Eof()) {
      Report(errorInfo, kMessageErrorCode, QStringLiteral("数据查询出错。"));
      LogMessage(kMethod + QStringLiteral("报错：") + sql + QStringLiteral(" ") + query->GetLastError());
      return -1;
    }

    const IntfPtr<IKel_FJM_SBCBManager> manager = Kel_FJM_SBCBManager();
    if (!manager) {
      Report(errorInfo, kMessageErrorCode, QStringLiteral("创建申报从表管理接口失败！"));
      return -1;
    }
    IntfPtr<IErrorInfo> managerErrors;
    manager->GetErrorInfo(managerErrors);
    const int known = managerErrors ? managerErrors->GetCount() : 0;
    // Hands the summary manager's new reasons on to the caller.
    const auto fail = [&]() -> int32_t {
      if (managerErrors && errorInfo)
        for (int i = known; i < managerErrors->GetCount(); ++i)
          errorInfo->Add(managerErrors->GetErrorCode(i), managerErrors->GetErrorText(i));
      return -1;
    };

    IntfPtr<IKel_FJM_SBCBItem> row;
    if (manager->GetSBCBItem(row, sdyf, sdxm) != 0 || !row) return fail();
    // A month's first row is new and empty: its key comes from here.
    row->SetKJYWRID(kjywrid);
    row->SetSDYF(sdyf);
    row->SetSDXM(sdxm);
    row->SetKJYF(WithholdingMonthOf(sdyf));
    row->SetSBRC(query->FieldByName(QStringLiteral("SBRC"))->AsInteger());
    row->SetSBRS(query->FieldByName(QStringLiteral("SBRS"))->AsInteger());
    row->SetSRE(Amount(*query, QStringLiteral("SRE")));
    row->SetMSSD(Amount(*query, QStringLiteral("MSSD")));
    row->SetYINGKJSE(Amount(*query, QStringLiteral("YINGKJSE")));
    row->SetYKJSE(Amount(*query, QStringLiteral("YKJSE")));
    row->SetYBTSE(Amount(*query, QStringLiteral("YBTSE")));
    row->SetYNSE(Amount(*query, QStringLiteral("YNSE")));
    if (manager->SaveObject(row.get(), QStringLiteral("SAVETYPE=INSERT"), nullptr) != 0) return fail();
    return 0;
  });
}
