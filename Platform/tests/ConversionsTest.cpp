// The class library's conversions of text to numbers: what each form gives,
// and what fails with which message.

#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each case through all four conversions of a type: the value, or the
// failure with the message naming the text as it was given.
template <class T, class TCase, size_t N>
void CheckConversions(const TCase (&cases)[N], bool (*tryConvert)(const QString&, T&), T (*convert)(const QString&),
                      T (*convertDef)(const QString&, T), const char* what) {
  for (const TCase& row : cases) {
    const QString text = QString::fromUtf16(row.text);
    SCOPED_TRACE(text.toStdString());
    T value = -7;
    EXPECT_EQ(tryConvert(text, value), row.value.has_value());
    EXPECT_EQ(value, row.value.value_or(-7));
    EXPECT_EQ(convertDef(text, -7), row.value.value_or(-7));
    if (row.value) {
      EXPECT_EQ(convert(text), *row.value);
    } else {
      try {
        convert(text);
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(what)));
      }
    }
  }
}

struct TIntCase {
  const char16_t* text;
  std::optional<int32_t> value;  // none: the text is no integer
};

const TIntCase kIntCases[] = {
    // Decimal digits with an optional sign, blanks only before them.
    {u"0", 0},
    {u"42", 42},
    {u"+42", 42},
    {u"-42", -42},
    {u"  7", 7},
    {u"007", 7},
    {u"7 ", std::nullopt},
    {u"\t7", std::nullopt},
    {u"", std::nullopt},
    {u"   ", std::nullopt},
    {u"-", std::nullopt},
    {u"1.0", std::nullopt},
    {u"1e3", std::nullopt},
    {u"1 2", std::nullopt},
    {u"１２", std::nullopt},
    // The 32-bit range.
    {u"2147483647", 2147483647},
    {u"-2147483648", INT32_MIN},
    {u"2147483648", std::nullopt},
    {u"-2147483649", std::nullopt},
    {u"99999999999999999999", std::nullopt},
    // Hexadecimal after "$" or "0x", up to 32 bits taken as two's complement.
    {u"$1F", 31},
    {u"$ff", 255},
    {u"0x10", 16},
    {u"0X1a", 26},
    {u"-$10", -16},
    {u" $7FFFFFFF", 2147483647},
    {u"$FFFFFFFF", -1},
    {u"$100000000", std::nullopt},
    {u"$", std::nullopt},
    {u"0x", std::nullopt},
    {u"$G", std::nullopt},
    {u"1F", std::nullopt},
};

TEST(IntegerConversion, ReadsTheClassLibrarysFormsAndRefusesEveryOther) {
  CheckConversions<int32_t>(kIntCases, &TryStrToInt, &StrToInt, &StrToIntDef, "integer");
}

struct TInt64Case {
  const char16_t* text;
  std::optional<int64_t> value;
};

// The same forms in the 64-bit range.
const TInt64Case kInt64Cases[] = {
    {u" -12", -12},
    {u"9223372036854775807", INT64_MAX},
    {u"-9223372036854775808", INT64_MIN},
    {u"9223372036854775808", std::nullopt},
    {u"18446744073709551616", std::nullopt},
    {u"$FFFFFFFFFFFFFFFF", -1},
    {u"0x10000000000000000", std::nullopt},
    {u"4294967296", 4294967296},
    {u"1 ", std::nullopt},
};

TEST(IntegerConversion, ReadsTheSameFormsInSixtyFourBits) {
  CheckConversions<int64_t>(kInt64Cases, &TryStrToInt64, &StrToInt64, &StrToInt64Def, "integer");
}

struct TFloatCase {
  const char16_t* text;
  std::optional<double> value;
};

const TFloatCase kFloatCases[] = {
    // "." as the decimal point whatever the locale, blanks on both sides.
    {u"1.5", 1.5},
    {u"-0.25", -0.25},
    {u"+3", 3},
    {u" 2.5 ", 2.5},
    {u".5", 0.5},
    {u"5.", 5},
    {u"1.5E3", 1500},
    {u"1e-2", 0.01},
    {u"0", 0},
    // Fifteen digits are read exactly, more as the nearest double.
    {u"0.1", 0.1},
    {u"-123456789012.345", -123456789012.345},
    {u"999999999999999", 999999999999999.0},
    {u"9007199254740993", 9007199254740992.0},
    {u"0.0000000000000001", 1e-16},
    // No comma, no thousands separator, no hexadecimal, nothing else around it.
    {u"1,5", std::nullopt},
    {u"1,000.00", std::nullopt},
    {u"$10", std::nullopt},
    {u"", std::nullopt},
    {u".", std::nullopt},
    {u"1e", std::nullopt},
    {u"1.5x", std::nullopt},
    {u"inf", std::nullopt},
    // Beyond the range of a double.
    {u"1e400", std::nullopt},
};

TEST(FloatConversion, ReadsPointDecimalsAndRefusesEveryOtherForm) {
  CheckConversions<double>(kFloatCases, &TryStrToFloat, &StrToFloat, &StrToFloatDef, "floating point");
}

}  // namespace
