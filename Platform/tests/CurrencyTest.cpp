/*
 * Checks the fixed-point money type, whose raw integer counts ten-thousandths: 1234.5 is 12345000.
 * Parsing and text forms run through tables of cases, arithmetic and errors through single
 * expectations. Parsing and arithmetic send ties to the even neighbour, while ToFixed rounds them
 * away from zero, so the two must not be made to share one rounding rule.
 */
#include "Platform/Currency.h"
#include "Platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

TEST(Currency, ParseRoundsHalvesToEvenAndKeepsTheRange) {
  struct Case {
    const char* text;
    std::optional<int64_t> raw;  // nothing: refused
  };
  // "0.12345" is 1234.5 units and goes down to 1234, "0.12355" is 1235.5 and goes up to 1236. At
  // the upper end 922337203685477.58074 rounds down to the maximum and is accepted, while ...58075
  // is a tie whose even neighbour lies one unit too high.
  const Case cases[] = {
      {"1234.5", 12345000},
      {"0.12346", 1235},
      {"0.12345", 1234},  // a tie goes to the even neighbour
      {"0.12355", 1236},
      {"-0.12345", -1234},
      {"-0.00005", 0},
      {" 12 ", 120000},
      {"+.5", 5000},
      {"5.", 50000},
      {"1E3", 10000000},
      {"1.5e-2", 150},
      {"00012.50", 125000},
      {"1e-999999", 0},
      {"922337203685477.5807", INT64_MAX},
      {"-922337203685477.5808", INT64_MIN},
      {"922337203685477.58074", INT64_MAX},
      {"922337203685477.5808", std::nullopt},
      {"922337203685477.58075", std::nullopt},  // rounds past the maximum
      {"1e999999999999", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"1,000", std::nullopt},
      {"12,5", std::nullopt},  // never a decimal comma, whatever the locale
      {"abc", std::nullopt},
      {"1e", std::nullopt},
      {"--1", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const Case& c : cases) {
    Currency value;
    const bool ok = Currency::TryParse(QString::fromUtf8(c.text), value);
    EXPECT_EQ(ok, c.raw.has_value()) << c.text;
    // The raw values are compared only when both sides have one, so an unexpected success does not
    // read an empty optional.
    if (ok && c.raw) {
      EXPECT_EQ(value.Raw(), *c.raw) << c.text;
    }
  }
  EXPECT_THROW(Currency::Parse(u"x"), EConvertError);
}

TEST(Currency, TextFormsAreLocaleFreeAndRoundHalvesAwayFromZero) {
  struct Case {
    int64_t raw;
    const char* shortest;
    const char* twoDecimals;
  };
  // 1250 is 0.125 and shows as 0.13, where rounding to even would give 0.12. 99995 is 9.9995 and
  // carries through to 10.00.
  const Case cases[] = {
      {12345000, "1234.5", "1234.50"},
      {1250, "0.125", "0.13"},
      {-1250, "-0.125", "-0.13"},
      {1350, "0.135", "0.14"},
      {-10, "-0.001", "0.00"},  // no sign on a value that shows as zero
      {0, "0", "0.00"},
      {99995, "9.9995", "10.00"},
      {-30000, "-3", "-3.00"},
      {INT64_MAX, "922337203685477.5807", "922337203685477.58"},
      {INT64_MIN, "-922337203685477.5808", "-922337203685477.58"},
  };
  for (const Case& c : cases) {
    const Currency value = Currency::FromRaw(c.raw);
    EXPECT_EQ(value.ToString(), QString::fromLatin1(c.shortest)) << c.raw;
    EXPECT_EQ(value.ToFixed(2), QString::fromLatin1(c.twoDecimals)) << c.raw;
  }
  EXPECT_EQ(Currency::FromRaw(15000).ToFixed(0), QStringLiteral("2"));
  // Decimals beyond the four stored ones are filled with zeros.
  EXPECT_EQ(Currency::FromRaw(12345).ToFixed(6), QStringLiteral("1.234500"));
}

TEST(Currency, ArithmeticRoundsEachResultToFourDecimals) {
  const auto c = [](const char* text) { return Currency::Parse(QString::fromLatin1(text)); };
  EXPECT_EQ(c("0.0001") * c("0.5"), c("0"));  // 0.00005: tie to even
  // 0.00015 is 1.5 units; the even neighbour is 2, so this tie goes up where the one before went
  // down to 0.
  EXPECT_EQ(c("0.0003") * c("0.5"), c("0.0002"));
  EXPECT_EQ(c("1234.5678") * c("0.0123"), c("15.1852"));
  EXPECT_EQ(c("1") / c("3"), c("0.3333"));
  EXPECT_EQ(c("2") / c("3"), c("0.6667"));
  EXPECT_EQ(c("-2") / c("3"), c("-0.6667"));
  EXPECT_EQ(c("0.0003") / 2, c("0.0002"));
  EXPECT_EQ(c("0.0001") / 2, c("0"));
  EXPECT_EQ(c("100") * 0.035, c("3.5"));
  EXPECT_EQ(c("10") / 4.0, c("2.5"));
  EXPECT_EQ(c("1.5") * 3, c("4.5"));
  EXPECT_EQ(c("1.5") + 2 - c("0.25"), c("3.25"));
  EXPECT_EQ(Currency(0.12346), c("0.1235"));
  EXPECT_EQ(Currency(7), c("7"));
  EXPECT_DOUBLE_EQ(c("1234.5").ToDouble(), 1234.5);
  EXPECT_LT(c("-1"), 0);
  EXPECT_GT(c("0.0001"), Currency(0));
}

TEST(Currency, ResultsOutsideTheRangeAndDivisionByZeroRaise) {
  EXPECT_THROW(Currency::Max() + Currency::FromRaw(1), EOverflow);
  EXPECT_THROW(Currency::Min() - Currency::FromRaw(1), EOverflow);
  // The minimum has no positive counterpart in 64 bits.
  EXPECT_THROW(-Currency::Min(), EOverflow);
  EXPECT_THROW(Currency::Max() * 2, EOverflow);
  EXPECT_THROW(Currency::Max() * Currency(2), EOverflow);
  EXPECT_THROW(Currency(1e300), EOverflow);
  EXPECT_THROW(Currency(std::numeric_limits<double>::quiet_NaN()), EOverflow);
  // The integer is a whole amount, not a raw value, so scaling it by 10000 leaves the range.
  EXPECT_THROW(Currency(INT64_MAX), EOverflow);
  // The divisor is tried as Currency, integer and double, and a zero of each type has to raise.
  EXPECT_THROW(Currency(1) / Currency(0), EZeroDivide);
  EXPECT_THROW(Currency(1) / 0, EZeroDivide);
  EXPECT_THROW(Currency(1) / 0.0, EZeroDivide);
}
