// The tax of a kind's items of the current month: what the year's earlier
// months add per person, read once for the month (for wages from the values
// the tax office gave when the agent takes them from there), each item's
// rule, and the results written back into the item rows by the table's
// update statement.

#include "YKYJCalcItem.h"
#include "YKYJPreviousTaxManager.h"
#include "YKYJTaxItem.h"
#include "YKYJTaxItemManager.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/ErrorRecords.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

namespace {

// "yyyyMM" of a year and month.
QString MonthOf(int year, int month) { return QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0')); }

// Reads back what MonthOf writes: "202403" gives 2024 here and 3 from MonthNumberOf. Empty text
// gives 0 from both.
int YearOf(const QString& month) { return month.left(4).toInt(); }
int MonthNumberOf(const QString& month) { return month.mid(4, 2).toInt(); }

}  // namespace

// Sums the months of FMonth's year before FMonth, keyed by NSRID. A person without an earlier row
// has no entry, which CalcInputOf reads as a default-constructed TYKYJEarlierMonths. A kind
// without a year rule gets an empty hash and costs no query.
QHash<QString, TYKYJEarlierMonths> TKel_YKYJ_TaxItemManager::EarlierMonths() {
  QHash<QString, TYKYJEarlierMonths> sums;
  if (FKind.Year == TYKYJYearRule::None) return sums;
  // Only the employed rule may switch to the downloaded values; a kind with the plain cumulative
  // rule sums its own table whatever the setting says.
  if (FKind.Year == TYKYJYearRule::CumulativeEmployed && PreviousTaxFromTaxBureau()) return DownloadedMonths();
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  // Months compare as text, which follows the calendar because "yyyyMM" has a fixed width. The
  // range leaves out the current month: for 202403 it covers 202401 and 202402, and for 202401 it
  // is empty. TOTAL gives 0 where SUM would give NULL, so the amounts below need no null check.
  QString sql = QStringLiteral(
                    "SELECT NSRID, TOTAL(SRE), TOTAL(MSSD), TOTAL(FY), TOTAL(ZYCB), TOTAL(YXKCDSF), TOTAL(BQZXKCHJ), "
                    "TOTAL(BQQTKCHJ), TOTAL(ZYKCDJZE), TOTAL(YBTSE), MIN(SDYF) FROM %1 WHERE KJYWRID = :KJYWRID AND "
                    "SDYF >= :FIRST AND SDYF < :SDYF")
                    .arg(GetTableName());
  // The kind's code condition has to join the WHERE clause, so it is appended before GROUP BY, and
  // its parameters go to the same query.
  sql += BindCodes(*query->GetParams());
  query->SetSQL(sql + QStringLiteral(" GROUP BY NSRID"));
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), FAgent);
  query->GetParams()->SetTextParam(QStringLiteral("FIRST"), MonthOf(YearOf(FMonth), 1));
  query->GetParams()->SetTextParam(QStringLiteral("SDYF"), FMonth);
  if (!query->Open()) throw Exception(QStringLiteral("读取往月数据失败：%1").arg(query->GetLastError()));
  for (; !query->Eof(); query->Next()) {
    TYKYJEarlierMonths& person = sums[query->Fields(0)->AsString()];
    // The order is that of the SELECT list. Column 0 is the key, so amounts[i] takes field i + 1,
    // and the first month follows as field 10. A further amount means changing the SELECT, this
    // array, the loop bound and that index together.
    Currency* const amounts[] = {&person.SRE,     &person.MSSD,  &person.FY,        &person.ZYCB,    &person.YXKCDSF,
                                 &person.Special, &person.Other, &person.Donations, &person.Withheld};
    for (int i = 0; i < 9; ++i) *amounts[i] = query->Fields(i + 1)->AsCurrency();
    person.FirstMonth = query->Fields(10)->AsString();
  }
  return sums;
}

// The rows carry the current month's SDYF and hold figures that are already cumulative, so they
// are taken as they stand, without grouping. FY, ZYCB, YXKCDSF and FirstMonth stay at their
// defaults; the employed rule counts its months from the person's employment and does not need
// FirstMonth.
QHash<QString, TYKYJEarlierMonths> TKel_YKYJ_TaxItemManager::DownloadedMonths() {
  QHash<QString, TYKYJEarlierMonths> sums;
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  query->SetSQL(
      QStringLiteral("SELECT NSRID, LJSRE, LJMSSD, LJZXKC, LJQTKC, LJZYKCDJZE, LJYKJSE FROM Kel_YKYJ_WYLJSJ WHERE "
                     "KJYWRID = :KJYWRID AND SDYF = :SDYF"));
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), FAgent);
  query->GetParams()->SetTextParam(QStringLiteral("SDYF"), FMonth);
  if (!query->Open()) throw Exception(QStringLiteral("读取上期累计数据失败：%1").arg(query->GetLastError()));
  for (; !query->Eof(); query->Next()) {
    TYKYJEarlierMonths& person = sums[query->Fields(0)->AsString()];
    // Six amounts in the order of the SELECT list, again shifted by one for the key in column 0.
    Currency* const amounts[] = {&person.SRE,   &person.MSSD,      &person.Special,
                                 &person.Other, &person.Donations, &person.Withheld};
    for (int i = 0; i < 6; ++i) *amounts[i] = query->Fields(i + 1)->AsCurrency();
  }
  return sums;
}

// Gives the candidates for the whole-year deduction, not the final answer: CalcInputOf also
// demands employment in each month of the previous year, whichever branch supplied the person.
QSet<QString> TKel_YKYJ_TaxItemManager::WholeYearPersons() {
  QSet<QString> persons;
  if (FKind.Year != TYKYJYearRule::CumulativeEmployed) return persons;
  if (PreviousTaxFromTaxBureau()) {
    // As the tax office judged it.
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    query->SetSQL(
        QStringLiteral("SELECT NSRID FROM Kel_YKYJ_WYLJSJ WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF AND QNBZ = 1"));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), FAgent);
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), FMonth);
    if (!query->Open()) throw Exception(QStringLiteral("读取上期累计数据失败：%1").arg(query->GetLastError()));
    for (; !query->Eof(); query->Next()) persons.insert(query->Fields(0)->AsString());
    return persons;
  }
  // The previous year's normal wages and bonus with this agent, before any deduction.
  const int year = YearOf(FMonth) - 1;
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  // UNION ALL is needed because the inner rows carry only person and amount. Twelve equal months
  // of 5000 would collapse to a single 5000 under UNION, while here they add up to 60000. A person
  // with no row in either table does not appear in the result and so is no candidate.
  query->SetSQL(QStringLiteral(
      "SELECT NSRID, TOTAL(SRE) FROM (SELECT NSRID, SRE FROM Kel_YKYJ_GZXJB WHERE KJYWRID = :KJYWRID AND SDYF >= "
      ":FIRST "
      "AND SDYF <= :LAST UNION ALL SELECT NSRID, SRE FROM Kel_YKYJ_QNJMXB WHERE KJYWRID = :KJYWRID AND SDYF >= :FIRST "
      "AND SDYF <= :LAST) GROUP BY NSRID HAVING TOTAL(SRE) <= :LIMIT"));
  query->GetParams()->SetParam(QStringLiteral("KJYWRID"), FAgent);
  query->GetParams()->SetTextParam(QStringLiteral("FIRST"), MonthOf(year, 1));
  query->GetParams()->SetTextParam(QStringLiteral("LAST"), MonthOf(year, 12));
  // The limit is inclusive: a total of exactly 60000 qualifies, 60000.01 does not.
  query->GetParams()->SetParam(QStringLiteral("LIMIT"), 60000);
  if (!query->Open()) throw Exception(QStringLiteral("读取上年数据失败：%1").arg(query->GetLastError()));
  for (; !query->Eof(); query->Next()) persons.insert(query->Fields(0)->AsString());
  return persons;
}

// Combines the lookups made once for the month with one item's person and month. The callers pass
// both containers in, so that a loop over many items does not query the database for each of them.
TYKYJCalcInput TKel_YKYJ_TaxItemManager::CalcInputOf(IKel_YKYJ_TaxItem& item,
                                                     const QHash<QString, TYKYJEarlierMonths>& earlier,
                                                     const QSet<QString>& wholeYear) {
  TYKYJCalcInput input;
  input.Earlier = earlier.value(item.GetNSRID());
  const int month = MonthNumberOf(FMonth);
  const int year = YearOf(FMonth);
  switch (FKind.Year) {
    case TYKYJYearRule::None:
      break;
    case TYKYJYearRule::Cumulative: {
      // Counts from the person's first month with a row this year, gaps included. With FMonth
      // 202405 and a first month of 202402 the result is 5 - 2 + 1 = 4, even if March has no row.
      // Without an earlier row the current month is the first, which gives 1.
      const QString first = input.Earlier.FirstMonth.isEmpty() ? FMonth : input.Earlier.FirstMonth;
      input.Months = month - MonthNumberOf(first) + 1;
      break;
    }
    case TYKYJYearRule::CumulativeEmployed: {
      const IntfPtr<INsrItem> person = item.GetNsr();
      // Without a person there is no employment to count, so Months and WholeYearDeduction keep
      // their defaults.
      if (!person) break;
      input.Months = EmployedMonthsOfYear(*person, FMonth);
      if (wholeYear.contains(item.GetNSRID())) {
        bool all = true;
        // Checks January to December of the previous year and stops at the first month without
        // employment; one such month is enough to deny the deduction.
        for (int m = 1; m <= 12 && all; ++m) all = EmployedInMonth(*person, MonthOf(year - 1, m));
        input.WholeYearDeduction = all;
      }
      break;
    }
  }
  return input;
}

// Loads the month, applies the kind's rule to each row in memory and writes it straight back. The
// first update that fails ends the run with -1.
int32_t TKel_YKYJ_TaxItemManager::CalcMonth(IProgressView* progress) {
  const TLogScope scope(Method("CalcMonth"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    IntfPtr<IKel_YKYJ_TaxItems> items;
    // No condition means the rows of FMonth. No list is passed for refused rows either, so rows
    // whose person the kind cannot take are neither computed nor updated.
    if (LoadObjects(items, true, nullptr, progress, nullptr) != 0) return -1;
    const QHash<QString, TYKYJEarlierMonths> earlier = EarlierMonths();
    const QSet<QString> wholeYear = WholeYearPersons();
    const TRowStatements& statements = Statements();
    const IntfPtr<IDBCommand> update = GetDBMechanism()->NewCommand();
    // One command serves the whole month: the SQL is set once and only the parameters are bound
    // again for each row.
    update->SetSQL(statements.Sql(TSaveType::Update));
    for (int i = 0; i < items->GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      items->GetTaxItem(i, item);
      TKel_YKYJ_TaxItem& row = dynamic_cast<TKel_YKYJ_TaxItem&>(*item->GetObject());
      FKind.Rule(row, CalcInputOf(*item, earlier, wholeYear));
      // Set before Bind, which takes the row's values for the statement. LoadCalcItems shows only
      // rows with 0 here, and LoadUncalculated picks up those with 1.
      row.SetGXBZ(0);
      statements.Bind(TSaveType::Update, row, *update->GetParams());
      if (!update->Execute()) {
        LogSQLError(update->GetSQL(), update->GetLastError());
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("保存计算结果失败！"));
        return -1;
      }
    }
    return 0;
  });
}

// Applies the same rule as CalcMonth to items held in memory and stores nothing. The import uses
// it for rows not yet saved. It has no Guarded of its own, so an exception from the lookups
// reaches the caller.
void TKel_YKYJ_TaxItemManager::ComputeTax(IKel_YKYJ_TaxItems& items) {
  const QHash<QString, TYKYJEarlierMonths> earlier = EarlierMonths();
  const QSet<QString> wholeYear = WholeYearPersons();
  for (int i = 0; i < items.GetCount(); ++i) {
    IntfPtr<IKel_YKYJ_TaxItem> item;
    items.GetTaxItem(i, item);
    if (!item) continue;
    item->Recalculate(0);
    FKind.Rule(dynamic_cast<TKel_YKYJ_TaxItem&>(*item->GetObject()), CalcInputOf(*item, earlier, wholeYear));
  }
}

// A row counts as uncalculated when its GXBZ is 1 or when the kind's calculation table has no row
// with its key. Matches are appended; whatever the caller's list already holds stays in it.
int32_t TKel_YKYJ_TaxItemManager::LoadUncalculated(IKel_YKYJ_TaxItems& items) {
  const TLogScope scope(Method("LoadUncalculated"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    IntfPtr<IKel_YKYJ_TaxItems> loaded;
    if (LoadObjects(loaded, true, nullptr, nullptr, nullptr) != 0) return -1;
    // The keys of the month's computed rows.
    QSet<QString> computed;
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    QString sql = QStringLiteral("SELECT NSRID, SDXM FROM %1 WHERE KJYWRID = :KJYWRID AND SDYF = :SDYF")
                      .arg(QLatin1String(FKind.CalcTableName));
    query->SetSQL(sql + BindCodes(*query->GetParams()));
    query->GetParams()->SetParam(QStringLiteral("KJYWRID"), FAgent);
    query->GetParams()->SetTextParam(QStringLiteral("SDYF"), FMonth);
    if (!query->Open()) throw Exception(query->GetLastError());
    // The text has to be built exactly as GetKey builds it: agent, person, month and income item,
    // as in "7_A1_202403_X". If the two formats drift apart, no key matches and each loaded row is
    // reported as uncalculated.
    for (; !query->Eof(); query->Next())
      computed.insert(
          QStringLiteral("%1_%2_%3_%4")
              .arg(QString::number(FAgent), query->Fields(0)->AsString(), FMonth, query->Fields(1)->AsString()));
    for (int i = 0; i < loaded->GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      loaded->GetTaxItem(i, item);
      if (item->GetGXBZ() == 1 || !computed.contains(item->GetKey())) items.AddTaxItem(item.get());
    }
    return 0;
  });
}

int32_t TKel_YKYJ_TaxItemManager::LoadCalcItems(IYKYJCalcItems& items) {
  const TLogScope scope(Method("LoadCalcItems"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    FErrorInfo->Clear();
    if (!Ready()) return -1;
    IntfPtr<IKel_YKYJ_TaxItems> loaded;
    if (LoadObjects(loaded, true, nullptr, nullptr, nullptr) != 0) return -1;
    const QHash<QString, TYKYJEarlierMonths> earlier = EarlierMonths();
    // These persons matter only to CumulativeDeduction below, so kinds without a monthly deduction
    // are spared the query.
    const QSet<QString> wholeYear = FKind.MonthlyDeduction ? WholeYearPersons() : QSet<QString>();
    const bool cumulative = FKind.Year != TYKYJYearRule::None;
    for (int i = 0; i < loaded->GetCount(); ++i) {
      IntfPtr<IKel_YKYJ_TaxItem> item;
      loaded->GetTaxItem(i, item);
      // CalcMonth stores 0 together with its results; a row with another value is left out of the
      // list.
      if (item->GetGXBZ() != 0) continue;
      const TKel_YKYJ_TaxItem& row = dynamic_cast<const TKel_YKYJ_TaxItem&>(*item->GetObject());
      // The row keeps the month's deduction; the year's follows from the months counted, as the computation took it.
      const Currency deduction = FKind.MonthlyDeduction
                                     ? TYKYJTaxRules::CumulativeDeduction(row, CalcInputOf(*item, earlier, wholeYear))
                                     : row.JCFY();
      const IntfPtr<IYKYJCalcItem> computed(
          new TYKYJCalcItem(item.get(), earlier.value(item->GetNSRID()), cumulative, deduction));
      items.AddCalcItem(computed.get());
    }
    return 0;
  });
}

// Problems are appended as texts and do not change the return value: 0 means the check ran, so the
// caller has to look at the list as well.
int32_t TKel_YKYJ_TaxItemManager::CheckItems(QStringList& problems) {
  const TLogScope scope(Method("CheckItems"));
  return Guarded(scope, FErrorInfo.get(), -1, [&] {
    IntfPtr<IKel_YKYJ_TaxItems> items;
    const IntfPtr<IKel_YKYJ_TaxItems> refused(new TKel_YKYJ_TaxItems());
    if (LoadObjects(items, true, nullptr, nullptr, refused.get()) != 0) return -1;
    // Refused rows come first. They already carry the message LoadObjects gave them, so the test
    // below runs Verify only for the accepted list and reports each refused row as it is.
    for (const IntfPtr<IKel_YKYJ_TaxItems>& list : {refused, items}) {
      for (int i = 0; i < list->GetCount(); ++i) {
        IntfPtr<IKel_YKYJ_TaxItem> item;
        list->GetTaxItem(i, item);
        if (list == items && item->Verify(QString::number(i + 1)) == 0) continue;
        problems << QStringLiteral("[%1]%2：%3")
                        .arg(DisplayName(), item->GetValue(QStringLiteral("XM")),
                             FirstErrorMessage(item->GetVerifyInfo()));
      }
    }
    return 0;
  });
}
