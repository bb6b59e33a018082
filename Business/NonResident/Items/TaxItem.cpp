/*
 * Holds one income row of a person, computes its tax and checks its fields. CalcTax hands over to
 * the kind's CalcTax_HS, for which the shared steps here work out the allowed donation, the
 * taxable amount, the rate and the tax, with FinishTax closing the sum. Verify collects what is
 * wrong in FErrorMsg, from which GetErrorText takes the first message. The kind's traits choose
 * the rate list and the closing rule, while rates and standard deductions come from the host's
 * dictionaries by month. Person data is read through a record that may be loaded on first use.
 */
#include "TaxItem.h"

#include "CodeDicts.h"
#include "TaxItemChecks.h"

#include "Common/Framework/ErrorRecords.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ParamTextMemo.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"
#include "Platform/FloatText.h"
#include "Platform/Format.h"

#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <mutex>
#include <utility>

// The person properties read through the person record when there is one, but their setters write
// the item's own field. A name set while a record is held is therefore not what the getter
// returns. Reading one of them can also run the loader.
BREVIK_PROPERTIES(TKel_FJM_TaxItem) {
  Field("KJYWRID", &Self::FKJYWRID);
  Property(
      "Nsr", [](const Self& s) { return s.LoadedNsr(); }, &Self::SetNsr);
  Property(
      "GH", [](const Self& s) { return s.PersonField(&INsrItem::GetGH, s.FGH); }, &Self::SetGH);
  Property(
      "XM", [](const Self& s) { return s.PersonField(&INsrItem::GetXM, s.FXM); }, &Self::SetXM);
  Property(
      "ZZLX", [](const Self& s) { return s.PersonField(&INsrItem::GetZZLX, s.FZZLX); }, &Self::SetZZLX);
  Property(
      "ZZHM", [](const Self& s) { return s.PersonField(&INsrItem::GetZZHM, s.FZZHM); }, &Self::SetZZHM);
  ReadOnly("GJ", [](const Self& s) { return s.PersonField(&INsrItem::GetGJ, s.FGJ); });
  Property(
      "NSRID", [](const Self& s) { return s.PersonField(&INsrItem::GetNSRID, s.FNSRID); }, &Self::SetNSRID);
  Property(
      "SDXM", [](const Self& s) { return s.FSDXM; }, &Self::SetSDXM);
  Field("QSRQ", &Self::FQSRQ);
  Field("ZZRQ", &Self::FZZRQ);
  Field("SDYF", &Self::FSDYF);
  Field("KJYF", &Self::FKJYF);
  Field("SRE", &Self::FSRE);
  Field("MSSD", &Self::FMSSD);
  Field("SREHS", &Self::FSREHS);
  Field("SJJZE", &Self::FSJJZE);
  Field("JZLX", &Self::FJZLX);
  Field("ZYKCDJZE", &Self::FZYKCDJZE);
  Field("ZYKCJZE_SX", &Self::FZYKCJZE_SX);
  Field("KCJJCXMHJ", &Self::FKCJJCXMHJ);
  Field("YNSSDE", &Self::FYNSSDE);
  Field("JCFY", &Self::FJCFY);
  Field("QT", &Self::FQT);
  Field("SQKCXMHJ", &Self::FSQKCXMHJ);
  Field("MSXMHJ", &Self::FMSXMHJ);
  Field("SL", &Self::FSL);
  Field("SSKCS", &Self::FSSKCS);
  Field("YNSE", &Self::FYNSE);
  Field("JMSE", &Self::FJMSE);
  Field("YINGKJSE", &Self::FYINGKJSE);
  Field("YKJSE", &Self::FYKJSE);
  Field("YBTSE", &Self::FYBTSE);
  Field("BZ", &Self::FBZ);
  Field("SJLY", &Self::FSJLY);
  Field("Tag", &Self::FTag);
  Field("ExcelContent", &Self::FExcelContent);
  Field("ErrorMsg", &Self::FErrorMsg);
}

BREVIK_PROPERTIES(TKel_FJM_TaxItemFLDSD) { Field("WYID", &Self::FWYID); }

namespace {

// "<class>.<name>", the names of one of an item's operations in traces, by
// class: each made once, as every row of an import computes and checks an
// item. A name is published with its class and never changed, so that it is
// found without taking the lock; more classes than slots are named each time.
class TItemMethod {
 public:
  explicit TItemMethod(const char* name) : FName(name) {}

  QString Of(const TObject& item) {
    const TClassInfo* const cls = &item.ClassInfo();
    for (std::size_t i = 0; i < kSlots; ++i) {
      // Pairs with the release store below: once the class is seen here, its name is completely
      // written and can be copied without the lock.
      const TClassInfo* const held = FClasses[i].load(std::memory_order_acquire);
      if (held == cls) return FNames[i];
      // Slots are filled from the front and never emptied, so the first free one ends the search.
      if (!held) break;
    }
    const std::lock_guard guard(FLock);
    // The search is repeated under the lock because another thread may have added this class since
    // the first pass; without it a class could take two slots.
    for (std::size_t i = 0; i < kSlots; ++i) {
      const TClassInfo* const held = FClasses[i].load(std::memory_order_relaxed);
      if (held == cls) return FNames[i];
      if (held) continue;
      FNames[i] = Made(item);
      // The name has to be in place before the class is stored. In the other order a reader
      // without the lock could copy a string that is still being written.
      FClasses[i].store(cls, std::memory_order_release);
      return FNames[i];
    }
    return Made(item);
  }

 private:
  static constexpr std::size_t kSlots = 32;  // more than the item classes
  QString Made(const TObject& item) const { return item.ClassName() + QLatin1Char('.') + QLatin1String(FName); }

  const char* const FName;
  std::array<std::atomic<const TClassInfo*>, kSlots> FClasses{};
  std::array<QString, kSlots> FNames;
  std::mutex FLock;
};

const QString kTreatyRates = QStringLiteral("XDSL");
const QString kNoTreaty = QStringLiteral("不享受");
const QString kLineBreak = QStringLiteral("\r\n");

// "yyyyMM" of a date.
QString MonthOf(TDateTime date) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  // Zero padding keeps the width fixed: March 2024 gives "202403", not "20243".
  return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

QString TreatyRateList(const QString& sdxm, const QString& month) {
  const QString rates = SLDict()->GetXDSLList(sdxm, month);
  // The "no treaty" entry comes first, so the default index 0 that RateList sets selects it.
  return rates.isEmpty() ? kNoTreaty : kNoTreaty + kLineBreak + rates;
}

}  // namespace

// --- person

IntfPtr<INsrItem> TKel_FJM_TaxItem::LoadedNsr() const {
  // The flag is set even when the loader finds nobody, so a missing person is not looked up again
  // at each property read. If the loader raises, the flag stays false and the next read tries
  // again.
  if (!FNsr && FNsrLoader && !FNsrLoaded) {
    FNsrLoader(FNSRID, FNsr);
    FNsrLoaded = true;
  }
  return FNsr;
}

// Setting null lets the loader run again on the next read. A record that is set takes precedence
// over the loader, whatever the flag says.
void TKel_FJM_TaxItem::SetNsr(const IntfPtr<INsrItem>& value) {
  FNsr = value;
  if (!value) FNsrLoaded = false;
}

QString TKel_FJM_TaxItem::PersonField(QString (INsrItem::*field)(), const QString& stored) const {
  const IntfPtr<INsrItem> nsr = LoadedNsr();
  return nsr ? (nsr.get()->*field)() : stored;
}

// --- record operations

void TKel_FJM_TaxItem::AssignFrom(IBusinessObject* source) {
  TBusinessObject::AssignFrom(source);
  // The person record is handed over separately from the base class's assignment. Asking an item
  // of this class for it may run that item's loader, and a source without a person clears the one
  // held here.
  if (const IntfPtr<IKel_FJM_TaxItem> item = Supports<IKel_FJM_TaxItem>(source)) SetNsr(item->GetNsr());
}

void TKel_FJM_TaxItem::GetUniqueKey(QString& key) {
  // "KJYWRID_NSRID_SDYF_SDXM"; built directly, as a save keys every item.
  const QLatin1Char separator('_');
  // The longest value, "-2147483648", takes 11 characters. No terminator is written, so the length
  // below comes from the returned end pointer.
  char agent[12];
  const std::to_chars_result written = std::to_chars(agent, agent + sizeof agent, FKJYWRID);
  // GetNSRID is used rather than the field, so a held person's identifier goes into the key.
  key = QLatin1String(agent, written.ptr - agent) % separator % GetNSRID() % separator % FSDYF % separator % FSDXM;
}

// Resets the income item, the messages and the listed amounts. JCFY, QT, SQKCXMHJ, MSXMHJ and
// SSKCS keep their values, as do the months and a person already held. With the loader gone, a
// person not yet loaded stays unloaded and the stored fields are read instead.
void TKel_FJM_TaxItem::ClearTaxData() {
  FErrorMsg.clear();
  FSDXM.clear();
  for (Currency* amount : {&FSRE, &FSREHS, &FMSSD, &FSJJZE, &FZYKCDJZE, &FZYKCJZE_SX, &FKCJJCXMHJ, &FYNSSDE, &FSL,
                           &FYNSE, &FJMSE, &FYINGKJSE, &FYKJSE, &FYBTSE})
    *amount = 0;
  FNsrLoader = nullptr;
}

void TKel_FJM_TaxItem::SetTagValue(const QString& name, const QString& value) { SetParamTag(FTag, name, value); }

void TKel_FJM_TaxItem::GetTagValue(const QString& name, QString& value) { value = ParamTag(FTag, name); }

bool TKel_FJM_TaxItem::HasTagValue(const QString& name) { return GetBaseFuncs()->HasParam(FTag, name); }

void TKel_FJM_TaxItem::DeleteTagValue(const QString& name) { GetBaseFuncs()->DeleteParam(FTag, name); }

void TKel_FJM_TaxItem::AddErrorInfo(const QString& propName, const QString& message, const QString& rowId,
                                    int32_t isHint) {
  AddErrorRecord(FErrorMsg, propName, message, rowId, isHint != 0);
}

void TKel_FJM_TaxItem::GetErrorText(QString& text) { text = FirstErrorMessage(FErrorMsg); }

void TKel_FJM_TaxItem::GetSRECaption(QString& caption) { caption = SRECaptionOf(Kind()); }

// --- rates

int32_t TKel_FJM_TaxItem::GetSLList(QString& list, int32_t& defaultIndex) {
  return Guarded(ClassName() + QStringLiteral(".GetSLList"), nullptr, -1, [&] {
    RateList(list, defaultIndex);
    return 0;
  });
}

void TKel_FJM_TaxItem::RateList(QString& list, int32_t& defaultIndex) {
  const TTaxKindTraits& spec = KindTraits();
  // The list carries the request in and the rates out, so it is compared before a branch
  // overwrites it. Only the Treaty and Interest rules act on "XDSL"; the others ignore what was
  // passed.
  const bool treatyRates = list.compare(kTreatyRates, Qt::CaseInsensitive) == 0;
  defaultIndex = 0;
  switch (spec.RateList) {
    case TRateListKind::Base:
      list = NormalisedRates(FSDXM, FSDYF);
      break;
    case TRateListKind::Wage:
      list = NormalisedRates(MemberCode(smZCGZXJ), FSDYF);
      break;
    case TRateListKind::Treaty:
      list = treatyRates ? TreatyRateList(FSDXM, FSDYF) : NormalisedRates(MemberCode(smZCGZXJ), FSDYF);
      break;
    case TRateListKind::Interest:
      if (treatyRates) {
        list = TreatyRateList(FSDXM, FSDYF);
      } else {
        const IntfPtr<ISLCodeDict> rates = SLDict();
        list = rates->GetSLList(FSDXM, FSDYF);
        // The index comes from the same dictionary, item and month as the list; with different
        // arguments it could point at another rate.
        defaultIndex = rates->IndexOfSL(QStringLiteral("20.00"), FSDXM, FSDYF);
      }
      break;
    case TRateListKind::Fixed:
      list = QString::fromUtf8(spec.FixedRates);
      break;
    case TRateListKind::AnnualBonus:
      // The bonus rates follow the month of the start date QSRQ, not the income month the other
      // rules use.
      list = NormalisedRates(MemberCode(smQNJGZ), MonthOf(FQSRQ));
      break;
  }
}

// A rate is read as a number and nudged up before it is written with two
// decimals, so that a rate held as 2.9999999 still shows as "3.00".
QString TKel_FJM_TaxItem::NormalisedRates(const QString& sdxm, const QString& month) {
  QStringList lines = SDXMParamDict()->GetRateList(sdxm, month).split(LineBreaks());
  // A trailing line break leaves an empty last piece after the split, which would otherwise be
  // read as a rate.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString& line : lines) {
    const QString text = line.trimmed();
    line = FormatFloatFixed(StrToFloat(text) + 0.00001, 2);
  }
  return lines.join(kLineBreak);
}

QString TKel_FJM_TaxItem::MemberCode(TSDXMMember member) { return SDXMDict()->GetMemberCode(member); }

// --- computation

int32_t TKel_FJM_TaxItem::CalcTax(const QString& params) {
  // One name table serves this operation for items of each class. The guard turns an exception in
  // the kind's computation into the result -1.
  static TItemMethod method("CalcTax_HS");
  return Guarded(method.Of(*this), nullptr, -1, [&] { return CalcTax_HS(params); });
}

int32_t TKel_FJM_TaxItem::CalcTax_HS(const QString& /*params*/) { return 0; }

void TKel_FJM_TaxItem::CalcZYKCJZE() {
  // Without a donation, and none allowed yet, every kind leaves the allowed
  // part at 0: most rows have none, and the dictionary is not looked up for them.
  if (FSJJZE == 0 && FZYKCDJZE == 0) return;
  try {
    const IntfPtr<IYXLZJZECodeDict> kinds = YXLZJZEDict();
    // A kind that is neither full nor proportional leaves ZYKCDJZE at the value it had.
    if (FJZLX == kinds->GetFullKind()) {
      FZYKCDJZE = FSJJZE;
    } else if (FJZLX == kinds->GetProportionalKind()) {
      // With income 10000, MSSD 1000, SQKCXMHJ 0 and a further deduction of 5000, the base is 4000
      // and the limit 1200. A donation of 2000 is then allowed at 1200, one of 500 in full.
      const TExactAmount base = TExactAmount(FSRE) - (TExactAmount(FSQKCXMHJ) + FMSSD + DonationBaseDeduction());
      // Without this test a negative base would make the limit, and so the allowed donation,
      // negative.
      if (FSJJZE <= 0 || base <= 0)
        FZYKCDJZE = 0;
      else
        FZYKCDJZE = std::min(FSJJZE, R2((base * TExactAmount::Percent(30)).Stored()));
    }
  } catch (...) {
    // The failure is logged and not passed on, so the caller's computation goes on with the
    // allowed donation as it stood.
    LogMessage(QStringLiteral("[%1.CalcZYKCJZE]异常：%2").arg(ClassName(), ExceptionMessage(std::current_exception())));
  }
}

Currency TKel_FJM_TaxItem::R2(const TExactAmount& value) {
  return Currency(GetBaseFuncs()->RoundTo(2, value.ToDouble()));
}

// The tails differ in where a negative amount is cut to zero. Take YNSE 100, JMSE 120 and YKJSE
// 30, so due is -20 and toPay -50. Then YINGKJSE and YBTSE become -20 and 0 under A, 0 and 0 under
// B, 0 and -50 under C, -20 and -30 under D. MSXMHJ must be final before this runs, as KCJJCXMHJ
// is taken from it.
int32_t TKel_FJM_TaxItem::FinishTax() {
  const TExactAmount due = TExactAmount(FYNSE) - FJMSE;
  const TExactAmount toPay = due - FYKJSE;
  switch (KindTraits().Tail) {
    case TTaxTail::A:
      FYINGKJSE = due.Stored();
      FYBTSE = Max0(toPay).Stored();
      break;
    case TTaxTail::B:
      FYINGKJSE = Max0(due).Stored();
      FYBTSE = Max0(toPay).Stored();
      break;
    case TTaxTail::C:
      FYINGKJSE = Max0(due).Stored();
      FYBTSE = toPay.Stored();
      break;
    case TTaxTail::D:
      FYINGKJSE = due.Stored();
      FYBTSE = (Max0(due) - FYKJSE).Stored();
      break;
  }
  FKCJJCXMHJ = FMSXMHJ - FMSSD;
  return 0;
}

void TKel_FJM_TaxItem::TakeDefaultRate(const QString& sdxm, Currency& tax) {
  // The dictionary's rate is a fraction and SL holds a percentage: 0.2 becomes 20.
  FSL = SDXMParamDict()->GetDefaultRate(sdxm, FSDYF) * 100;
  FSSKCS = 0;
  tax = 0;
}

Currency TKel_FJM_TaxItem::ExpenseOf(Currency income) {
  // A fifth of an income below 50 million is rounded to the fen here, in
  // whole numbers: for such amounts the host's rounding of the same value
  // gives the same fen, halves away from zero, and every labour row needs it
  // twice (computed and checked).
  constexpr int64_t kExactIncome = int64_t{50'000'000} * Currency::Scale;
  const int64_t raw = income.Raw();
  if (raw > -kExactIncome && raw < kExactIncome) {
    // An income of 1234.56 has the raw value 12345600; doubled it is 24691200, which gives 24691
    // fen and a remainder of 200, so 246.91. An income of 0.13 gives 2 fen with a remainder of 600
    // and is rounded up to 0.03. The sign is set aside first, so negative incomes round the same
    // way.
    const int64_t tenThousandths = (raw < 0 ? -raw : raw) * 2;  // the fifth, in 10^-5
    int64_t fen = tenThousandths / 1000;
    if (tenThousandths % 1000 >= 500) ++fen;
    return Currency::FromRaw((raw < 0 ? -fen : fen) * (Currency::Scale / 100));
  }
  return R2(TExactAmount(income) * TExactAmount::Percent(20));
}

void TKel_FJM_TaxItem::TaxByLabourTable(bool roundToCents) {
  SDXMParamDict()->GetRateByTable(3, FSDYF, FYNSSDE.ToDouble(), FSL, FSSKCS);
  // This look-up gives SL as a percentage, hence the division by 100. If the table answers 30 and
  // 2000 for a YNSSDE of 30000, the tax is 9000 - 2000 = 7000.
  const TExactAmount tax = (TExactAmount(FYNSSDE) * FSL).Hundredth() - FSSKCS;
  FYNSE = roundToCents ? R2(tax) : tax.Stored();
}

Currency TKel_FJM_TaxItem::TreatyReduction(Currency treatyRate) const {
  // Zero is a real treaty rate that takes off the whole tax, so "none" needs a value of its own.
  // With YNSSDE 10000 and YNSE 2000, a rate of 10 reduces the tax by 1000, and a rate of 25 by
  // nothing.
  if (treatyRate == -1) return 0;
  return R2(Max0(TExactAmount(FYNSE) - (TExactAmount(FYNSSDE) * treatyRate).Hundredth()));
}

int32_t TKel_FJM_TaxItem::CalcTransfer(const std::optional<Currency>& preTaxDeductions, Currency otherDeductions,
                                       const QString& lookUpCode) {
  FSREHS = FSRE;
  // An absent value keeps the SQKCXMHJ already set, whereas a given 0 overwrites it. It has to be
  // settled before the donation step, whose base is reduced by it.
  if (preTaxDeductions) FSQKCXMHJ = *preTaxDeductions;
  CalcZYKCJZE();
  // The allowed donation was computed just above; adding it up earlier would use the one from a
  // previous run.
  FMSXMHJ = FMSSD + FZYKCDJZE + otherDeductions;
  FYNSSDE = Max0(FSREHS - FMSXMHJ);
  Currency quick;  // not kept
  // When the look-up fails, SL and YNSE stay as it left them, unscaled and unrounded, and the tail
  // is still computed. On success the rate is a fraction and is turned into a percentage.
  if (SDXMParamDict()->CalcTaxByTable(lookUpCode, FYNSE, FYNSSDE, FSL, quick, FSDYF, QStringLiteral("1"), 0) == 0) {
    FSL = FSL * 100;
    FYNSE = R2(FYNSE);
  }
  return FinishTax();
}

// --- checks

int32_t TKel_FJM_TaxItem::Verify(const QString& rowId) {
  static TItemMethod method("Verify");
  const TLogScope scope(method.Of(*this));
  // The checks append their messages, so those of an earlier run must be gone before the first
  // check starts.
  FErrorMsg.clear();
  TVerifyRun run(*this, rowId);
  run.SetResult(CheckJCFYBZ(run));
  // The two groups are guarded separately, so an exception in the base checks does not keep the
  // kind's own checks from running.
  Guarded(scope, nullptr, [&] { VerifyBase(run); });
  Guarded(scope, nullptr, [&] { VerifyKind(run); });
  return run.Result();
}

void TKel_FJM_TaxItem::VerifyKind(TVerifyRun& /*run*/) {}

void TKel_FJM_TaxItem::VerifyBase(TVerifyRun& run) {
  QString caption;
  GetSRECaption(caption);
  const Currency max = TVerifyRun::MaxAmount();
  const auto checkWithheld = [&] {
    run.WithinRange("YKJSE", FYKJSE, QStringLiteral("已扣缴税额"));
    run.NotNegative("YKJSE", FYKJSE, QStringLiteral("已扣缴税额"));
  };

  // The held record is tested without running the loader, so a person not loaded yet counts as
  // missing.
  if (!FNsr) run.Fail("XM", QStringLiteral("纳税人信息不全，系统不能保存，请检查。"));
  if (FZZRQ < FQSRQ) run.Fail("QSRQ", QStringLiteral("所得起始日期不能大于所得终止日期。"));
  run.WithinRange("SRE", FSRE, caption);
  // This one income item may have an income of zero; the others need more than zero.
  if (FSDXM == run.Items().GetMemberCode(smWJRZCGZXJ)) {
    if (FSRE < 0) run.Fail("SRE", caption + QStringLiteral("不能小于零，请检查。"));
  } else if (FSRE <= 0) {
    run.Fail("SRE", caption + QStringLiteral("不能小于等于零，请检查。"));
  }
  if (FSRE < FMSSD)
    run.Fail("MSSD", Format(QStringLiteral("免税收入不能大于%s，请检查。"), {caption}));
  else
    run.WithinRange("MSSD", FMSSD, QStringLiteral("免税收入"));
  run.NotNegative("MSSD", FMSSD, QStringLiteral("免税收入"));
  // One message at most comes from this group. With an income of 1000, a QT of 1200 is reported
  // against QT, while a QT of 200 is accepted only if BZ says what it is for.
  if (FQT <= max) {
    if (FSRE < FQT)
      run.Fail("QT", QStringLiteral("其他不能大于") + caption);
    else if (FQT > 0 && FBZ.isEmpty())
      run.Fail("BZ", QStringLiteral("根据政策要求，填写【其他】项，需在备注中写明具体扣除项目名称。"));
  } else {
    run.Fail("QT", TVerifyRun::OutOfRangeText(QStringLiteral("其他")));
  }
  run.NotNegative("QT", FQT, QStringLiteral("其他"));
  checkWithheld();
  run.WithinRange("SJJZE", FSJJZE, QStringLiteral("实际捐赠额"));
  run.NotNegative("SJJZE", FSJJZE, QStringLiteral("实际捐赠额"));
  if (FCheckDonationLimit && FSJJZE < FZYKCDJZE)
    run.Fail("ZYKCDJZE", QStringLiteral("准予扣除的捐赠额不能大于实际捐赠额"));
  run.NotNegative("ZYKCDJZE", FZYKCDJZE, QStringLiteral("准予扣除的捐赠额"));
  run.NotNegative("YNSE", FYNSE, QStringLiteral("应纳税额"));
  if (FJMSE <= max) {
    if (FYNSE < FJMSE) run.Fail("JMSE", QStringLiteral("减免税额不能大于应纳税额。"));
  } else {
    run.Fail("JMSE", TVerifyRun::OutOfRangeText(QStringLiteral("减免税额")));
  }
  run.NotNegative("JMSE", FJMSE, QStringLiteral("减免税额"));
  // Tails C and D of FinishTax can leave YBTSE below zero, so this check matters for kinds that
  // use them.
  run.NotNegative("YBTSE", FYBTSE, QStringLiteral("应补退税额"));
  run.WithinRange("KCJJCXMHJ", FKCJJCXMHJ, QStringLiteral("扣除及减除项目合计"));
  checkWithheld();
}

// The standard deductions are those of the item's own income month, so that
// an item of an earlier month is held to the amounts of its month.
int32_t TKel_FJM_TaxItem::CheckJCFYBZ(TVerifyRun& run) {
  static TItemMethod method("CheckJCFYBZ");
  const TLogScope scope(method.Of(*this));
  return Guarded(scope, nullptr, -1, [&] {
    ISDXMCodeDict& items = run.Items();
    const bool lumpSum = FSDXM == items.GetMemberCode(smJCLDHTYCXBC) || FSDXM == items.GetMemberCode(smTQTXYCXBT);
    // The deduction is checked for three income items; the rest pass whatever JCFY holds.
    if (!lumpSum && FSDXM != items.GetMemberCode(smNBTYYCXBT)) return 0;
    const IntfPtr<IZHCSCodeDict> amounts = ZHCSDict();
    const Currency general = amounts->GetStandardDeductionOf(FSDYF);
    const Currency foreign = amounts->GetForeignDeductionOf(FSDYF);
    const bool unified = SDXMParamDict()->IsUnifiedDeductionMonth(FSDYF);
    // First test: JCFY has to be one of the month's two standard amounts, whoever the person is.
    if (FJCFY != general && FJCFY != foreign) {
      const QString allowed =
          unified ? general.ToString() : general.ToString() + QStringLiteral("或者") + foreign.ToString();
      AddErrorInfo(QStringLiteral("JCFY"), QStringLiteral("减除费用不符合规定(") + allowed + QStringLiteral(")！"),
                   run.RowId(), 0);
      return -1;
    }
    // Which of the two amounts applies cannot be decided without a person, and is not asked in a
    // unified month.
    if (!FNsr || unified) return 0;
    const bool fromAbroad = lumpSum && FNsr->GetSFWJR();
    // Suppose the general amount is 3500 and the foreign one 4800. A lump-sum item of a person
    // with SFWJR set fails with 3500, while without SFWJR either amount passes. The third income
    // item fails with 4800, whoever the person is.
    if ((lumpSum && (!fromAbroad || FJCFY == foreign)) || (!lumpSum && FJCFY == general)) return 0;
    const QString format = lumpSum
                               ? QStringLiteral("姓名[%s] 证照类型[%s] 证照号码[%s] 为境外人员 减除费用只能为 [%s]元。")
                               : QStringLiteral("姓名[%s] 证照类型[%s] 证照号码[%s] 减除费用只能为 [%s]元。");
    const Currency required = lumpSum ? foreign : general;
    AddErrorInfo(
        QStringLiteral("JCFY"),
        Format(format, {FNsr->GetXM(), ZZLXDict()->GetCaption(FNsr->GetZZLX()), FNsr->GetZZHM(), required.ToString()}),
        run.RowId(), 0);
    return -1;
  });
}

// --- items with an identifier of their own

TKel_FJM_TaxItemFLDSD::TKel_FJM_TaxItemFLDSD() : FWYID(GetBaseFuncs()->NewID()) {}
