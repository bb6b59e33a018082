// The property and incidental kinds: interest and dividends, lease, the
// property transfers with auctions, and incidental income.

#include "CodeDicts.h"
#include "TaxItemChecks.h"
#include "TaxItemKinds.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Format.h"

// Taxes and checks rows of interest, lease, property transfer and incidental income, working on
// the fields of the row itself. Interest, lease and auction rows sum their deductions, floor the
// taxable amount at zero and apply a percentage here, while the other kinds hand their amounts and
// an income-item code to CalcTransfer. The checks in VerifyKind judge the fields a calculation
// leaves behind, FSREHS among them, so they belong after CalcTax_HS. The ClearTaxData overrides
// let the base clear first and then reset further fields.
BREVIK_PROPERTIES(TKel_FJM_TaxItemLGH) {
  Field("XDSL", &Self::FXDSL);
  // Reading gives the derived answer of IsSpecialPayee, so it can be true while the stored flag
  // FNCXYS is false.
  Property(
      "NCXYS", [](const Self& s) { return s.IsSpecialPayee(); }, &Self::SetNCXYS);
  Field("JJBL", &Self::FJJBL);
}

BREVIK_PROPERTIES(TKel_FJM_TaxItemCCZL) {}

BREVIK_PROPERTIES(TKel_FJM_TaxItemCCZRBase) {
  Field("YXKCSF", &Self::FYXKCSF);
  Field("CCYZ", &Self::FCCYZ);
}

BREVIK_PROPERTIES(TKel_FJM_TaxItemPMSD) { Field("SFTGCCYZPZ", &Self::FSFTGCCYZPZ); }

BREVIK_PROPERTIES(TKel_FJM_TaxItemGQZR) {
  Field("TZDK", &Self::FTZDK);
  Field("QTHJ", &Self::FQTHJ);
}

BREVIK_PROPERTIES(TKel_FJM_TaxItemCCZR) {}

BREVIK_PROPERTIES(TKel_FJM_TaxItemORSD) {}

namespace {

// "[income item]税率只能为..." with the name of the item's income item.
QString RateOnlyText(const QString& sdxm, const char16_t* rates) {
  // The text passes through Format, so a literal percent sign in it has to be doubled; texts given
  // straight to run.Fail carry a single one.
  return Format(QString::fromUtf16(rates), {SDXMDict()->GetCaption(sdxm)});
}

}  // namespace

// --- interest, dividends and bonuses

void TKel_FJM_TaxItemLGH::SetSDXM(const QString& value) {
  // A share chosen for one income item must not carry over to another, so a changed code puts it
  // back to 100. A code that differs only in case keeps the share.
  if (value.compare(FSDXM, Qt::CaseInsensitive) != 0) FJJBL = 100;
  FSDXM = value;
}

void TKel_FJM_TaxItemLGH::ClearTaxData() {
  TKel_FJM_TaxItemFLDSD::ClearTaxData();
  FNCXYS = false;
}

// Either the stored flag or the held person's document type and number together make the payee
// special. With no person held, only the flag counts.
bool TKel_FJM_TaxItemLGH::IsSpecialPayee() const {
  if (FNCXYS) return true;
  const IntfPtr<INsrItem>& nsr = HeldNsr();
  return nsr && nsr->GetZZLX() == ZZLXDict()->GetNCXYSZZLX() && nsr->GetZZHM() == QLatin1String("NCXYS0000000000");
}

int32_t TKel_FJM_TaxItemLGH::GetJJBLList(QString& list, int32_t& defaultIndex) {
  list = QStringLiteral("0\r\n50\r\n100");
  defaultIndex = 2;
  return 0;
}

int32_t TKel_FJM_TaxItemLGH::CalcTax_HS(const QString& /*params*/) {
  FSREHS = FSRE;
  CalcZYKCJZE();
  FMSXMHJ = FMSSD + FZYKCDJZE;
  FYNSSDE = Max0(FSREHS - FMSXMHJ);
  if (IsSpecialPayee() && GetSysConfig()->GetNCXYSHalfTax())
    FYNSSDE = (TExactAmount(FYNSSDE) * TExactAmount::Percent(50)).Stored();
  // FJJBL is the percentage of the amount that is taxed: 1000 without deductions at a share of 50
  // leaves 500 and a tax of 100. If the special payee's halving applied before it, 250 and 50
  // remain. Other income items are forced back to 100.
  if (FSDXM == MemberCode(smLGH) || FSDXM == MemberCode(smLGH2))
    FYNSSDE = (TExactAmount(FYNSSDE) * FJJBL).Hundredth().Stored();
  else
    FJJBL = 100;
  FYNSSDE = R2(FYNSSDE);
  FSL = 20;
  FYNSE = R2((TExactAmount(FSL) * FYNSSDE).Hundredth());
  FJMSE = TreatyReduction(FXDSL);
  return FinishTax();
}

void TKel_FJM_TaxItemLGH::VerifyKind(TVerifyRun& run) { run.ValidTreatyRate(FXDSL); }

// --- lease of other property

void TKel_FJM_TaxItemCCZL::ClearTaxData() {
  TKel_FJM_TaxItemFLDSD::ClearTaxData();
  FJCFY = 0;
}

// Up to 4000 the expense is 800, above it 20 % of the income.
int32_t TKel_FJM_TaxItemCCZL::CalcTax_HS(const QString& /*params*/) {
  FSL = 20;
  FSREHS = FSRE;
  // The tax-free part comes off before the 4000 limit is tested: 4500 with 600 tax-free gives 3900
  // and an expense of 800. At exactly 4000 both branches would give 800, so the expense does not
  // jump there.
  const Currency income = FSREHS - FMSSD;
  FJCFY = income > 4000 ? (TExactAmount(income) * TExactAmount::Percent(20)).Stored() : Currency(800);
  CalcZYKCJZE();
  FMSXMHJ = FMSSD + FZYKCDJZE + FJCFY;
  FYNSSDE = Max0(FSREHS - FMSXMHJ);
  FYNSE = R2((TExactAmount(FSL) * FYNSSDE).Hundredth());
  return FinishTax();
}

void TKel_FJM_TaxItemCCZL::VerifyKind(TVerifyRun& run) {
  if (FSL != 20) run.Fail("SL", RateOnlyText(FSDXM, u"[%s]税率只能为20%%"));
}

// --- property transfers

void TKel_FJM_TaxItemCCZRBase::ClearTaxData() {
  TKel_FJM_TaxItemFLDSD::ClearTaxData();
  FYXKCSF = 0;
  FCCYZ = 0;
}

int32_t TKel_FJM_TaxItemCCZRBase::CalcTax_HS(const QString& /*params*/) {
  return CalcTransfer(std::nullopt, FCCYZ + FYXKCSF, FSDXM);
}

void TKel_FJM_TaxItemCCZRBase::VerifyKind(TVerifyRun& run) {
  CheckTaxesAndValue(run);
  run.WithinRange("SQKCXMHJ", FSQKCXMHJ, QStringLiteral("税前扣除项目合计"));
}

void TKel_FJM_TaxItemCCZRBase::CheckTaxesAndValue(TVerifyRun& run) {
  if (FSREHS < FYXKCSF) run.Fail("YXKCSF", QStringLiteral("允许扣除的税费不能大于含税收入额"));
  run.NotNegative("YXKCSF", FYXKCSF, QStringLiteral("允许扣除的税费"));
  run.WithinRange("CCYZ", FCCYZ, QStringLiteral("财产原值"));
  run.NotNegative("CCYZ", FCCYZ, QStringLiteral("财产原值"));
}

// Brings the row in line with the voucher choice before the tax is computed, because CalcTax_HS
// takes FSL as it stands. Without a voucher a rate of 20 becomes 3, but a chosen 2 is kept.
int32_t TKel_FJM_TaxItemPMSD::DoAdjustData() {
  if (FSFTGCCYZPZ == 0) {
    FCCYZ = 0;
    FYXKCSF = 0;
    if (FSL == 20) FSL = 3;
  } else if (FSFTGCCYZPZ == 1) {
    FSL = 20;
  }
  return 0;
}

// The rate is the one chosen: 3 % or 2 % of the income without a voucher of
// the acquisition value, 20 % of the gain with one.
int32_t TKel_FJM_TaxItemPMSD::CalcTax_HS(const QString& /*params*/) {
  FSREHS = FSRE;
  FSQKCXMHJ = FQT + FCCYZ + FYXKCSF;
  CalcZYKCJZE();
  FMSXMHJ = FMSSD + FZYKCDJZE + FSQKCXMHJ;
  FYNSSDE = Max0(FSREHS - FMSXMHJ);
  // FSL is a whole percentage, hence the hundredth: 10000 at 3 without deductions gives 300, and
  // with an original value of 6000 at 20 it gives 800.
  FYNSE = R2((TExactAmount(FSL) * FYNSSDE).Hundredth());
  return FinishTax();
}

void TKel_FJM_TaxItemPMSD::VerifyKind(TVerifyRun& run) {
  TKel_FJM_TaxItemCCZRBase::VerifyKind(run);
  if (FSL != 3 && FSL != 2 && FSL != 20) run.Fail("SL", RateOnlyText(FSDXM, u"[%s]税率只能为3%%或者2%%或者20%%"));
  CheckTaxesAndValue(run);
  // These rules mirror DoAdjustData, so a row adjusted there without a voucher passes unless
  // values were entered afterwards.
  if (FSFTGCCYZPZ == 0) {
    if (FCCYZ > 0) run.Fail("CCYZ", QStringLiteral("不提供财产原值凭证时不允许填写[财产原值]"));
    if (FYXKCSF > 0) run.Fail("YXKCSF", QStringLiteral("不提供财产原值凭证时不允许填写[允许扣除的税费]"));
    if (FSL != 2 && FSL != 3) run.Fail("SL", QStringLiteral("不提供财产原值凭证时[税率]只能为2%或者3%"));
  } else if (FSL != 20) {
    run.Fail("SL", QStringLiteral("提供财产原值凭证时[税率]只能为20%"));
  }
}

int32_t TKel_FJM_TaxItemGQZR::CalcTax_HS(const QString& /*params*/) {
  // FQTHJ is derived and overwritten by each calculation: FQT of 100 and FTZDK of 200 make it 300,
  // which then joins the deductions.
  FQTHJ = FQT + FTZDK;
  return CalcTransfer(FQTHJ + FYXKCSF + FCCYZ, FQTHJ + FCCYZ + FYXKCSF, FSDXM);
}

void TKel_FJM_TaxItemGQZR::VerifyKind(TVerifyRun& run) {
  TKel_FJM_TaxItemCCZRBase::VerifyKind(run);
  // A negative value would lower FQTHJ and with it the sums handed to CalcTransfer.
  if (FTZDK < 0) run.Fail("TZDK", QStringLiteral("[投资抵扣]不能小于零"));
}

int32_t TKel_FJM_TaxItemCCZR::CalcTax_HS(const QString& /*params*/) {
  return CalcTransfer(FQT + FYXKCSF + FCCYZ, FQT + FCCYZ + FYXKCSF, FSDXM);
}

// --- incidental income

// Taxed by the table of the incidental-income item, whichever of its items the row has.
int32_t TKel_FJM_TaxItemORSD::CalcTax_HS(const QString& /*params*/) {
  return CalcTransfer(std::nullopt, 0, MemberCode(smORSD));
}
