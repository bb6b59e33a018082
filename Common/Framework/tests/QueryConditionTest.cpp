/*
 * Checks the query condition's default values, its reset and the agreement between its two ways of
 * access: by property name as text and by typed getters and setters. Whole conditions are compared
 * as ordered name and value pairs, so a renamed, moved or missing property fails as well as a
 * wrong value. The four byte filters are not among the named properties and are compared
 * separately.
 */
#include "Common/Framework/QueryCondition.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using TProps = std::vector<std::pair<QString, QString>>;

// The published properties in order, with the values a new condition has.
const TProps kAfterReset = {
    {"GH", ""},     {"GH_Q", ""},   {"GH_Z", ""},          {"XM", ""},      {"ZZLX", ""},
    {"ZZHM", ""},   {"GJ", ""},     {"PreciseQuery", "0"}, {"NSRZT", "-1"}, {"SFGY", "-1"},
    {"XB", "-1"},   {"AGE_Q", "0"}, {"AGE_Z", "300"},      {"Tag", ""},     {"LBBH", ""},
    {"GXSJ_Q", ""}, {"GXSJ_Z", ""}, {"NSRSBH", ""},        {"RZZT", "-1"},  {"SBZT", "-1"},
};

// Reads by index up to the condition's own count, so a property added to the class shows up as an
// extra pair and the expected lists must grow with it.
TProps Properties(IQueryCondition* condition) {
  TProps props;
  for (int i = 0; i < condition->GetPropCount(); ++i)
    props.emplace_back(condition->GetPropName(i), condition->GetPropValue(i));
  return props;
}

// The filters are returned in order, so two that were mixed up would show when their values
// differ.
std::vector<int> ByteFilters(IQueryCondition* c) {
  return {c->GetByteFilter1(), c->GetByteFilter2(), c->GetByteFilter3(), c->GetByteFilter4()};
}

}  // namespace

TEST(QueryCondition, ANewConditionFiltersNothing) {
  IntfPtr<IQueryCondition> condition(new TQueryCondition());
  EXPECT_EQ(Properties(condition.get()), kAfterReset);
  EXPECT_EQ(ByteFilters(condition.get()), (std::vector<int>{255, 255, 255, 255}));
  // The typed getters must agree with the texts above: NSRZT and AGE_Z are numbers, while RZZT is
  // text even though it holds "-1".
  EXPECT_EQ(condition->GetNSRZT(), -1);
  EXPECT_EQ(condition->GetAGE_Z(), 300);
  EXPECT_EQ(condition->GetRZZT(), QStringLiteral("-1"));
}

TEST(QueryCondition, ResetKeepsOnlyTheCategoryNumber) {
  IntfPtr<IQueryCondition> condition(new TQueryCondition());
  // The order is that of kAfterReset, and each value differs from its default. A property that was
  // not stored, or not reset later, is therefore visible.
  const TProps changed = {
      {"GH", "001"},
      {"GH_Q", "002"},
      {"GH_Z", "009"},
      {"XM", "O'Brien"},
      {"ZZLX", "201"},
      {"ZZHM", "A123"},
      {"GJ", "156"},
      {"PreciseQuery", "1"},
      {"NSRZT", "0"},
      {"SFGY", "1"},
      {"XB", "2"},
      {"AGE_Q", "18"},
      {"AGE_Z", "60"},
      {"Tag", "x"},
      {"LBBH", "07"},
      {"GXSJ_Q", "2024-01-01"},
      {"GXSJ_Z", "2024-12-31"},
      {"NSRSBH", "91110000"},
      {"RZZT", "1"},
      {"SBZT", "0"},
  };
  for (const auto& [name, value] : changed) condition->SetValue(name, value);
  // Four different values, none of them the default 255, reveal a setter that writes to the wrong
  // filter.
  condition->SetByteFilter1(0);
  condition->SetByteFilter2(1);
  condition->SetByteFilter3(2);
  condition->SetByteFilter4(3);
  // This comparison comes before the reset to prove that the values were really stored; otherwise
  // the reset check could pass without any change to undo.
  EXPECT_EQ(Properties(condition.get()), changed);
  EXPECT_EQ(ByteFilters(condition.get()), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(condition->GetPreciseQuery());

  condition->Reset();
  TProps expected = kAfterReset;
  // Index 14, counted from zero, is LBBH in kAfterReset. It keeps the "07" set above while the
  // other properties return to their defaults.
  expected[14].second = QStringLiteral("07");
  EXPECT_EQ(Properties(condition.get()), expected);
  EXPECT_EQ(ByteFilters(condition.get()), (std::vector<int>{255, 255, 255, 255}));
}

TEST(QueryCondition, EachPropertyKeepsItsOwnValue) {
  IntfPtr<IQueryCondition> condition(new TQueryCondition());
  // GH is the beginning of the name GH_Q, so a lookup that matched only part of a name would fill
  // the wrong property.
  condition->SetValue(QStringLiteral("GH_Q"), QStringLiteral("100"));
  EXPECT_EQ(condition->GetGH(), QString());
  EXPECT_EQ(condition->GetGH_Q(), QStringLiteral("100"));
  // Set through the typed setter and read by name, the value must come from the same storage.
  condition->SetGH_Z(QStringLiteral("200"));
  EXPECT_EQ(condition->GetValue(QStringLiteral("GH_Z")), QStringLiteral("200"));
  // The flag reads as "1" or "0" in text form, the same form SetValue accepts for it.
  condition->SetPreciseQuery(true);
  EXPECT_EQ(condition->GetValue(QStringLiteral("PreciseQuery")), QStringLiteral("1"));
  condition->SetPreciseQuery(false);
  EXPECT_EQ(condition->GetValue(QStringLiteral("PreciseQuery")), QStringLiteral("0"));
}
