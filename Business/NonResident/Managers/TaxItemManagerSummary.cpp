// The monthly summary row of a manager's income items: rewritten after every
// save, and read (and kept until the next save) for the total getters.

#include "TaxItemManager.h"

#include "Business/NonResident/Summary/SBCBUpdate.h"
#include "Business/NonResident/Summary/f_Kel_FJM_SBCBIntf.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SqlFormat.h"
#include "Common/Framework/TraceHelpers.h"

// Gives the part of a condition that follows the column name, with its leading space, so callers
// write "SDXM%s". A single code is quoted here, but the list of a code set goes into IN as it
// comes, so GetSDXMList has to deliver it in SQL form.
QString TKel_FJM_TaxItemManager::SDXMFilter() {
  QString codes;
  GetSDXMList(codes);
  return FCodeSet.isEmpty() ? QStringLiteral(" = ") + QuotedSQLText(codes) : QStringLiteral(" IN (%1)").arg(codes);
}

int32_t TKel_FJM_TaxItemManager::UpdateSBCB() { return UpdateSBCBRow(GetTableName(), SDXMFilter(), nullptr); }

QStringList TKel_FJM_TaxItemManager::SummedCodes() const { return FCodeSet.isEmpty() ? QStringList{FSDXM} : FCodeSet; }

// The condition may cover several codes, yet the summary is addressed by the one code FSDXM, the
// same that SummaryRow reads by. Without a current agent the id passed is 0.
int32_t TKel_FJM_TaxItemManager::UpdateSBCBRow(const QString& table, const QString& sdxmCondition,
                                               TMonthTotals* totals) {
  const TLogScope scope(QStringLiteral("TKel_FJM_TaxItemManager.UpdateSBCB"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    return ::UpdateSBCBRow(table, sdxmCondition, agent ? agent->GetKJYWRID() : 0, CurrentIncomeMonth(), FSDXM,
                           FErrorInfo.get(), totals);
  });
}

// Reads only when nothing is kept or the kept row is marked stale, so a run of total getters
// shares one read.
const IntfPtr<IKel_FJM_SBCBItem>& TKel_FJM_TaxItemManager::SummaryRow() {
  if (FSummary && !FSummaryStale) return FSummary;
  IntfPtr<IKel_FJM_SBCBItem> row;
  const auto forget = [&] { row = nullptr; };
  Guarded(QStringLiteral("TKel_FJM_TaxItemManager.GetSummary"), nullptr, forget, [&] {
    if (const IntfPtr<IKel_FJM_SBCBManager> summaries = Kel_FJM_SBCBManager()) {
      if (summaries->GetSBCBItem(row, CurrentIncomeMonth(), FSDXM) != 0) row = nullptr;
      // With no stored summary for the month a new row takes its place, and it is kept like one
      // that was read.
      if (!row) summaries->NewSBCBItem(row);
    }
  });
  // A row that cannot be read gives totals of 0 and is read again next time.
  FSummary = row;
  // Only a missing row leaves the mark set, which makes the next getter try again.
  FSummaryStale = !row;
  return FSummary;
}

namespace {

// The member pointer lets one template serve counts and amounts alike; T() is 0 for both when
// there is no row.
template <class T>
T SumOf(const IntfPtr<IKel_FJM_SBCBItem>& row, T (IKel_FJM_SBCBItem::*field)()) {
  return row ? (row.get()->*field)() : T();
}

}  // namespace

int32_t TKel_FJM_TaxItemManager::GetSumSBRS() { return SumOf(SummaryRow(), &IKel_FJM_SBCBItem::GetSBRS); }
int32_t TKel_FJM_TaxItemManager::GetSumSBRC() { return SumOf(SummaryRow(), &IKel_FJM_SBCBItem::GetSBRC); }
Currency TKel_FJM_TaxItemManager::GetSumSRE() { return SumOf(SummaryRow(), &IKel_FJM_SBCBItem::GetSRE); }
Currency TKel_FJM_TaxItemManager::GetSumMSSD() { return SumOf(SummaryRow(), &IKel_FJM_SBCBItem::GetMSSD); }
Currency TKel_FJM_TaxItemManager::GetSumYNSE() { return SumOf(SummaryRow(), &IKel_FJM_SBCBItem::GetYNSE); }
Currency TKel_FJM_TaxItemManager::GetSumYBTSE() { return SumOf(SummaryRow(), &IKel_FJM_SBCBItem::GetYBTSE); }
Currency TKel_FJM_TaxItemManager::GetSumYKJSE() { return SumOf(SummaryRow(), &IKel_FJM_SBCBItem::GetYKJSE); }
Currency TKel_FJM_TaxItemManager::GetSumYINGKJSE() { return SumOf(SummaryRow(), &IKel_FJM_SBCBItem::GetYINGKJSE); }
