// A kind's stored totals of the month, whatever its lists hold.

#include "ResidentTestSupport.h"

#include "Common/Framework/ServiceAccessors.h"

namespace {

class ResidentMonthTotalsTest : public ResidentTest {};

}  // namespace

// A search narrows the loaded list, not the month's totals; another agent's
// rows and another kind's count for nothing.
TEST_F(ResidentMonthTotalsTest, TheTotalsAreTheMonthsStoredRows) {
  AddPerson(QStringLiteral("A1"), QStringLiteral("测试一"), kEmployee);
  AddPerson(QStringLiteral("A2"), QStringLiteral("测试二"), kEmployee);
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  const IntfPtr<IKel_YKYJ_TaxItem> first = NewItem(*wages, QStringLiteral("A1"), QStringLiteral("20000"));
  const IntfPtr<IKel_YKYJ_TaxItem> second = NewItem(*wages, QStringLiteral("A2"), QStringLiteral("15000.5"));
  // Both items go through one save, which takes a list.
  ASSERT_EQ(wages->SaveObjects(ListOf(*wages, {first.get(), second.get()}).get(), QStringLiteral("SAVETYPE=INSERT;"),
                               nullptr),
            0)
      << wages->GetErrorInfo()->GetText().toStdString();
  // Written straight to the table for agent 13 with the same month and kind. Were the agent
  // ignored, the result would be 3 persons and 35999.50.
  Execute(
      QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE) "
                     "VALUES (13, 'X1', '202403', '0101', 999)"));

  IntfPtr<IKel_YKYJ_TaxQueryCondition> condition;
  wages->NewQueryCondition(condition);
  // The name matches one of the two stored persons, so the loaded list and the month's totals must
  // differ from here on.
  condition->SetXM(QStringLiteral("测试一"));
  IntfPtr<IKel_YKYJ_TaxItems> items;
  ASSERT_EQ(wages->LoadObjects(items, true, condition.get(), nullptr, nullptr), 0);
  ASSERT_EQ(items->GetCount(), 1);

  // Starts at -1, so a call that leaves it untouched cannot pass.
  int32_t persons = -1;
  Currency income;
  ASSERT_EQ(wages->GetMonthTotals(persons, income), 0) << wages->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(persons, 2);
  // 20000 + 15000.5, with the half kept as cents.
  EXPECT_EQ(income.ToFixed(2), QStringLiteral("35000.50"));
  EXPECT_EQ(wages->GetTaxItems()->GetCount(), 1) << "the loaded list stays as it was";

  const IntfPtr<IKel_YKYJ_TaxItemManager> bonus = Categories()->GetQNJManager();
  // The variables still hold 2 and 35000.50 from the wages. A kind without rows must succeed and
  // overwrite them with zeros.
  ASSERT_EQ(bonus->GetMonthTotals(persons, income), 0);
  EXPECT_EQ(persons, 0);
  EXPECT_EQ(income, Currency());
}
