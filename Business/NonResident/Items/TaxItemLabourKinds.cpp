// Labour remuneration, author's remuneration and royalties: 20 % of the
// income is the expense, and the rate comes from the table of kind 3.

#include "CodeDicts.h"
#include "TaxItemChecks.h"
#include "TaxItemKinds.h"

#include "Common/Framework/GlobalVarsGetters.h"

#include "Platform/Format.h"

#include <charconv>

BREVIK_PROPERTIES(TKel_FJM_TaxItemLWBC) {
  Property(
      "FY", [](const Self& s) { return Self::ExpenseOf(s.FSRE); }, &Self::SetFY);
  Field("YXKCSF", &Self::FYXKCSF);
  Field("ZYCB", &Self::FZYCB);
}

BREVIK_PROPERTIES(TKel_FJM_TaxItemGCSD) { Field("FY", &Self::FFY); }

BREVIK_PROPERTIES(TKel_FJM_TaxItemTXQSYFSD) {
  Field("XDSL", &Self::FXDSL);
  Field("FY", &Self::FFY);
}

// --- labour remuneration

// Sub-items 1 and 4 have no business development cost; the others have a
// quarter of the income after the expense.
int32_t TKel_FJM_TaxItemLWBC::CalcTax_HS(const QString& /*params*/) {
  FSREHS = FSRE;
  FJCFY = 0;
  FFY = ExpenseOf(FSRE);
  if (FSDXM == MemberCode(smLWBC1) || FSDXM == MemberCode(smLWBC4)) {
    FYXKCSF = 0;
    FZYCB = 0;
  } else {
    FZYCB = R2((TExactAmount(FSRE) - FFY) * TExactAmount::Percent(25));
  }
  FSQKCXMHJ = FQT + FYXKCSF + FZYCB;
  CalcZYKCJZE();
  FMSXMHJ = FMSSD + FZYKCDJZE + FSQKCXMHJ + FJCFY;
  FYNSSDE = Max0(FSRE - FFY - FMSXMHJ);
  TaxByLabourTable(false);
  return FinishTax();
}

void TKel_FJM_TaxItemLWBC::VerifyKind(TVerifyRun& run) {
  CheckEmploymentType(run);
  // The setting is read only for a row it could refuse: imports verify every row.
  if (FYKJSE > FYNSE - FJMSE && GetSysConfig()->GetCheckLWBCYKJSE())
    run.Fail("YKJSE", QStringLiteral("已扣缴税额不能大于应扣缴税额"));
  run.TaxFreeWithinIncome(FSRE, GetFY(), FMSSD);
}

// Each sub-item is for persons of one employment type.
void TKel_FJM_TaxItemLWBC::CheckEmploymentType(TVerifyRun& run) {
  const IntfPtr<INsrItem> nsr = LoadedNsr();
  if (!nsr) return;
  // The person's type as the dictionary writes it, compared without making a text.
  char typeText[12];
  const std::to_chars_result written = std::to_chars(typeText, typeText + sizeof typeText, nsr->GetRZSGCYLX());
  const QLatin1StringView type(typeText, written.ptr - typeText);
  ISDXMCodeDict& items = run.Items();
  const IntfPtr<IRZSGCYLXCodeDict> types = RZSGCYLXDict();
  const auto check = [&](int32_t subItem, std::initializer_list<TSDXMMember> members) {
    const QString required = types->GetLWBCRequiredType(subItem);
    if (type == required) return;
    QStringList names;
    for (const TSDXMMember member : members) names << items.GetCaption(items.GetMemberCode(member));
    run.Fail("SDXM", Format(QStringLiteral("任职受雇从业类型非【%s】不可填写%s。"),
                            {types->GetCaption(required), names.join(QChar(u'、'))}));
  };
  if (FSDXM == items.GetMemberCode(smLWBC1) || FSDXM == items.GetMemberCode(smLWBC4))
    check(1, {smLWBC1, smLWBC4});
  else if (FSDXM == items.GetMemberCode(smLWBC2))
    check(2, {smLWBC2});
  else if (FSDXM == items.GetMemberCode(smLWBC3))
    check(3, {smLWBC3});
}

// --- author's remuneration

// At least 30 % of the income after the expense is tax-free; the part is
// taken anew when the income was just changed.
int32_t TKel_FJM_TaxItemGCSD::CalcTax_HS(const QString& params) {
  FSREHS = FSRE;
  FJCFY = 0;
  FFY = ExpenseOf(FSRE);
  const QString changed = GetBaseFuncs()->GetParamValue(params, QStringLiteral("COL_USERCHANGE"));
  const Currency least = R2((TExactAmount(FSRE) - FFY) * TExactAmount::Percent(30));
  if (changed.startsWith(QLatin1String("SRE")) || FSRE - FFY < FMSSD)
    FMSSD = least;
  else
    FMSSD = std::max(FMSSD, least);
  FYNSE = 0;
  CalcZYKCJZE();
  FMSXMHJ = FJCFY + FZYKCDJZE + FMSSD;
  FYNSSDE = Max0(FSRE - FFY - FMSXMHJ);
  TaxByLabourTable(true);
  return FinishTax();
}

void TKel_FJM_TaxItemGCSD::VerifyKind(TVerifyRun& run) {
  run.NotNegative("YKJSE", FYKJSE, QStringLiteral("累计已纳税额"));
  if (FYNSE < FJMSE) run.Fail("JMSE", QStringLiteral("减免税额不能大于应纳税额"));
  if (FYKJSE > FYNSE - FJMSE) run.Fail("YKJSE", QStringLiteral("累计已纳税额不能大于应纳税额 - 减免税额"));
  run.TaxFreeWithinIncome(FSRE, FFY, FMSSD);
}

// --- royalties

int32_t TKel_FJM_TaxItemTXQSYFSD::CalcTax_HS(const QString& /*params*/) {
  FSREHS = FSRE;
  FJCFY = 0;
  FFY = ExpenseOf(FSRE);
  CalcZYKCJZE();
  FMSXMHJ = FMSSD + FZYKCDJZE + FJCFY;
  FYNSSDE = Max0(FSRE - FFY - FMSXMHJ);
  TaxByLabourTable(true);
  FJMSE = TreatyReduction(FXDSL);
  return FinishTax();
}

void TKel_FJM_TaxItemTXQSYFSD::VerifyKind(TVerifyRun& run) {
  run.TaxFreeWithinIncome(FSRE, FFY, FMSSD);
  run.ValidTreatyRate(FXDSL);
}
