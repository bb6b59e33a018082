/*
 * Checks Format, which fills a pattern's placeholders from a list of typed arguments, and the
 * plain text of a single argument. One table holds patterns with their results, another holds
 * patterns that must raise, where the expected text is the message of the exception.
 */
#include "Platform/Exceptions.h"
#include "Platform/Format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
  const char* format;
  std::vector<TFormatArg> args;
  const char* expected;
};

}  // namespace

TEST(Format, Placeholders) {
  // Precision means different things by placeholder: for %s it cuts the text ("abc" to "ab"), for
  // %d it is the least number of digits, not counting the sign (-5 to -005), and for %f the
  // decimals, two when not given. %x follows the argument's type, so -1 gives eight F as a 32-bit
  // integer and sixteen as a 64-bit one.
  const Case cases[] = {
      {"%s=%d", {"KJYWRID", 42}, "KJYWRID=42"},
      {"100%%", {}, "100%"},
      {"[%5s][%-5s][%.2s]", {"ab", "ab", "abc"}, "[   ab][ab   ][ab]"},
      {"%.2d|%.3d|%4d|%-4d|", {1, -5, 7, 7}, "01|-005|   7|7   |"},
      {"%d %d", {int64_t{-9007199254740993}, std::numeric_limits<int32_t>::min()}, "-9007199254740993 -2147483648"},
      {"%x %x %.4x %u", {255, -1, 10, -1}, "FF FFFFFFFF 000A 4294967295"},
      {"%x", {int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
      {"%f|%.2f|%.0f|%.3f", {1.5, 1234.5, 2.5, -0.0005}, "1.50|1234.50|3|-0.001"},
      // Halves round away from zero; a double is taken to 18 significant digits first,
      // so 2.675 (stored as 2.67499999999999982...) gives 2.67 while money gives 2.68.
      {"%.2f %.2f %.2f %.1f", {0.125, -0.125, 2.675, 0.45}, "0.13 -0.13 2.67 0.5"},
      {"%.2f %.2f", {0.1 + 0.2, 1.0 / 3}, "0.30 0.33"},
      {"%.2f %.2f %.1f", {9.999, 0.0, 99.96}, "10.00 0.00 100.0"},
      {"%.2f", {-0.001}, "0.00"},  // no sign in front of a zero
      {"%.2f %f", {1e20, 1e-7}, "100000000000000000000.00 0.00"},
      {"%n %.0n %n", {1234567.891, 999.0, -1000.0}, "1,234,567.89 999 -1,000.00"},
      {"%8.2f|%-8.2f|", {3.14159, 3.14159}, "    3.14|3.14    |"},
      // Money, exact from its scaled value.
      {"%.2f %.2f %f %.4f",
       {Currency::FromRaw(26750), Currency::FromRaw(-26750), Currency::FromRaw(12345678901234), Currency::FromRaw(1)},
       "2.68 -2.68 1234567890.12 0.0001"},
      {"%.2f", {Currency::FromRaw(std::numeric_limits<int64_t>::min())}, "-922337203685477.58"},
      {"%s %S %D", {QStringLiteral("中文"), "a", 3}, "中文 a 3"},
      {"%s", {QChar(u'x')}, "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
  }
}

TEST(Format, MissingOrMismatchedArgumentsRaise) {
  // Numbers are not converted to suit the placeholder: an integer fails for %f and a double for
  // %d. A lone "%" at the end counts as an invalid placeholder, while running out of arguments has
  // its own message.
  const Case cases[] = {
      {"%d", {"text"}, "Format '%d' invalid or incompatible with argument"},
      {"%s", {1}, "Format '%s' invalid or incompatible with argument"},
      {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
      {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
      {"%z", {1}, "Format '%z' invalid or incompatible with argument"},
      {"50%", {}, "Format '50%' invalid or incompatible with argument"},
      {"%s and %s", {"one"}, "No argument for format '%s and %s'"},
  };
  for (const Case& c : cases) {
    try {
      Format(QString::fromUtf8(c.format), c.args);
      // ADD_FAILURE records the miss without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.format << " did not raise";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.expected));
    }
  }
}

TEST(FormatArg, PlainText) {
  EXPECT_EQ(TFormatArg(7).ToString(), QStringLiteral("7"));
  EXPECT_EQ(TFormatArg(int64_t{-12}).ToString(), QStringLiteral("-12"));
  EXPECT_EQ(TFormatArg(12.5).ToString(), QStringLiteral("12.5"));
  // Money uses its shortest form here, 125000 as 12.5, without the two decimals that %f would
  // give.
  EXPECT_EQ(TFormatArg(Currency::FromRaw(125000)).ToString(), QStringLiteral("12.5"));
  EXPECT_EQ(TFormatArg(Currency::FromRaw(-5)).ToString(), QStringLiteral("-0.0005"));
  EXPECT_EQ(TFormatArg(Currency::FromRaw(0)).ToString(), QStringLiteral("0"));
  EXPECT_EQ(TFormatArg("O'Brien").ToString(), QStringLiteral("O'Brien"));
}
