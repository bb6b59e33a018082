// The wage manager's fill of the cumulative special additional deductions:
// each person's downloaded records that the prefill rule keeps, counted over
// the year's months through the income month in which they apply and the
// person is employed here, into the month's items, which are then saved and
// computed in one transaction.

#include "YKYJTaxItem.h"
#include "YKYJTaxItemManager.h"
#include "ZXFJKCKinds.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SaveTransaction.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/ServiceRegistry.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Currency.h"
#include "Platform/Exceptions.h"

#include <QHash>
#include <QSet>

namespace {

// Turns the year's deduction records into cumulative amounts on the month's items. KeptRecords
// reads the records into TRecord values grouped by person; FillZXFJKC adds a record's monthly
// amount once for each month that counts and sets the sums on the item, one column per deduction
// kind. The filled items then go through SaveObjects as updates, and CalcTax follows in the same
// transaction, so new deductions are not kept without the tax that belongs to them.
struct TRecord {
  QString Kind;
  Currency Monthly;
  QString From;  // yyyyMM
  QString To;
};

// The agent's kept records of the year, by person.
QHash<QString, QList<TRecord>> KeptRecords(int32_t agent, const QString& year) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  query->SetSQL(
      QStringLiteral("SELECT NSRID, KCLX, YKCJE, QSYF, ZZYF FROM Kel_ZXFJKC_XZB WHERE KJYWRID = :KJYWRID "
                     "AND ND = :ND AND YXBZ = 1"));
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), agent);
  query->GetParams()->SetTextParam(QStringLiteral("ND"), year);
  // Returned as an empty result, a failed read would overwrite everyone's amounts with zero.
  if (!query->Open()) throw Exception(query->GetLastError());
  QHash<QString, QList<TRecord>> records;
  for (; !query->Eof(); query->Next())
    records[query->Fields(0)->AsString()] << TRecord{query->Fields(1)->AsString(), query->Fields(2)->AsCurrency(),
                                                     query->Fields(3)->AsString(), query->Fields(4)->AsString()};
  return records;
}

}  // namespace

int32_t TKel_YKYJ_TaxItemManagerGZXJ::FillZXFJKC(INsrItems* persons, const QString& option, IProgressView* progress) {
  const TLogScope scope(Method("FillZXFJKC"));
  const IntfPtr<IErrorInfo> errors = GetErrorInfo();
  errors->Clear();
  return Guarded(scope, errors.get(), -1, [&] {
    const QString month = CurrentIncomeMonth();
    const QString year = month.left(4);
    QSet<QString> chosen;
    const bool selected = GetParamValue(option, QStringLiteral("FW")) == QLatin1String("2");
    // With FW=2 only the given persons are filled; if none are given, no item is touched and only
    // the calculation runs.
    if (selected && persons)
      for (int32_t i = 0; i < persons->GetCount(); ++i) chosen.insert(persons->GetNsrItem(i)->GetNSRID());
    IntfPtr<IKel_YKYJ_TaxItems> items;
    if (LoadObjects(items, true, nullptr, nullptr, nullptr) != 0) return -1;
    const QHash<QString, QList<TRecord>> records = KeptRecords(CurrentAgentId(), year);
    const IntfPtr<IKel_YKYJ_TaxItems> filled(new TKel_YKYJ_TaxItems());
    for (int32_t i = 0; i < items->GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      items->GetTaxItem(i, item);
      if (selected && !chosen.contains(item->GetNSRID())) continue;
      const IntfPtr<INsrItem> person = item->GetNsr();
      // Starts empty for each item, so the sums replace the stored amounts and a repeated fill
      // gives the same result.
      QHash<QString, Currency> amounts;
      for (const TRecord& record : records.value(item->GetNSRID())) {
        // For income month 202405, a record of 1000 a month from 202403 to 202412 counts March,
        // April and May, giving 3000; if the person has no month info for March, it gives 2000.
        for (int m = 1; m <= month.mid(4, 2).toInt(); ++m) {
          const QString each = year + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
          // Both ends are inclusive. Text comparison follows the calendar because the month is
          // padded to two digits.
          if (each < record.From || each > record.To) continue;
          // An item without a person record skips the employment test, and every month the record
          // covers counts.
          if (person && !person->GetMonthInfo(each)) continue;
          amounts[record.Kind] += record.Monthly;
        }
      }
      // Goes through all kinds, not just those found, so a kind without records is written as 0.00
      // and an old amount is cleared.
      for (const TZXFJKCKind* kind = ZXFJKCKindsBegin(); kind != ZXFJKCKindsEnd(); ++kind)
        item->SetValue(QStringLiteral("LJZXFJKC.") + QLatin1String(kind->Column),
                       amounts.value(QLatin1String(kind->Code)).ToFixed(2));
      filled->AddTaxItem(item.get());
    }
    const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
    return RunInSaveTransaction(
        *errors,
        [&]() -> int32_t {
          // SaveObjects refuses an empty list as an error, so it is skipped when nothing was
          // filled; the tax is still calculated.
          if (filled->GetCount() > 0 && SaveObjects(filled.get(), QStringLiteral("SAVETYPE=UPDATE;"), progress) != 0)
            return -1;
          if (calc->CalcTax(progress) == 0) return 0;
          // The calculation keeps its own error list, so its messages are copied to the one the
          // caller reads.
          errors->AddErrors(calc->GetErrorInfo().get());
          return -1;
        },
        [] { return TSaveUndo([] {}); });
  });
}
