// The payment records and lists: states, finders, identity, conditions.

#include "TaxPay/TaxPayRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(TaxPayRecords, EveryPaymentStateHasItsTextAndNoOtherValueHasOne) {
  const IntfPtr<ITaxPayG3PCItem> batch(new TTaxPayG3PCItem());
  batch->SetJKZT(1);  // the batch's own state plays no part
  const std::pair<int32_t, const char*> cases[] = {
      {0, "未缴款"},     {1, "缴款成功"},     {2, "缴款失败"}, {3, "无需缴款"},
      {4, "缴款已冻结"}, {5, "已缴款未反馈"}, {6, ""},         {-1, ""},
  };
  for (const auto& [state, text] : cases) {
    SCOPED_TRACE(state);
    // The text is preset so that 6 and -1 have to empty it; a method that left unknown states
    // untouched would be caught by the remaining "x".
    QString found = QStringLiteral("x");
    batch->GetJKZTText(state, found);
    EXPECT_EQ(found, QString::fromUtf8(text));
  }
}

TEST(TaxPayRecords, ListsFindByIdentityAndRemoveOnlyTheFirstEntry) {
  const IntfPtr<ITaxPayG3PCItems> list(new TTaxPayG3PCItems());
  const IntfPtr<ITaxPayG3PCItem> a = list->Add();
  const IntfPtr<ITaxPayG3PCItem> twin = list->NewItem();
  a->SetWYSBH(QStringLiteral("W1"));
  twin->SetWYSBH(QStringLiteral("W1"));
  EXPECT_EQ(list->GetCount(), 1) << "NewItem appends nothing";
  EXPECT_EQ(list->IndexOf(twin.get()), -1) << "equal contents are another record";
  // Removing a record that is not in the list answers -1 and changes nothing, even though an entry
  // with the same number is there.
  EXPECT_EQ(list->Remove(twin.get()), -1);
  EXPECT_EQ(list->GetCount(), 1);

  EXPECT_EQ(list->Add(twin.get()), 1);
  // The list is now a, twin, a. Removing a answers position 0 and leaves twin, a, which is why
  // item 1 is a afterwards.
  EXPECT_EQ(list->Add(a.get()), 2);
  EXPECT_EQ(list->IndexOfWYSBH(QStringLiteral("W1")), 0) << "of two equal numbers the first";
  EXPECT_EQ(list->IndexOfWYSBH(QStringLiteral("w1")), -1) << "compared exactly";
  EXPECT_EQ(list->Remove(a.get()), 0) << "a record appended twice: the first entry goes";
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetItem(1), a);
  // Positions outside the list, here the count itself and -1, answer null, so a failed search
  // passed on to GetItem gives null as well.
  EXPECT_EQ(list->GetItem(2), nullptr);
  EXPECT_EQ(list->GetItem(-1), nullptr);
}

TEST(TaxPayRecords, TheOtherListsFindTheirFirstMatch) {
  const IntfPtr<ITaxPayG3ZSPMItems> levies(new TTaxPayG3ZSPMItems());
  // The levy numbers stand in the order 2, 1, 1. The search for 1 answers position 1, the first of
  // the two matches, and this is a position and not the levy number.
  levies->Add()->SetYZPZMXXH(2);
  levies->Add()->SetYZPZMXXH(1);
  levies->Add()->SetYZPZMXXH(1);
  EXPECT_EQ(levies->IndexOfYZPZMXXH(1), 1);
  EXPECT_EQ(levies->IndexOfYZPZMXXH(3), -1);

  const IntfPtr<ITaxPayG3XYItems> agreements(new TTaxPayG3XYItems());
  const IntfPtr<ITaxPayG3XYItem> first = agreements->Add();
  first->SetSFXYH(QStringLiteral("X1"));
  first->SetJKZH(QStringLiteral("6222"));
  first->SetJKZHMC(QStringLiteral("申城贸易"));
  const IntfPtr<ITaxPayG3XYItem> second = agreements->Add();
  second->SetSFXYH(QStringLiteral("X2"));
  second->SetJKZH(QStringLiteral("6333"));
  second->SetJKZHMC(QStringLiteral("申城贸易"));
  EXPECT_EQ(agreements->IndexOfSFXYH(QStringLiteral("X2")), 1);
  EXPECT_EQ(agreements->IndexOfJKZH(QStringLiteral("6333")), 1);
  // Both agreements carry this holder name, and the account of the first one is answered. A name
  // that is not found gives an empty text.
  EXPECT_EQ(agreements->GetJKZHByJKZHMC(QStringLiteral("申城贸易")), QStringLiteral("6222"));
  EXPECT_EQ(agreements->GetJKZHByJKZHMC(QStringLiteral("其他")), QString());
}

TEST(TaxPayRecords, AnAgreementIsValidOnlyForTheExactStateCode) {
  const std::pair<const char*, bool> cases[] = {{"02", true}, {"2", false}, {"02 ", false}, {"03", false}, {"", false}};
  const IntfPtr<ITaxPayG3XYItem> agreement(new TTaxPayG3XYItem());
  for (const auto& [code, valid] : cases) {
    SCOPED_TRACE(code);
    // One agreement is used for all cases, so its validity has to follow the code set last and
    // cannot be fixed when the record is made.
    agreement->SetSFXYZTDM(QString::fromLatin1(code));
    EXPECT_EQ(agreement->GetSFYX(), valid);
  }
}

TEST(TaxPayRecords, ANewConditionHasStateZeroAndAResetOneMinusOne) {
  const IntfPtr<ITaxPayG3PCQueryCondition> condition(new TTaxPayG3PCQueryCondition());
  // 0 is itself a payment state with a text of its own, while the -1 after a reset is none, so a
  // new condition and a reset one are not interchangeable.
  EXPECT_EQ(condition->GetJKZT(), 0);
  EXPECT_EQ(condition->GetRQ_Q(), TDateTime());
  EXPECT_TRUE(condition->GetSDYF_Q().isEmpty());
  // Months are kept as the declaration records keep them.
  condition->SetSDYF_Q(QStringLiteral("2024-03"));
  condition->SetSDYF_Z(QStringLiteral("202405"));
  // The dash is dropped when the month is set, so "2024-03" and "202403" read back alike.
  EXPECT_EQ(condition->GetSDYF_Q(), QStringLiteral("202403"));
  EXPECT_EQ(condition->GetSDYF_Z(), QStringLiteral("202405"));
  condition->Reset();
  EXPECT_EQ(condition->GetJKZT(), -1);
  EXPECT_EQ(condition->GetRQ_Z(), MinDateTime);
  EXPECT_TRUE(condition->GetSDYF_Z().isEmpty());
}

TEST(TaxPayRecords, ABatchKeepsItsOwnLevyListAndAVoucherRecordItsDeclaration) {
  const IntfPtr<ITaxPayG3PCItem> batch(new TTaxPayG3PCItem());
  // Both calls have to answer the same list. If each made a new one, the line added next through
  // one call would be missing in the following count.
  EXPECT_EQ(batch->GetZSPMItems(), batch->GetZSPMItems());
  batch->GetZSPMItems()->Add()->SetYBTSE(Currency(12.34));
  EXPECT_EQ(batch->GetZSPMItems()->GetCount(), 1);
  // Fields can also be read by name, and numbers then come back as text.
  EXPECT_EQ(batch->GetValue(QStringLiteral("JKZT")), QStringLiteral("0"));

  const IntfPtr<ITaxPayYHDJKPZItems> vouchers(new TTaxPayYHDJKPZItems());
  const IntfPtr<ITaxPayYHDJKPZItem> voucher = vouchers->NewItem();
  EXPECT_EQ(vouchers->GetCount(), 0);
  EXPECT_EQ(vouchers->Add(voucher.get()), 0);
  const IntfPtr<IKel_DeclareInfo> info(new TKel_DeclareInfo());
  voucher->SetDeclareInfo(info.get());
  // The voucher gives back the very declaration object it was given, not a copy with equal
  // contents.
  EXPECT_EQ(vouchers->GetItem(0)->GetDeclareInfo(), info);
}

}  // namespace
