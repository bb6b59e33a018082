#pragma once

// The tax of one resident item by the rule of its kind: each rule works out
// the item's expenses, tax-free part, taxable income and tax from the item,
// what the year's earlier months of the kind add for the person, and the
// published tables (the income-item parameters, table kinds 31 to 34). The
// common tail: YINGKJSE = YNSE - JMSE and YBTSE = YINGKJSE - YKJSE, neither
// below 0; YNSE, YINGKJSE and YBTSE are rounded once to the fen.

#include "Platform/Currency.h"

#include <QString>

class TKel_YKYJ_TaxItem;

// The person's stored items of the kind in the year's earlier months, summed.
struct TYKYJEarlierMonths {
  Currency SRE;
  Currency MSSD;
  Currency FY;
  Currency ZYCB;
  Currency YXKCDSF;
  Currency Special;    // BQZXKCHJ
  Currency Other;      // BQQTKCHJ
  Currency Donations;  // ZYKCDJZE
  Currency Withheld;   // YBTSE
  QString FirstMonth;  // the earliest of them, "yyyyMM"; empty when none
};

// What a rule needs besides the item.
struct TYKYJCalcInput {
  TYKYJEarlierMonths Earlier;
  // The months of the year through this one in which the person was
  // employed by the agent (wages), or since the first month with income of
  // the kind (cumulative labour).
  int32_t Months = 0;
  // The whole year's deduction from the first month (employed by the agent
  // in every month of the previous year with wages of at most 60,000 there).
  bool WholeYearDeduction = false;
};

using TYKYJTaxRule = void (*)(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);

// One rule per way of taxing; the kinds name theirs in their rows.
struct TYKYJTaxRules {
  static void CumulativeWages(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);
  static void CumulativeLabour(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);
  static void LabourByTable(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);
  static void AuthorsRemuneration(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);
  static void AnnualBonus(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);
  static void ContractTermination(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);
  static void EarlyRetirement(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);
  static void Annuity(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);
  static void EquityIncentive(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);

  // The expense deduction of the year through the item's month: the month's
  // standard for each month counted, or the whole year's from the first
  // month. The period's own is the month's standard when the month counts.
  static Currency CumulativeDeduction(const TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);
  static Currency PeriodDeduction(const TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input);

  // The author's tax-free 30 % of the income after expenses; the
  // termination's tax-free part up to three times the compensation base.
  static Currency CalcMSSD(TKel_YKYJ_TaxItem& item);
  // The yearly expense deduction of an early retirement.
  static Currency YearlyRetirementExpense();
};
