// The published fields of the payment records, the payment states' texts and
// the agreement of a batch.

#include "TaxPayRecords.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"

#include <QRegularExpression>

// Binds the string name of each published field to the member that holds it, for levy items,
// batches and agreements, so that generic code can reach a record's values by name. Name and
// member are paired by hand: two swapped members of the same type would still compile and exchange
// their values. Besides these tables stand the few operations with logic of their own: the state
// texts, a batch's agreement lookup through the manager, and the month form and reset of the query
// condition.
BREVIK_PROPERTIES(TTaxPayG3ZSPMItem) {
  Field("YZPZXH", &Self::FYZPZXH);
  Field("WYSBH", &Self::FWYSBH);
  Field("YZPZMXXH", &Self::FYZPZMXXH);
  Field("YBTSE", &Self::FYBTSE);
  Field("SKGKDM", &Self::FSKGKDM);
  Field("ZSSWJGDM", &Self::FZSSWJGDM);
  Field("ZSXMDM", &Self::FZSXMDM);
  Field("ZSXMMC", &Self::FZSXMMC);
  Field("ZSPMDM", &Self::FZSPMDM);
  Field("ZSPMMC", &Self::FZSPMMC);
  Field("SL", &Self::FSL);
  Field("SKSSQ_Q", &Self::FSKSSQ_Q);
  Field("SKSSQ_Z", &Self::FSKSSQ_Z);
  Field("JKQX", &Self::FJKQX);
  Field("SJSE", &Self::FSJSE);
  Field("SKSSSWJGDM", &Self::FSKSSSWJGDM);
  Field("SKSSSWJGMC", &Self::FSKSSSWJGMC);
}

// The batch's agreement (SFXY) is no published field: it is an object, read
// through its own operation.
BREVIK_PROPERTIES(TTaxPayG3PCItem) {
  Field("YZPZXH", &Self::FYZPZXH);
  Field("WYSBH", &Self::FWYSBH);
  Field("DZSPHM", &Self::FDZSPHM);
  Field("KKFHDM", &Self::FKKFHDM);
  Field("KKFHMC", &Self::FKKFHMC);
  Field("SDYF", &Self::FSDYF);
  Field("BBLB", &Self::FBBLB);
  Field("SKSSQ_Q", &Self::FSKSSQ_Q);
  Field("SKSSQ_Z", &Self::FSKSSQ_Z);
  Field("SJSE", &Self::FSJSE);
  Field("SJSEHZ", &Self::FSJSEHZ);
  Field("YBTSE", &Self::FYBTSE);
  Field("YBTSEHZ", &Self::FYBTSEHZ);
  Field("JKQX", &Self::FJKQX);
  Field("JKRQ", &Self::FJKRQ);
  Field("JKZT", &Self::FJKZT);
  Field("JKXX", &Self::FJKXX);
  Field("KKFKTBBZ", &Self::FKKFKTBBZ);
  Field("SFXYH", &Self::FSFXYH);
  Field("YBLSH", &Self::FYBLSH);
}

BREVIK_PROPERTIES(TTaxPayG3XYItem) {
  Field("SFXYDJUUID", &Self::FSFXYDJUUID);
  Field("DJXH", &Self::FDJXH);
  Field("SKSSSWJGDM", &Self::FSKSSSWJGDM);
  Field("SFXYH", &Self::FSFXYH);
  Field("YHHBDM", &Self::FYHHBDM);
  Field("YHHBMC", &Self::FYHHBMC);
  Field("YHYYWDDM", &Self::FYHYYWDDM);
  Field("XZQHSZDM", &Self::FXZQHSZDM);
  Field("QSYHHH", &Self::FQSYHHH);
  Field("KHYHHH", &Self::FKHYHHH);
  Field("JKZH", &Self::FJKZH);
  Field("JKZHMC", &Self::FJKZHMC);
  Field("SFXYZTDM", &Self::FSFXYZTDM);
  Field("SFXYYZXX", &Self::FSFXYYZXX);
  Field("SFXYYZTGRQ", &Self::FSFXYYZTGRQ);
  Field("PKBZ", &Self::FPKBZ);
  Field("SJTBSJ", &Self::FSJTBSJ);
  Field("GXSJ", &Self::FGXSJ);
  // Computed from the state code at each read and not stored, so it cannot disagree with SFXYZTDM.
  // The comparison is with the exact text: "02" gives true, "2" or an empty code false.
  ReadOnly("SFYX", [](const Self& item) { return item.FSFXYZTDM == QLatin1String("02"); });
  Field("SKSSSWJGMC", &Self::FSKSSSWJGMC);
}

// No field is published by name here; the condition's values are read through its own operations.
BREVIK_PROPERTIES(TTaxPayG3PCQueryCondition) {}

BREVIK_PROPERTIES(TTaxPayYHDJKPZItem) {}

QString TTaxPayG3PCItem::PaymentStateText(int32_t state) {
  // The position is the state number, so the order must stay: 0 gives the first text, 5 the last.
  static const char16_t* const kTexts[] = {u"未缴款",   u"缴款成功",   u"缴款失败",
                                           u"无需缴款", u"缴款已冻结", u"已缴款未反馈"};
  // The negative test comes first because the condition's -1 would otherwise index before the
  // array; -1 and 6 both give empty text.
  if (state < 0 || state >= static_cast<int32_t>(std::size(kTexts))) return {};
  return QString::fromUtf16(kTexts[state]);
}

IntfPtr<ITaxPayG3XYItem> TTaxPayG3PCItem::GetSFXY() {
  const TLogScope scope(QStringLiteral("TTaxPayG3PCItem.GetSFXY"));
  // Read anew every time: the agreements change with every download.
  return Guarded(scope, nullptr, nullptr, [&]() -> IntfPtr<ITaxPayG3XYItem> {
    // Without a manager the batch simply has no agreement, the same answer as for a failed load.
    const IntfPtr<ITaxPayG3Manager> manager = TaxPayG3Manager();
    if (!manager) return nullptr;
    IntfPtr<ITaxPayG3XYItems> agreements;
    // Every call loads the whole agreement list, without condition or progress view, so a caller
    // in a loop should keep the result.
    if (manager->LoadXYObjects(agreements, nullptr, nullptr) != 0 || !agreements) return nullptr;
    // An unknown number needs no test of its own, since GetItem gives none for an index outside
    // the list.
    return agreements->GetItem(agreements->IndexOfSFXYH(FSFXYH));
  });
}

QString TTaxPayG3PCQueryCondition::RecordMonth(const QString& month) {
  // Anchored at both ends, so only the full dashed form is rewritten: "2024-03" becomes "202403",
  // while "202403", "2024-3" and an empty month come back unchanged. The month's range is not
  // checked.
  static const QRegularExpression kDashed(QStringLiteral("^(\\d{4})-(\\d{2})$"));
  const QRegularExpressionMatch match = kDashed.match(month);
  return match.hasMatch() ? match.captured(1) + match.captured(2) : month;
}

void TTaxPayG3PCQueryCondition::Reset() {
  // Any value of 0 or below stands for every state, so together with the empty months the reset
  // condition restricts neither state nor month.
  FJKZT = -1;
  FRQ_Q = MinDateTime;
  FRQ_Z = MinDateTime;
  FSDYF_Q.clear();
  FSDYF_Z.clear();
}
