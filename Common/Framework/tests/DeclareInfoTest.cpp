/*
 * Checks declaration records and the list that holds them. Five status flags on a record decide
 * which operations are allowed and which status text is shown, and a table runs through their
 * combinations. Further tests make sure the flags are read through the virtual accessors, that the
 * published columns keep their order and survive text and copying, and that the list finds,
 * returns and replaces records.
 */
#include <gtest/gtest.h>

#include <string>

#include "Common/Framework/f_Kel_DeclareInfoIntf.h"

namespace {

IntfPtr<TKel_DeclareInfo> NewInfo() { return IntfPtr<TKel_DeclareInfo>(new TKel_DeclareInfo()); }

// Turns a set of actions into one comma-separated text, so a failing case prints names instead of
// numbers.
std::string Names(TDeclareActions actions) { return DeclareActionNames(actions).toStdString(); }

}  // namespace

TEST(DeclareInfo, FlagsGiveTheAllowedActionsAndTheStatusText) {
  struct Case {
    const char* what;
    int32_t SBLX, SBBZ, SBFKBZ, ZFBZ, KKFKBZ;
    const char* actions;
    const char* text;
  };
  // SBBZ decides first. Unless it is 2, the record can be declared, and with SBLX 1 the amendment
  // can also be revoked. With 2 it depends on the feedback: SBFKBZ 3 opens further actions, chosen
  // by KKFKBZ, and other values leave only daFeedback. So 0,2,3,-2,1 allows daStartAmend alone,
  // while 0,2,3,-2,0 allows four actions. ZFBZ 2 cuts the list back to daFeedback. A flag value
  // the text does not know gives an empty status, yet the actions are still worked out.
  const Case cases[] = {
      {"new record, all flags 0", 0, 0, 0, 0, 0, "daDeclare", "未申报"},
      {"new record of a month", 0, 0, 0, -2, 0, "daDeclare", "未申报"},
      {"correction not sent", 1, 0, 0, -2, 0, "daDeclare,daRevokeAmend", "未申报"},
      {"correction whose send was undone", 1, 1, 0, -2, 0, "daDeclare,daRevokeAmend", "未申报"},
      {"correction being sent", 1, 2, 5, -2, 0, "daFeedback", "申报处理中"},
      {"being sent, awaiting feedback", 0, 2, 5, -2, 0, "daFeedback", "申报处理中"},
      {"declared, no feedback", 0, 2, 0, -2, 0, "daFeedback", "已申报未反馈"},
      {"declared, unknown feedback flag", 0, 2, 7, -2, 0, "daFeedback", ""},
      {"accepted, nothing deducted", 0, 2, 3, -2, 0, "daFeedback,daCancel,daPay,daStartAmend", "申报成功,未扣款"},
      {"accepted, deduction succeeded", 0, 2, 3, -2, 1, "daStartAmend", "申报成功,扣款成功"},
      {"accepted, deduction failed", 0, 2, 3, -2, 2, "daFeedback,daStartAmend", "申报成功,扣款失败"},
      {"accepted, no deduction needed", 0, 2, 3, -2, 3, "daCancel,daStartAmend", "申报成功,无需扣款"},
      {"accepted, deduction frozen", 0, 2, 3, -2, 4, "daFeedback,daStartAmend", "申报成功,扣款已冻结"},
      {"accepted, deduction processing", 0, 2, 3, -2, 5, "daFeedback,daStartAmend", "申报成功,扣款处理中"},
      {"accepted, unknown deduction flag", 0, 2, 3, -2, 9, "daFeedback,daStartAmend", ""},
      {"void being processed", 0, 2, 3, 2, 0, "daFeedback", "作废处理中"},
      {"void sent, no void feedback", 0, 2, 3, -1, 0, "daFeedback,daCancel,daPay,daStartAmend", "作废处理中"},
      {"void failed", 0, 2, 3, 0, 0, "daFeedback,daCancel,daPay,daStartAmend", "申报成功,作废失败"},
      {"voided, nothing deducted", 0, 2, 3, 1, 0, "daFeedback,daCancel,daPay,daStartAmend", "申报成功,作废成功"},
      {"voided, deduction succeeded", 0, 2, 3, 1, 1, "daStartAmend", "申报成功,作废成功"},
      {"declaration failed, still marked sent", 0, 2, 4, -2, 0, "daFeedback", "申报失败"},
      {"declaration failed", 0, 1, 4, -2, 0, "daDeclare", "申报失败"},
      {"declaration failed, a correction", 1, 1, 4, 1, 3, "daDeclare,daRevokeAmend", "申报失败"},
  };
  for (const Case& c : cases) {
    const IntfPtr<TKel_DeclareInfo> info = NewInfo();
    info->SetSBLX(c.SBLX);
    info->SetSBBZ(c.SBBZ);
    info->SetSBFKBZ(c.SBFKBZ);
    info->SetZFBZ(c.ZFBZ);
    info->SetKKFKBZ(c.KKFKBZ);
    EXPECT_EQ(Names(info->GetOperations()), c.actions) << c.what;
    EXPECT_EQ(info->GetSBZTText().toStdString(), c.text) << c.what;
    // The null action must not slip into the set along with real ones.
    EXPECT_FALSE(info->GetOperations().Contains(daNull)) << c.what;
  }
}

namespace {

// A record whose declared flag comes from its own accessor.
class TAlwaysDeclared final : public TKel_DeclareInfo {
 public:
  // The stored field is never set, so code that read it directly would see a record not yet
  // declared.
  int32_t GetSBBZ() override { return SBBZ_Declared; }
};

}  // namespace

TEST(DeclareInfo, FlagsAreReadThroughTheVirtualAccessors) {
  const IntfPtr<IKel_DeclareInfo> info(new TAlwaysDeclared());
  // The property goes through the accessor too, so the text shows 2 as well.
  EXPECT_EQ(info->GetValue(QStringLiteral("SBBZ")), QStringLiteral("2"));
  // The other flags are untouched, which gives the same result as the table's row for a declared
  // record without feedback.
  EXPECT_EQ(Names(info->GetOperations()), "daFeedback");
  EXPECT_EQ(info->GetSBZTText(), QStringLiteral("已申报未反馈"));
}

TEST(DeclareInfo, PublishedColumnsInOrderRoundTripAsText) {
  const IntfPtr<TKel_DeclareInfo> info = NewInfo();
  // The exact order of the columns, as the loop compares by index; inserting or moving a column
  // means changing this list as well.
  const char* const names[] = {"KJYWRID", "SDYF",   "KJYF",     "WYSBH",  "SBRS",  "SBRC",  "SBCS",
                               "SRE",     "YNSE",   "YINGKJSE", "YKJSE",  "YBTSE", "SBLX",  "SBBZ",
                               "SBSJ",    "SBFKBZ", "FKSJ",     "SBFKXX", "ZFBZ",  "ZFPCH", "KKFKBZ",
                               "KKFKXX",  "YZPZXH", "YHDZSPHM", "MD5BM"};
  // Stops here on a different count, because the loop would otherwise read past the end of the
  // names.
  ASSERT_EQ(info->GetPropCount(), static_cast<int32_t>(std::size(names)));
  for (int32_t i = 0; i < info->GetPropCount(); ++i) EXPECT_EQ(info->GetPropName(i), QLatin1String(names[i])) << i;

  EXPECT_EQ(info->GetPropDataTypeByName(QStringLiteral("SRE")), pdtCurrency);
  EXPECT_EQ(info->GetPropDataTypeByName(QStringLiteral("SBSJ")), pdtDateTime);
  EXPECT_EQ(info->GetPropDataTypeByName(QStringLiteral("ZFPCH")), pdtText);
  EXPECT_TRUE(info->GetBBLB().isEmpty());

  info->SetValue(QStringLiteral("ZFPCH"), QStringLiteral("ZF20240105"));
  info->SetValue(QStringLiteral("SRE"), QStringLiteral("1234.5"));
  info->SetValue(QStringLiteral("SBSJ"), QStringLiteral("2024-01-05 10:20:30"));
  // The apostrophe and the Chinese text must come through unchanged.
  info->SetValue(QStringLiteral("SBFKXX"), QStringLiteral("O'Brien 申报成功"));
  EXPECT_EQ(info->GetZFPCH(), QStringLiteral("ZF20240105"));
  EXPECT_EQ(info->GetValue(QStringLiteral("SRE")), QStringLiteral("1234.50"));
  EXPECT_EQ(info->GetValue(QStringLiteral("SBSJ")), QStringLiteral("2024-01-05 10:20:30"));
  EXPECT_EQ(info->GetSBFKXX(), QStringLiteral("O'Brien 申报成功"));

  const IntfPtr<TKel_DeclareInfo> copy = NewInfo();
  copy->AssignFrom(info.get());
  EXPECT_EQ(copy->GetZFPCH(), QStringLiteral("ZF20240105"));
  // Compares the amount itself, not its two-decimal text.
  EXPECT_EQ(copy->GetSRE(), info->GetSRE());
}

TEST(DeclareInfos, IndexOfWYSBHComparesExactly) {
  const IntfPtr<IKel_DeclareInfos> infos(new TKel_DeclareInfos());
  // An empty list gives -1, even for an empty key.
  EXPECT_EQ(infos->IndexOfWYSBH(QString()), -1);

  // The first and third keys are equal on purpose: the search has to return the lower index, 0.
  for (const char* wysbh : {"SB0703_A1_1_0_01", "SB0703_B2_1_0_01", "SB0703_A1_1_0_01"}) {
    const IntfPtr<TKel_DeclareInfo> info = NewInfo();
    info->SetWYSBH(QLatin1String(wysbh));
    // The list takes its own reference, which keeps the record alive once the local pointer goes
    // at the end of the pass.
    infos->Add(info.get());
  }
  EXPECT_EQ(infos->IndexOfWYSBH(QStringLiteral("SB0703_B2_1_0_01")), 1);
  EXPECT_EQ(infos->IndexOfWYSBH(QStringLiteral("SB0703_A1_1_0_01")), 0);
  // Neither a different case nor, in the next check, a trailing blank counts as a match.
  EXPECT_EQ(infos->IndexOfWYSBH(QStringLiteral("sb0703_b2_1_0_01")), -1);
  EXPECT_EQ(infos->IndexOfWYSBH(QStringLiteral("SB0703_B2_1_0_01 ")), -1);
}

TEST(DeclareInfos, GetItemGivesTheStoredRecordOrNone) {
  const IntfPtr<IKel_DeclareInfos> infos(new TKel_DeclareInfos());
  const IntfPtr<TKel_DeclareInfo> first = NewInfo();
  EXPECT_EQ(infos->Add(first.get()), 0);

  IntfPtr<IKel_DeclareInfo> item;
  infos->GetItem(0, item);
  EXPECT_EQ(item.get(), static_cast<IKel_DeclareInfo*>(first.get()));
  // One index before the list and one just past its end. The variable still held the first record,
  // so the call must also clear it.
  for (const int index : {-1, 1}) {
    infos->GetItem(index, item);
    EXPECT_FALSE(item) << index;
  }

  const IntfPtr<TKel_DeclareInfo> second = NewInfo();
  infos->SetItem(0, second.get());
  infos->GetItem(0, item);
  EXPECT_EQ(item.get(), static_cast<IKel_DeclareInfo*>(second.get()));
  // Only the local pointer is left: item was emptied above and now holds the second record.
  EXPECT_EQ(first->GetRefCount(), 1);  // the list let go of the record it replaced
}
