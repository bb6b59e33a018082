// The resident views' entrance and dispatcher, and the kind table they read.

#include "ResidentViewFixture.h"

#include "Views/Resident/YKYJViewKinds.h"
#include "Views/Resident/f_YKYJViewManager.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"

#include "Platform/Exceptions.h"
#include "Platform/UI/TestDriver/FormDriver.h"
#include "Platform/UI/WinUser.h"

using namespace Wendle;

namespace {

TCustomForm* gBrokenView = nullptr;
const TYKYJViewRow kBrokenRow("06-98-00-00", [](int32_t, const QString&) -> intptr_t {
  return ShowSelectReport(gBrokenView, nullptr,
                          [](TWinControl*) -> TCustomForm* { throw Exception(QStringLiteral("窗体创建失败")); });
});

}  // namespace

// Every kind has a whole row, found again by its code and its income item.
TEST_F(ResidentViewTest, EveryKindHasACompleteRow) {
  QSet<QString> codes;
  QSet<int> checks;
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Kel_YKYJ_CategoryManager();
  for (int k = 0; k < vkCount; ++k) {
    const auto kind = static_cast<TYKYJViewKind>(k);
    const TYKYJViewKindRow& row = YKYJViewKind(kind);
    SCOPED_TRACE(row.FunctionCode);
    EXPECT_EQ(row.Kind, kind);
    codes.insert(QString::fromLatin1(row.FunctionCode));
    checks.insert(row.CheckOrder);
    EXPECT_EQ(YKYJViewKindOfCode(QString::fromLatin1(row.FunctionCode)), kind);
    EXPECT_EQ(YKYJViewKindOfItem(YKYJKindItemCode(kind), QString::fromLatin1(row.FunctionCode)), kind);
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager = YKYJKindManager(categories.get(), kind);
    ASSERT_TRUE(manager);
    EXPECT_FALSE(YKYJKindItemCode(kind).isEmpty());
    EXPECT_FALSE(YKYJKindRowName(kind, manager.get()).isEmpty());
  }
  EXPECT_EQ(codes.size(), vkCount);
  EXPECT_EQ(checks.size(), vkCount);
  // The labour pair shares its income item and differs by function code only.
  EXPECT_EQ(YKYJKindItemCode(vkLWBC), QStringLiteral("0400"));
  EXPECT_EQ(YKYJKindItemCode(vkLWBCAccumulate), YKYJKindItemCode(vkLWBC));
  EXPECT_EQ(YKYJViewKindOfItem(QStringLiteral("0400"), QString()), vkLWBC);
  EXPECT_EQ(YKYJViewKindOfItem(QStringLiteral("0400"), QStringLiteral("06-02-01-00")), vkLWBC);
  EXPECT_EQ(YKYJViewKindOfItem(QStringLiteral("9999"), QString()), vkCount);
  EXPECT_EQ(YKYJKindRowName(vkLWBC, nullptr).right(11), QStringLiteral("(一般劳务、其他劳务)").right(11));
  EXPECT_EQ(YKYJCheckOrder()[0], vkGZXJ);
  EXPECT_EQ(YKYJCheckOrder()[1], vkLWBC);
  EXPECT_EQ(YKYJCheckOrder()[vkCount - 1], vkLWBCAccumulate);
}

// Codes compare exactly; codes that open inside the main view only are none here.
TEST_F(ResidentViewTest, TheEntranceKnowsItsCodesExactly) {
  for (const char* code : {"06-02-00-00", "06-04-00-00", "06-05-00-00", "06-99-00-00", "06-01-00-00 ", ""}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(YKYJViewCenter(0, QString::fromLatin1(code), QString()), -1);
  }
  EXPECT_EQ(YKYJViewCenter(0, QStringLiteral("06-98-00-00"), QString()), -1);
  EXPECT_TRUE(Logged().contains(QStringLiteral("[ShowSelectReport]窗体创建失败")))
      << Logged().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ResidentViewTest, TheDispatcherNeedsAParentAndAKnownCode) {
  EXPECT_EQ(ShowYKYJFunction(0, nullptr, QStringLiteral("Code=06-02-00-00;")), -1);
  EXPECT_TRUE(Logged().contains(QStringLiteral("主界面不存在")));
  EXPECT_EQ(ShowYKYJFunction(0, frame, QStringLiteral("Code=06-09-00-00;")), -1);
  EXPECT_EQ(ShowYKYJFunction(0, frame, QString()), -1);
}

// A function handed to the host opens through the host's view centre.
TEST_F(ResidentViewTest, AFunctionHandedToTheHostOpensThroughIt) {
  Shown();
  EXPECT_EQ(ShowYKYJFunction(0, frame, QStringLiteral("Code=06-03-01-00;")), -1);
  ASSERT_FALSE(asked.isEmpty()) << "the host asked the views for the relief schedule";
  EXPECT_EQ(asked.last().first, QStringLiteral("06-03-01-00"));
  EXPECT_EQ(Shown(), QStringList()) << "the host has the relief schedule";
  EXPECT_EQ(YKYJWindowOfText(QStringLiteral("abc")), 0u);
  EXPECT_EQ(YKYJWindowOfText(QStringLiteral("987654")), 0u);
  EXPECT_EQ(YKYJWindowOfText(QString::number(frame->Handle())), frame->Handle());
}

// The host's option test is its function test: the shipped menu has no "22".
TEST_F(ResidentViewTest, TheHostsOptionIsItsFunctionTest) {
  EXPECT_FALSE(GetPlatform()->CheckOption(QStringLiteral("22")));
  EXPECT_FALSE(GetPlatform()->TestFunctionId(QStringLiteral("22")));
  const QString centre = frame->Menu().Codes().first();
  EXPECT_EQ(GetPlatform()->CheckOption(centre), GetPlatform()->TestFunctionId(centre));
}
