// The rules of the resident prepayment, one routine each, in exact money:
// products are kept exact and rounded once, amounts are stored at four
// decimals, taxable amounts never fall below 0.

#include "YKYJTaxRules.h"
#include "YKYJTaxItem.h"

#include "Common/Framework/CodeDictGetters.h"
#include "Common/Framework/ExactAmount.h"

namespace {

// The table kinds of the income-item parameters.
const QString kAnnualTable = QStringLiteral("31");
const QString kBonusTable = QStringLiteral("32");
const QString kMonthlyTable = QStringLiteral("33");
const QString kLabourTable = QStringLiteral("34");

// The amounts the rules take from the law: the yearly deduction of a person
// employed all the previous year, the labour expense (800 up to 4,000, 20 %
// above), the author's 30 % reduction, the business cost of 25 % and the
// yearly expense of an early retirement.
const Currency kWholeYearDeduction(60000);
const Currency kFlatExpense(800);
const Currency kFlatExpenseLimit(4000);
constexpr int32_t kExpensePercent = 20;
constexpr int32_t kAuthorReductionPercent = 30;
constexpr int32_t kBusinessCostPercent = 25;
const Currency kEarlyRetirementYearlyExpense(60000);

Currency Percent(Currency amount, int32_t percent) {
  return (TExactAmount(amount) * TExactAmount::Percent(percent)).Stored();
}

// The tax of a taxable amount by the item's table of a kind: taxable x rate -
// quick, exact; 0 without a table.
TExactAmount TaxOf(const QString& sdxm, const QString& month, const QString& tableKind, Currency taxable,
                   Currency& rate, Currency& quick) {
  Currency tax;
  rate = quick = Currency();
  if (GetSDXMParamCodeDict()->CalcTaxByTable(sdxm, tax, taxable, rate, quick, month, tableKind, 0) != 0) return {};
  return TExactAmount(taxable) * TExactAmount(rate) - TExactAmount(quick);
}

// The labour expense of an income: 800 up to 4,000 (never above the income), else 20 %.
Currency LabourExpense(Currency income) {
  if (income <= kFlatExpenseLimit) return income < kFlatExpense ? Max0(income) : kFlatExpense;
  return Percent(income, kExpensePercent);
}

}  // namespace

// What every rule ends with.
#define BREVIK_YKYJ_TAIL(item, exactTax)                    \
  do {                                                      \
    (item).FYNSE = Max0(exactTax).RoundedToFen();           \
    (item).FYINGKJSE = Max0((item).FYNSE - (item).FJMSE);   \
    (item).FYBTSE = Max0((item).FYINGKJSE - (item).FYKJSE); \
  } while (false)

Currency TYKYJTaxRules::CumulativeDeduction(const TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input) {
  if (input.WholeYearDeduction) return kWholeYearDeduction;
  return GetAmountCodeDict()->GetStandardDeductionOf(item.FSDYF) * input.Months;
}

Currency TYKYJTaxRules::PeriodDeduction(const TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input) {
  return input.Months > 0 ? GetAmountCodeDict()->GetStandardDeductionOf(item.FSDYF) : Currency();
}

void TYKYJTaxRules::CumulativeWages(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input) {
  item.Recalculate(0);
  const TYKYJEarlierMonths& earlier = input.Earlier;
  const Currency deduction = CumulativeDeduction(item, input);
  item.FBQQTKC->FJCFY = PeriodDeduction(item, input);
  item.FLJSRE = earlier.SRE;
  item.FYNSSDE =
      Max0(earlier.SRE + item.FSRE - earlier.MSSD - item.FMSSD - deduction - earlier.Special - item.FBQZXKC->FBQZXKCHJ -
           item.FLJZXFJKC->FBQZXFJKCHJ - earlier.Other - item.FBQQTKC->FBQQTKCHJ - earlier.Donations - item.FZYKCDJZE);
  item.FYKJSE = earlier.Withheld;
  const TExactAmount tax = TaxOf(item.FSDXM, item.FSDYF, kAnnualTable, item.FYNSSDE, item.FSL, item.FSSKCS);
  BREVIK_YKYJ_TAIL(item, tax);
}

void TYKYJTaxRules::CumulativeLabour(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input) {
  item.Recalculate(0);
  const TYKYJEarlierMonths& earlier = input.Earlier;
  item.FFY = Percent(item.FSRE, kExpensePercent);
  item.FBQQTKC->FZYCB = Percent(item.FSRE - item.FFY, kBusinessCostPercent);
  const Currency deduction = CumulativeDeduction(item, input);
  item.FBQQTKC->FJCFY = PeriodDeduction(item, input);
  item.FLJSRE = earlier.SRE;
  // The taxes allowed stand apart from the other deductions here.
  const Currency other = item.FBQQTKC->FBQQTKCHJ - item.FBQQTKC->FYXKCDSF;
  const Currency earlierOther = earlier.Other - earlier.YXKCDSF;
  item.FYNSSDE = Max0(earlier.SRE - earlier.FY - earlier.ZYCB - earlier.YXKCDSF + item.FSRE - item.FFY -
                      item.FBQQTKC->FZYCB - item.FBQQTKC->FYXKCDSF - earlier.MSSD - item.FMSSD - earlierOther - other -
                      earlier.Donations - item.FZYKCDJZE - deduction);
  item.FYKJSE = earlier.Withheld;
  const TExactAmount tax = TaxOf(item.FSDXM, item.FSDYF, kAnnualTable, item.FYNSSDE, item.FSL, item.FSSKCS);
  BREVIK_YKYJ_TAIL(item, tax);
}

void TYKYJTaxRules::LabourByTable(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput&) {
  item.Recalculate(0);
  item.FFY = LabourExpense(item.FSRE);
  item.FYNSSDE = Max0(item.FSRE - item.FFY - item.FMSSD - item.FBQQTKC->FBQQTKCHJ - item.FZYKCDJZE);
  const TExactAmount tax = TaxOf(item.FSDXM, item.FSDYF, kLabourTable, item.FYNSSDE, item.FSL, item.FSSKCS);
  BREVIK_YKYJ_TAIL(item, tax);
}

Currency TYKYJTaxRules::YearlyRetirementExpense() { return kEarlyRetirementYearlyExpense; }

Currency TYKYJTaxRules::CalcMSSD(TKel_YKYJ_TaxItem& item) {
  if (item.Kind().Kind == ykJCHT) {
    const Currency limit = GetAmountCodeDict()->GetCompensationBase() * 3;
    return item.FSRE < limit ? Max0(item.FSRE) : limit;
  }
  return Percent(Max0(item.FSRE - LabourExpense(item.FSRE)), kAuthorReductionPercent);
}

void TYKYJTaxRules::AuthorsRemuneration(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput&) {
  item.Recalculate(0);
  item.FFY = LabourExpense(item.FSRE);
  item.FMSSD = CalcMSSD(item);
  item.FYNSSDE = Max0(item.FSRE - item.FFY - item.FMSSD - item.FBQQTKC->FBQQTKCHJ - item.FZYKCDJZE);
  const TExactAmount tax = TaxOf(item.FSDXM, item.FSDYF, kLabourTable, item.FYNSSDE, item.FSL, item.FSSKCS);
  BREVIK_YKYJ_TAIL(item, tax);
}

void TYKYJTaxRules::AnnualBonus(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput&) {
  item.Recalculate(0);
  item.FYNSSDE = Max0(item.FSRE - item.FMSSD - item.FBQQTKC->FBQQTKCHJ - item.FZYKCDJZE);
  // The rate and quick deduction of a twelfth, the quick deduction taken once.
  const TExactAmount tax = TaxOf(item.FSDXM, item.FSDYF, kBonusTable, item.FYNSSDE, item.FSL, item.FSSKCS);
  BREVIK_YKYJ_TAIL(item, tax);
}

void TYKYJTaxRules::ContractTermination(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput&) {
  item.Recalculate(0);
  item.FMSSD = CalcMSSD(item);
  item.FYNSSDE = Max0(item.FSRE - item.FMSSD - item.FBQQTKC->FBQQTKCHJ - item.FZYKCDJZE);
  const TExactAmount tax = TaxOf(item.FSDXM, item.FSDYF, kAnnualTable, item.FYNSSDE, item.FSL, item.FSSKCS);
  BREVIK_YKYJ_TAIL(item, tax);
}

void TYKYJTaxRules::EarlyRetirement(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput&) {
  item.Recalculate(0);
  // A year count outside 1 to 99 is refused by the checks; the rule never divides by less than 1.
  const int32_t years = item.FYEARNUM < 1 ? 1 : item.FYEARNUM;
  item.FNJJCFY = kEarlyRetirementYearlyExpense;
  item.FBQQTKC->FJCFY = item.FNJJCFY * years;
  item.FYNSSDE = Max0(item.FSRE - item.FMSSD - item.FBQQTKC->FJCFY - item.FBQQTKC->FBQQTKCHJ - item.FZYKCDJZE);
  const Currency share = item.FYNSSDE / years;
  const TExactAmount tax = TaxOf(item.FSDXM, item.FSDYF, kAnnualTable, share, item.FSL, item.FSSKCS) * years;
  BREVIK_YKYJ_TAIL(item, tax);
}

void TYKYJTaxRules::Annuity(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput&) {
  item.Recalculate(0);
  if (item.FQBJFE > Currency())
    item.FMSSD = (TExactAmount(item.FSRE) * TExactAmount(item.FYWSJFE)).Stored() / item.FQBJFE;
  item.FYNSSDE = Max0(item.FSRE - item.FMSSD);
  TExactAmount tax;
  if (item.FSFYCXLQ == QStringLiteral("是")) {
    tax = TaxOf(item.FSDXM, item.FSDYF, kAnnualTable, item.FYNSSDE, item.FSL, item.FSSKCS);
  } else {
    const int32_t months = item.FFTYFS > 0 ? item.FFTYFS : 1;
    const Currency share = item.FYNSSDE / months;
    tax = TaxOf(item.FSDXM, item.FSDYF, kMonthlyTable, share, item.FSL, item.FSSKCS) * months;
  }
  BREVIK_YKYJ_TAIL(item, tax);
}

void TYKYJTaxRules::EquityIncentive(TKel_YKYJ_TaxItem& item, const TYKYJCalcInput& input) {
  item.Recalculate(0);
  const TYKYJEarlierMonths& earlier = input.Earlier;
  item.FLJSRE = earlier.SRE;
  item.FYKJSE = earlier.Withheld;
  item.FYNSSDE = Max0(item.FSRE + earlier.SRE - item.FMSSD - earlier.MSSD - item.FBQQTKC->FBQQTKCHJ - earlier.Other -
                      item.FZYKCDJZE - earlier.Donations);
  const TExactAmount tax = TaxOf(item.FSDXM, item.FSDYF, kAnnualTable, item.FYNSSDE, item.FSL, item.FSSKCS);
  BREVIK_YKYJ_TAIL(item, tax);
}

#undef BREVIK_YKYJ_TAIL
