/*
 * Rewrites one summary row from the current contents of a tax table. UpdateSBCBRow queries the
 * table, completes the sums, fetches the existing row from the summary manager, overwrites its
 * fields and hands it back to be saved. WithholdingMonthOf supplies the row's KJYF. Failures end
 * as -1, with the reasons passed on to the caller's error list when there is one.
 */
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

// The host's month wins only for its own income month and when it is not empty. Otherwise the date
// is worked out from the first of the month: 202312 becomes 20231201, then 202401.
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
                      const QString& sdxm, IErrorInfo* errorInfo, TMonthTotals* totals) {
  return Guarded(kMethod, errorInfo, -1, [&] {
    // Without the caller's sums the persons are counted in the same pass as
    // the rows; with them, alone, which the table's index answers by itself.
    const QString sql =
        totals
            ? FormatSQL(QStringLiteral("select count(distinct NSRID) SBRS from %s WHERE KJYWRID = %d and SDYF = %q "
                                       "and SDXM%s"),
                        {tableName, kjywrid, sdyf, sdxmCondition})
            : FormatSQL(QStringLiteral("select sum(SRE) SRE, sum(YINGKJSE) YINGKJSE, sum(YKJSE) YKJSE, sum(MSSD) "
                                       "MSSD, sum(YNSE) YNSE, sum(YBTSE) YBTSE, count(*) SBRC, count(distinct NSRID) "
                                       "SBRS from %s WHERE KJYWRID = %d and SDYF = %q and SDXM%s"),
                        {tableName, kjywrid, sdyf, sdxmCondition});
    TraceSQL(sql);
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    // An aggregate without group by yields one row even when no rows match, so Eof here means
    // trouble and not an empty month. A month without rows goes on and has its summary row
    // rewritten with counts of 0.
    if (!query->OpenSQL(sql) || query->Eof()) {
      Report(errorInfo, kMessageErrorCode, QStringLiteral("数据查询出错。"));
      LogMessage(kMethod + QStringLiteral("报错：") + sql + QStringLiteral(" ") + query->GetLastError());
      return -1;
    }
    TMonthTotals read;
    if (!totals) {
      read.SBRC = query->FieldByName(QStringLiteral("SBRC"))->AsInteger();
      read.SRE = Amount(*query, QStringLiteral("SRE"));
      read.MSSD = Amount(*query, QStringLiteral("MSSD"));
      read.YINGKJSE = Amount(*query, QStringLiteral("YINGKJSE"));
      read.YKJSE = Amount(*query, QStringLiteral("YKJSE"));
      read.YBTSE = Amount(*query, QStringLiteral("YBTSE"));
      read.YNSE = Amount(*query, QStringLiteral("YNSE"));
    }
    // With the caller's totals, sums refers to them directly, so the person count reaches the
    // caller even if the save below fails.
    TMonthTotals& sums = totals ? *totals : read;
    sums.SBRS = query->FieldByName(QStringLiteral("SBRS"))->AsInteger();

    const IntfPtr<IKel_FJM_SBCBManager> manager = Kel_FJM_SBCBManager();
    if (!manager) {
      Report(errorInfo, kMessageErrorCode, QStringLiteral("创建申报从表管理接口失败！"));
      return -1;
    }
    IntfPtr<IErrorInfo> managerErrors;
    manager->GetErrorInfo(managerErrors);
    // The manager's list may already hold older reasons. With 2 held before and 3 after a failure,
    // only the one at index 2 is passed on.
    const int known = managerErrors ? managerErrors->GetCount() : 0;
    // Hands the summary manager's new reasons on to the caller.
    const auto fail = [&]() -> int32_t {
      if (managerErrors && errorInfo)
        for (int i = known; i < managerErrors->GetCount(); ++i)
          errorInfo->Add(managerErrors->GetErrorCode(i), managerErrors->GetErrorText(i));
      return -1;
    };

    IntfPtr<IKel_FJM_SBCBItem> row;
    // The lookup goes by the current agent, the save by kjywrid. What was read does not matter to
    // the result, since each column the manager writes is set again below.
    if (manager->GetSBCBItem(row, sdyf, sdxm) != 0 || !row) return fail();
    // A month's first row is new and empty: its key comes from here.
    row->SetKJYWRID(kjywrid);
    row->SetSDYF(sdyf);
    row->SetSDXM(sdxm);
    row->SetKJYF(WithholdingMonthOf(sdyf));
    row->SetSBRC(sums.SBRC);
    row->SetSBRS(sums.SBRS);
    row->SetSRE(sums.SRE);
    row->SetMSSD(sums.MSSD);
    row->SetYINGKJSE(sums.YINGKJSE);
    row->SetYKJSE(sums.YKJSE);
    row->SetYBTSE(sums.YBTSE);
    row->SetYNSE(sums.YNSE);
    // No command is passed and SaveObject opens no transaction, so committing or undoing this row
    // is left to the caller.
    if (manager->SaveObject(row.get(), QStringLiteral("SAVETYPE=INSERT"), nullptr) != 0) return fail();
    return 0;
  });
}
