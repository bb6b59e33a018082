/*
 * Checks how a declaration record gets its defaults and its number, with the clock, agent and
 * months handed in as plain values so that the expected text can be written out in full. Records
 * are built from FixedDefaults, from a kind and count on top of it, or from nothing, and then read
 * back through the interface. The last test takes the defaults from a started host instead, so it
 * can pin just the parts that do not depend on the running clock.
 */
#include <string>
#include <type_traits>

#include "Business/NonResident/Declare/f_Kel_FJM_DeclareImpl.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "HostedTest.h"
#include "Platform/Exceptions.h"

static_assert(std::is_base_of_v<IKel_DeclareManager, IFJMDeclareManager>,
              "the non-resident manager is driven through the layout of every category's manager");

namespace {

// Turns the set into comma-separated names so that a failed comparison prints which actions
// differ.
std::string Names(TDeclareActions actions) { return DeclareActionNames(actions).toStdString(); }

// 15 February 2019, 10:30:45.123, for agent 7 with income month 201901.
TDeclareInfoDefaults FixedDefaults() {
  TDeclareInfoDefaults defaults;
  defaults.KJYWRID = 7;
  defaults.NSRSBH = QStringLiteral("91310000MA1FL1234X");
  defaults.SDYF = QStringLiteral("201901");
  // One month after SDYF, so a getter that mixes up the two months shows in the tests.
  defaults.KJYF = QStringLiteral("201902");
  defaults.Now = EncodeDateTime(2019, 2, 15, 10, 30, 45, 123);
  return defaults;
}

}  // namespace

TEST(FJMDeclareInfo, FirstDeclarationTakesTheDefaultsAndItsNumberOnce) {
  const TDeclareInfoDefaults defaults = FixedDefaults();
  const IntfPtr<IFJMDeclareInfo> info(new TFJMDeclareInfo(defaults));
  // The number joins category, taxpayer number, time down to the millisecond, kind and count with
  // underscores: 10:30:45.123 on 15 February gives 20190215103045123, kind 0 gives 0 and count 1
  // gives 01.
  EXPECT_EQ(info->GetWYSBH(), QStringLiteral("SB0703_91310000MA1FL1234X_20190215103045123_0_01"));
  EXPECT_EQ(info->GetBBLB(), QStringLiteral("SB0703"));
  EXPECT_EQ(info->GetSBLX(), 0);
  EXPECT_EQ(info->GetSBCS(), 1);
  EXPECT_EQ(info->GetZFBZ(), ZFBZ_NotVoided);
  EXPECT_EQ(info->GetKJYWRID(), 7);
  EXPECT_EQ(info->GetSDYF(), QStringLiteral("201901"));
  EXPECT_EQ(info->GetKJYF(), QStringLiteral("201902"));
  EXPECT_EQ(info->GetSCSJ(), defaults.Now);
  EXPECT_EQ(info->GetSBZTText(), QStringLiteral("未申报"));

  // The number is made once in the constructor. A later change of kind or count must leave it
  // alone, because feedback is matched to the record by this number.
  info->SetSBCS(5);
  info->SetSBLX(1);
  EXPECT_EQ(info->GetWYSBH(), QStringLiteral("SB0703_91310000MA1FL1234X_20190215103045123_0_01"));

  // Two records of the same millisecond, agent, kind and count share the number.
  const IntfPtr<IFJMDeclareInfo> twin(new TFJMDeclareInfo(defaults));
  EXPECT_EQ(twin->GetWYSBH(), QStringLiteral("SB0703_91310000MA1FL1234X_20190215103045123_0_01"));
}

TEST(FJMDeclareInfo, CorrectionsTakeTheirKindCountAndWithholdingMonthOfTheClock) {
  struct Case {
    int32_t SBLX, SBCS;
    const char* wysbh;
  };
  // Two digits are the least width of the count, not a limit: 2 is padded to 02, 12 fits, and 100
  // is written in full.
  const Case cases[] = {
      {1, 2, "SB0703_91310000MA1FL1234X_20190215103045123_1_02"},
      {1, 12, "SB0703_91310000MA1FL1234X_20190215103045123_1_12"},
      {1, 100, "SB0703_91310000MA1FL1234X_20190215103045123_1_100"},
  };
  for (const Case& c : cases) {
    const IntfPtr<IFJMDeclareInfo> info(new TFJMDeclareInfo(c.SBLX, c.SBCS, FixedDefaults()));
    EXPECT_EQ(info->GetWYSBH(), QLatin1String(c.wysbh)) << c.SBCS;
    EXPECT_EQ(info->GetSBLX(), c.SBLX);
    EXPECT_EQ(info->GetSBCS(), c.SBCS);
    EXPECT_EQ(info->GetZFBZ(), ZFBZ_NotVoided);
    EXPECT_EQ(info->GetSDYF(), QStringLiteral("201901"));
    EXPECT_EQ(info->GetKJYF(), QStringLiteral("201902"));  // of the creation time, not of the host's period
    EXPECT_EQ(info->GetKJYWRID(), 7);
    EXPECT_EQ(Names(info->GetOperations()), "daDeclare,daRevokeAmend");
  }
}

TEST(FJMDeclareInfo, AnEmptyRecordHasOnlyItsCategoryAndTwoMoreColumns) {
  const IntfPtr<IFJMDeclareInfo> info(new TFJMDeclareInfo());
  EXPECT_EQ(info->GetBBLB(), QStringLiteral("SB0703"));
  EXPECT_EQ(info->GetSBCS(), 0);
  EXPECT_EQ(info->GetZFBZ(), 0);
  EXPECT_TRUE(info->GetWYSBH().isEmpty());

  // Columns are reached by position as well as by name, so the three last ones are pinned to 24,
  // 25 and 26.
  ASSERT_EQ(info->GetPropCount(), 27);
  EXPECT_EQ(info->GetPropName(24), QStringLiteral("MD5BM"));
  EXPECT_EQ(info->GetPropName(25), QStringLiteral("SCSJ"));
  EXPECT_EQ(info->GetPropName(26), QStringLiteral("ZFSJ"));
  info->SetValue(QStringLiteral("ZFSJ"), QStringLiteral("2019-03-01 08:00:00"));
  EXPECT_EQ(info->GetZFSJ(), EncodeDateTime(2019, 3, 1, 8, 0, 0, 0));

  // A copy takes the row, the category stays its own.
  const IntfPtr<IFJMDeclareInfo> source(new TFJMDeclareInfo(FixedDefaults()));
  info->AssignFrom(source.get());
  EXPECT_EQ(info->GetWYSBH(), source->GetWYSBH());
  EXPECT_EQ(info->GetSCSJ(), source->GetSCSJ());
  EXPECT_TRUE(Supports<IKel_DeclareInfo>(info.get()));
}

TEST(FJMDeclareInfo, TaxpayerNumbersOtherThanDigitsAndCapitalsMakeNoNumber) {
  // The whole permitted alphabet goes through unchanged.
  EXPECT_EQ(MakeWYSBH(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), FixedDefaults().Now, 0, 1),
            QStringLiteral("SB0703_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_20190215103045123_0_01"));
  // An underscore would blur the borders between the parts of the number, and separators or dots
  // would matter once it is part of a file name. The full-width digits count as digits in Unicode,
  // so a check by character class instead of by range would let them through.
  for (const char* bad : {"", "91310000ma1fl1234x", "../../etc", "A/B", "A\\B", "A B", "A_B", "A.B", "１２３", "A\nB",
                          "9131\xE4\xB8\xAD"}) {
    TDeclareInfoDefaults defaults = FixedDefaults();
    defaults.NSRSBH = QString::fromUtf8(bad);
    try {
      const IntfPtr<IFJMDeclareInfo> info(new TFJMDeclareInfo(defaults));
      // Records the failure without leaving the loop, so the remaining values are still tried.
      ADD_FAILURE() << "made a number for " << bad;
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("只能由数字和大写字母组成"))) << bad;
    }
  }
}

TEST_F(HostedTest, DefaultsComeFromTheHostsAgentPeriodAndClock) {
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(42);
  agent->SetNSRSBH(QStringLiteral("91440300MA5DXXXX1Y"));
  GlobalVars()->SetCurrentKjywr(agent.get());
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("201903"), 0, nullptr));

  // The clock is read on both sides of the call, so the creation time can be bounded without being
  // known.
  const TDateTime before = Now();
  const TDeclareInfoDefaults defaults = CurrentDeclareInfoDefaults(QStringLiteral("201903"));
  const TDateTime after = Now();
  EXPECT_EQ(defaults.KJYWRID, 42);
  EXPECT_EQ(defaults.NSRSBH, QStringLiteral("91440300MA5DXXXX1Y"));
  EXPECT_EQ(defaults.SDYF, QStringLiteral("201903"));
  // Follows from the income month passed in, 201903 plus one month, whatever date the test runs
  // on.
  EXPECT_EQ(defaults.KJYF, QStringLiteral("201904"));
  EXPECT_GE(defaults.Now, before);
  EXPECT_LE(defaults.Now, after);

  const IntfPtr<IFJMDeclareInfo> info(new TFJMDeclareInfo(defaults));
  // The rest of the number holds the running clock, so the comparison stops at the taxpayer
  // number.
  EXPECT_TRUE(info->GetWYSBH().startsWith(QStringLiteral("SB0703_91440300MA5DXXXX1Y_")));
}
