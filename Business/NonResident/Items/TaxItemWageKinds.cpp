// The wage-like kinds: foreign nationals' regular wages and several-months
// bonus, the compensation for ending a labour contract and stock-option income.

#include "CodeDicts.h"
#include "MonthCount.h"
#include "TaxItemChecks.h"
#include "TaxItemKinds.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

#include <algorithm>

// Computes the tax of wage-like rows from rate tables and offers the choice lists for their entry
// fields. Each CalcTax_HS reduces the income by the row's deductions, looks up a rate and a quick
// deduction through SDXMParamDict, falls back to TakeDefaultRate when the lookup fails, and ends
// in FinishTax. The lookup returns the rate as a fraction, while FSL holds a percentage, so the
// two must not be mixed in a formula. Constructors preset values that later calculations or checks
// read from the row.
BREVIK_PROPERTIES(TKel_FJM_TaxItemWJRZCGZXJ) {}

BREVIK_PROPERTIES(TKel_FJM_TaxItemWJRYSYJJ) { Field("YXKCSF", &Self::FYXKCSF); }

BREVIK_PROPERTIES(TKel_FJM_TaxItemJCLDHTYCXBC) {
  Field("SJGZNXS", &Self::FSJGZNXS);
  Field("XZQHDM", &Self::FXZQHDM);
}

BREVIK_PROPERTIES(TKel_FJM_TaxItemGPQQXQSR) {
  Field("LJXQSR", &Self::FLJXQSR);
  Field("GDYFS", &Self::FGDYFS);
  Field("BCYNSSDE", &Self::FBCYNSSDE);
}

namespace {

// The table kind handed to CalcTaxByTable: this one serves regular wages and the several-months
// bonus, the next one the compensation and stock options.
const QString kWageTable = QStringLiteral("1");
const QString kLumpSumTable = QStringLiteral("19");

// The list operations answer 0, or log the failure and answer -1.
template <class Fill>
int32_t GuardedList(const QString& methodName, Fill fill) {
  // The lists are built before the output parameters are assigned, so an exception while building
  // leaves the caller's values as they were.
  return Guarded(methodName, nullptr, -1, [&] {
    fill();
    return 0;
  });
}

}  // namespace

// --- foreign nationals' regular wages

TKel_FJM_TaxItemWJRZCGZXJ::TKel_FJM_TaxItemWJRZCGZXJ() { FJCFY = ZHCSDict()->GetForeignDeduction(); }

int32_t TKel_FJM_TaxItemWJRZCGZXJ::CalcTax_HS(const QString& /*params*/) {
  FSREHS = FSRE;
  FSQKCXMHJ = FQT;
  CalcZYKCJZE();
  // FJCFY comes from the constructor and is not read again here: 10000 with an FQT of 200 and a
  // deduction of 4800 leaves 5000 taxable.
  FMSXMHJ = FSQKCXMHJ + FMSSD + FJCFY + FZYKCDJZE;
  FYNSSDE = Max0(FSRE - FMSXMHJ);
  if (SDXMParamDict()->CalcTaxByTable(FSDXM, FYNSE, FYNSSDE, FSL, FSSKCS, FSDYF, kWageTable, 0) == 0)
    FSL = FSL * 100;
  else
    TakeDefaultRate(FSDXM, FYNSE);
  return FinishTax();
}

// --- foreign nationals' bonus covering several months

int32_t TKel_FJM_TaxItemWJRYSYJJ::CalcTax_HS(const QString& /*params*/) {
  FSREHS = FSRE;
  FSQKCXMHJ = FQT + FYXKCSF;
  CalcZYKCJZE();
  // FJCFY is not in this sum, so the bonus gets no basic deduction, whatever that field holds.
  FMSXMHJ = FSQKCXMHJ + FMSSD + FZYKCDJZE;
  FYNSSDE = Max0(FSRE - FMSXMHJ);
  if (SDXMParamDict()->CalcTaxByTable(FSDXM, FYNSE, FYNSSDE, FSL, FSSKCS, FSDYF, kWageTable, 0) == 0) {
    FSL = FSL * 100;
    FYNSE = R2(FYNSE);
  } else {
    TakeDefaultRate(FSDXM, FYNSE);
  }
  return FinishTax();
}

void TKel_FJM_TaxItemWJRYSYJJ::VerifyKind(TVerifyRun& run) {
  run.NotNegative("YXKCSF", FYXKCSF, QStringLiteral("允许扣除的税费"));
  run.NotNegative("QT", FQT, QStringLiteral("其他"));
}

// --- compensation for ending a labour contract

TKel_FJM_TaxItemJCLDHTYCXBC::TKel_FJM_TaxItemJCLDHTYCXBC() {
  // Only the first two characters are kept, the form in which VerifyKind compares the region.
  // Without a platform the field keeps its initial value.
  if (const IntfPtr<IPlatformManager> platform = GetPlatform()) FXZQHDM = platform->GetCurrentXZQHDM().left(2);
  FJCFY = ZHCSDict()->GetStandardDeduction();
}

int32_t TKel_FJM_TaxItemJCLDHTYCXBC::GetSJGZNXSList(QString& list, int32_t& defaultIndex) {
  return GuardedList(ClassName() + QStringLiteral(".GetSJGZNXSList"), [&] {
    QStringList years{QStringLiteral("－请选择－")};
    // Counts in half years, so entry 1 is 0.50 and entry 24 is 12.00; entry 0 is the prompt.
    // Dividing by 2.0 keeps the halves.
    for (int halfYears = 1; halfYears <= 24; ++halfYears) years << QString::number(halfYears / 2.0, 'f', 2);
    list = years.join(QLatin1Char(','));
    defaultIndex = 0;
  });
}

int32_t TKel_FJM_TaxItemJCLDHTYCXBC::CalcTax_HS(const QString& /*params*/) {
  FSREHS = FSRE;
  FSQKCXMHJ = FQT;
  // Without a loaded person the calculation stops before any tax field is written.
  if (!LoadedNsr()) return -1;
  CalcZYKCJZE();
  FMSXMHJ = FSQKCXMHJ + FMSSD + FZYKCDJZE;
  const Currency taxable = FSRE - FSQKCXMHJ - FMSSD - FZYKCDJZE;
  FTaxedPart = Max0(taxable);
  Currency tax, rate, quick;
  if (SDXMParamDict()->CalcTaxByTable(FSDXM, tax, FTaxedPart, rate, quick, FSDYF, kLumpSumTable, 0) == 0) {
    FSL = rate * 100;
    FSSKCS = quick;
    FYNSE = tax;
  } else {
    // The formula below reads rate and quick on this path too, so both are zeroed and the tax
    // becomes 0.
    TakeDefaultRate(FSDXM, FYNSE);
    rate = 0;
    quick = 0;
  }
  // Here rate is still the fraction, not FSL: 60000 taxable at 0.1 with a quick deduction of 1000
  // gives 5000. The floor catches a negative taxable amount as well as a quick deduction larger
  // than the product.
  FYNSE = R2(Max0(TExactAmount(taxable) * rate - quick));
  FYNSSDE = Max0(FSRE - FMSXMHJ);
  return FinishTax();
}

void TKel_FJM_TaxItemJCLDHTYCXBC::VerifyKind(TVerifyRun& run) {
  // The tax-free limit is three times the base and applies outside region 31: with a base of
  // 100000, 300000 passes and anything above is refused.
  if (FXZQHDM != QLatin1String("31") && FMSSD > ZHCSDict()->GetCompensationBase() * 3)
    run.Fail("MSSD", QStringLiteral("超出免税所得上限！"));
  if (FSRE < FQT + FMSSD) run.Fail("SRE", QStringLiteral("请注意：其他+免税所得不能大于一次性收入补偿额。"), true);
}

// --- stock-option income

int32_t TKel_FJM_TaxItemGPQQXQSR::GetGDYFSList(QString& list, int32_t& defaultIndex) {
  return GuardedList(ClassName() + QStringLiteral(".GetGDYFSList"), [&] {
    QStringList months{QStringLiteral("－请选择－")};
    // The prompt takes index 0, so the index of an entry equals its month count.
    for (int count = 1; count <= 13; ++count) {
      QString text;
      MonthCountToText(count, text);
      months << text;
    }
    list = months.join(QStringLiteral("\r\n"));
    defaultIndex = 0;
  });
}

int32_t TKel_FJM_TaxItemGPQQXQSR::GDYFSFromText(const QString& text) { return MonthCountFromText(text); }

void TKel_FJM_TaxItemGPQQXQSR::GDYFSToText(int32_t months, QString& text) { MonthCountToText(months, text); }

// The tax of one month's share of the income, times the months.
int32_t TKel_FJM_TaxItemGPQQXQSR::CalcTax_HS(const QString& /*params*/) {
  // Keeps the divisor between 1 and 12: an unset 0 counts as 1 and avoids a division by zero, and
  // the list's 13 counts as 12. VerifyKind still refuses a count of zero or less.
  const int32_t months = std::clamp(FGDYFS, 1, 12);
  FSQKCXMHJ = FQT;
  FMSXMHJ = FSQKCXMHJ + FMSSD + FZYKCDJZE;
  FSREHS = FSRE;
  FBCYNSSDE = FSRE;
  // Earlier option income of the year is added, so the tax covers the cumulative amount, while
  // FBCYNSSDE keeps this row's income alone.
  FYNSSDE = Max0(FSRE + FLJXQSR - FMSXMHJ);
  Currency tax, rate, quick;
  // The share only picks the rate and the quick deduction: 60000 over 6 months is looked up as
  // 10000, and at 0.1 with a quick deduction of 100 the tax is 6000 - 600 = 5400.
  if (SDXMParamDict()->CalcTaxByTable(FSDXM, tax, FYNSSDE / months, rate, quick, FSDYF, kLumpSumTable, 0) == 0) {
    FSL = rate * 100;
    FSSKCS = quick;
    // months x ((YNSSDE / months) x rate - quick), without rounding the share
    FYNSE = (TExactAmount(FYNSSDE) * rate - TExactAmount(quick) * months).Stored();
  } else {
    TakeDefaultRate(FSDXM, FYNSE);
  }
  FYNSE = Max0(R2(FYNSE));
  return FinishTax();
}

void TKel_FJM_TaxItemGPQQXQSR::VerifyKind(TVerifyRun& run) {
  if (FGDYFS <= 0) run.Fail("GDYFS", QStringLiteral("规定月份数不能小于等于零，请选择规定月份数！"));
  if (FYNSE < FJMSE) run.Fail("JMSE", QStringLiteral("本年度累计减免税额不能大于应纳税额！"));
  if (FYKJSE > FYNSE - FJMSE)
    run.Fail("YKJSE", QStringLiteral("本年度累计已纳税额不能大于应纳税额-本年度累计减免税额"));
  run.NotNegative("LJXQSR", FLJXQSR, QStringLiteral("本年度累计行权收入"));
}
