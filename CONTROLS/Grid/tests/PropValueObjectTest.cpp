// Property values: reading and writing row objects by property name through
// the published properties and through the business objects' text access.

#include "CONTROLS/Grid/PropValueObject.h"
#include "CONTROLS/Grid/tests/GridRows.h"

#include "Platform/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

// Checks two ways of reading and writing a row object's properties by name, both behind
// IPropValueObject. The first test runs a table of cases against TPropValueObject, where a value
// comes back in a type that depends on the property's kind. The second uses TBusinessValueObject,
// which exchanges texts with the business object and follows a dotted name into a nested one.
TEST(PropValueObject, ReadsAndWritesByKind) {
  IntfPtr<TGridItem> item(new TGridItem());
  IntfPtr<IPropValueObject> values(new TPropValueObject());
  TObject* row = item.get();
  // rule is the text shown when a case fails, set prepares the row, and check gets the value then
  // read under name.
  struct Case {
    const char* rule;
    std::function<void()> set;
    const char* name;
    std::function<void(const Variant&)> check;
  };
  const TDateTime stamp = EncodeDate(2019, 3, 1) + EncodeTime(8, 30, 0, 0);
  // The cases share one row and run in order, so each sets what it checks. Dates count days from
  // 1899-12-30 with the time as fraction: 1850-06-01 06:00 is -18109.25, and its day is -18109;
  // rounding down would give the day before.
  const Case cases[] = {
      {"an unknown property gives null", [] {}, "NoSuch", [](const Variant& v) { EXPECT_TRUE(v.IsNull()); }},
      {"an integer set from the empty text stores 0", [&] { values->SetPropValue(row, "Count", Variant(u"")); },
       "Count", [](const Variant& v) { EXPECT_EQ(v.AsInteger(), 0); }},
      {"a Boolean set from 1 reads back 1", [&] { values->SetPropValue(row, "Flag", Variant(int32_t{1})); }, "Flag",
       [&](const Variant& v) {
         // The field holds a real Boolean, yet it is read as an integer.
         EXPECT_TRUE(item->FFlag);
         EXPECT_EQ(v.Type(), varInteger);
         EXPECT_EQ(v.AsInteger(), 1);
       }},
      {"a TDate with a time part reads the bare date", [&] { item->FDay = TDate(stamp); }, "Day",
       [](const Variant& v) { EXPECT_EQ(v.AsDouble(), double(EncodeDate(2019, 3, 1))); }},
      {"a TDate before 1900 keeps its day", [&] { item->FDay = TDate(EncodeDateTime(1850, 6, 1, 6, 0, 0, 0)); }, "Day",
       [](const Variant& v) { EXPECT_EQ(v.AsDouble(), double(EncodeDate(1850, 6, 1))); }},
      {"a TDateTime reads as a date-time", [&] { item->FStamp = stamp; }, "Stamp",
       [](const Variant& v) {
         EXPECT_EQ(v.Type(), varDate);
         EXPECT_EQ(v.AsString(), QStringLiteral("2019/3/1 8:30:00"));
       }},
      {"a currency set to 1234567.89 stores exactly that",
       [&] { values->SetPropValue(row, "SRE", Variant(1234567.89)); }, "SRE",
       [&](const Variant& v) {
         EXPECT_EQ(item->FSRE, Currency::Parse(u"1234567.89"));
         EXPECT_EQ(v.Type(), varCurrency);
       }},
      {"setting a read-only property does nothing", [&] { values->SetPropValue(row, "Fixed", Variant(int32_t{9})); },
       "Fixed", [](const Variant& v) { EXPECT_EQ(v.AsInteger(), 7); }},
      {"a text property takes the value's text", [&] { values->SetPropValue(row, "XM", Variant(12.5)); }, "XM",
       [](const Variant& v) { EXPECT_EQ(v.AsString(), QStringLiteral("12.5")); }},
      {"a null row reads null", [] {}, "XM",
       [&](const Variant&) { EXPECT_TRUE(values->GetPropValue(nullptr, "XM").IsNull()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    c.set();
    c.check(values->GetPropValue(row, QString::fromLatin1(c.name)));
  }
  // Conversion failures reach the caller, and the property keeps its value.
  item->FCount = 5;
  // The text is converted before anything is stored, so the 5 set above survives the exception.
  EXPECT_THROW(values->SetPropValue(row, "Count", Variant(u"abc")), EConvertError);
  EXPECT_EQ(item->FCount, 5);
}

TEST(BusinessValueObject, GoesThroughTheBusinessObjectsTexts) {
  IntfPtr<TGridItem> item(new TGridItem());
  item->FNsr = new TGridPerson();
  item->FNsr->FXM = QStringLiteral("张三");
  IntfPtr<IPropValueObject> values(new TBusinessValueObject());
  EXPECT_EQ(values->GetPropValue(item.get(), "Nsr.XM").AsString(), QStringLiteral("张三"));
  values->SetPropValue(item.get(), "SRE", Variant(Currency::Parse(u"12.5")));
  EXPECT_EQ(item->FSRE, Currency::Parse(u"12.5"));
  // The field is a currency, but this access returns its text; TPropValueObject gives varCurrency
  // for the same property.
  EXPECT_EQ(values->GetPropValue(item.get(), "SRE").Type(), varString);
  // A plain TObject has no text access, so reading from it gives null instead of failing.
  TObject plain;
  EXPECT_TRUE(values->GetPropValue(&plain, "XM").IsNull());
}
