/*
 * Checks how variants turn into text and numbers, how they add and compare, and how number
 * patterns format floats and money. Most rules sit in tables of input and expected text, with the
 * rule or pattern traced so that a failure names its row. An empty variant and a null one are kept
 * apart throughout: the first acts as zero or an empty text, while the second raises, propagates
 * or sorts first.
 */
#include "Platform/Exceptions.h"
#include "Platform/FormatFloat.h"
#include "Platform/Variant.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

QString Std(const Variant& v) { return v.AsString(); }

}  // namespace

TEST(Variant, TextsFollowTheClassLibrary) {
  struct Row {
    const char* rule;
    Variant value;
    const char16_t* expected;
  };
  // The sum 0.1 + 0.2 is stored as 0.30000000000000004; cutting it to 15 significant digits gives
  // 0.3. Dates drop a midnight time, and a value with only a time drops the date.
  const Row rows[] = {
      {"empty is the empty text", Variant(), u""},
      {"integers in decimal", Variant(int32_t{-12}), u"-12"},
      {"a float with 15 significant digits", Variant(0.1 + 0.2), u"0.3"},
      {"a large float with an exponent", Variant(1e20), u"1E20"},
      {"a small float with an exponent", Variant(1.5e-7), u"1.5E-7"},
      {"money without trailing zeros", Variant(Currency::Parse(u"1234.50")), u"1234.5"},
      {"a date at midnight alone", Variant(EncodeDate(2019, 3, 1)), u"2019/3/1"},
      {"a date-time with its time", Variant(TDateTime(EncodeDate(2019, 3, 1) + EncodeTime(8, 30, 0, 0))),
       u"2019/3/1 8:30:00"},
      {"a time of day alone", Variant(EncodeTime(8, 30, 0, 0)), u"8:30:00"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.rule);
    EXPECT_EQ(Std(r.value), QString::fromUtf16(r.expected));
  }
}

TEST(Variant, ConversionsRaiseOnTextThatIsNoNumber) {
  EXPECT_THROW(Variant(u"abc").AsInteger(), EConvertError);
  EXPECT_THROW(Variant(u"abc").AsDouble(), EConvertError);
  // Null raises a different exception from unreadable text, so a handler for EConvertError alone
  // does not catch it.
  EXPECT_THROW(Variant::Null().AsInteger(), EVariantError);
  EXPECT_EQ(Variant(u" 42").AsInteger(), 42);
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // halves to even
  EXPECT_EQ(Variant(u"1234567.89").AsCurrency(), Currency::Parse(u"1234567.89"));
  EXPECT_EQ(Variant().AsInteger(), 0);
}

TEST(Variant, AdditionWidensAndNullPropagates) {
  EXPECT_EQ((Variant(int32_t{1}) + Variant(int32_t{2})).Type(), varInteger);
  // Money wins over the integer, and since it is decimal the sum is exactly 1.1.
  const Variant money = Variant(Currency::Parse(u"0.1")) + Variant(int32_t{1});
  EXPECT_EQ(money.Type(), varCurrency);
  EXPECT_EQ(money.AsCurrency(), Currency::Parse(u"1.1"));
  // Text next to a number is read as a number, so 1.5 + "2" is 3.5; only two texts are joined.
  EXPECT_EQ((Variant(1.5) + Variant(u"2")).AsDouble(), 3.5);
  EXPECT_EQ((Variant() + Variant(1.5)).AsDouble(), 1.5);
  EXPECT_TRUE((Variant::Null() + Variant(1.5)).IsNull());
  EXPECT_EQ((Variant(u"a") + Variant(u"b")).AsString(), QStringLiteral("ab"));
  // Adding a whole number to a date keeps the date type.
  EXPECT_EQ((Variant(TDateTime(10)) + Variant(int32_t{1})).Type(), varDate);
}

TEST(Variant, ComparisonOrdersClearValuesFirst) {
  EXPECT_LT(Variant::Compare(Variant::Null(), Variant(-5.0)), 0);
  EXPECT_EQ(Variant::Compare(Variant(int32_t{3}), Variant(3.0)), 0);
  EXPECT_GT(Variant::Compare(Variant(u"10"), Variant(int32_t{9})), 0);  // text against a number: as a number
  EXPECT_LT(Variant::Compare(Variant(u"10"), Variant(u"9")), 0);        // two texts: by characters
}

TEST(FormatFloat, Patterns) {
  struct Row {
    const char* format;
    double value;
    const char16_t* expected;
  };
  // Semicolons part the sections for positive, negative and zero values, but not inside quotes, as
  // 'A;B' shows. Rounding comes before grouping, so 999.999 becomes 1,000.00. The percent sign is
  // plain text: 12.5 is not multiplied.
  const Row rows[] = {
      {"0.00;-0.00", 1234.5, u"1234.50"},
      {"0.00;-0.00", -1234.5, u"-1234.50"},
      {"0.00", -1234.5, u"-1234.50"},  // one section writes the sign itself
      {"0.00", -0.001, u"0.00"},       // rounds to zero: no sign
      {"0.00", 0.125, u"0.13"},        // halves away from zero
      {"#,##0.00", 1234567.891, u"1,234,567.89"},
      {",0.00", 999.999, u"1,000.00"},
      {"0.##", 2.5, u"2.5"},
      {"#.##", 0.5, u".5"},
      {"0", 12, u"12"},
      {"000", 7, u"007"},
      {"MIN=0.00;MIN=-0.00", 3, u"MIN=3.00"},
      {"'A;B'0", 1, u"A;B1"},
      {"0.00;(0.00);\"zero\"", 0, u"zero"},
      {"0.00;(0.00);\"zero\"", -2, u"(2.00)"},
      {"0.00%", 12.5, u"12.50%"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.format);
    EXPECT_EQ(FormatFloat(QString::fromLatin1(r.format), r.value), QString::fromUtf16(r.expected));
  }
}

TEST(FormatFloat, MoneyIsExactAndTheSymbolComesFromTheSettings) {
  EXPECT_EQ(CurrencyFormatPattern(), QStringLiteral("¥,0.00"));
  // The negative section brings its own minus sign and puts it before the currency symbol.
  const QString pattern = CurrencyFormatPattern() + u';' + u'-' + CurrencyFormatPattern();
  EXPECT_EQ(FormatCurr(pattern, Currency::Parse(u"1234.5")), QStringLiteral("¥1,234.50"));
  EXPECT_EQ(FormatCurr(pattern, Currency::Parse(u"-1234.5")), QStringLiteral("-¥1,234.50"));
  // 2.675 is exact as money, so it rounds up.
  EXPECT_EQ(FormatCurr(QStringLiteral("0.00"), Currency::Parse(u"2.675")), QStringLiteral("2.68"));
  TFormatSettings dotted = DefaultFormatSettings();
  dotted.CurrencyString = QStringLiteral("Fr.");
  // Places the symbol after the number with a blank between. It is quoted in the pattern because
  // the point in "Fr." would otherwise count as a decimal point.
  dotted.CurrencyFormat = 3;
  EXPECT_EQ(CurrencyFormatPattern(dotted), QStringLiteral(",0.00 \"Fr.\""));
}
