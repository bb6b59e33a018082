/*
 * Holds FormatSQL and StoredAmount to fixed results. A table runs FormatSQL over quoted and plain
 * placeholders, and a further check passes a token of the caller's own. The error test catches
 * what FormatSQL raises and compares its text. The last test ties the two functions together: the
 * number StoredAmount gives must equal the "%.2f" text read back as a number.
 */
#include "Common/Framework/SqlFormat.h"

#include "Platform/Exceptions.h"

#include <gtest/gtest.h>

TEST(FormatSQL, QuotesTheTokensValuesAndFormatsTheRest) {
  struct Case {
    const char* format;
    std::vector<TFormatArg> args;
    const char* expected;
  };
  // FromRaw(26750) stands for 2.675, so "%.2f" gives 2.68. "%q" takes a number as well and quotes
  // its text: 12 becomes '12'.
  const Case cases[] = {
      {"SELECT * FROM Kel_FJM_LDSDB WHERE XM = %q", {"O'Brien"}, "SELECT * FROM Kel_FJM_LDSDB WHERE XM = 'O''Brien'"},
      {"WHERE KJYWRID = %d AND SDYF = %q AND SRE > %.2f",
       {7, "201901", 1234.5},
       "WHERE KJYWRID = 7 AND SDYF = '201901' AND SRE > 1234.50"},
      {"VALUES(%Q, %q)", {"''", ""}, "VALUES('''''', '')"},  // the token's letters match in either case
      {"%s.%q", {"T", "a%sb%%c"}, "T.'a%sb%%c'"},            // a "%" in a value is never a placeholder
      {"XM LIKE %q ESCAPE '\\' AND RATE = 100%%", {"%张%"}, "XM LIKE '%张%' ESCAPE '\\' AND RATE = 100%"},
      {"JE = %.2f, N = %q", {Currency::FromRaw(26750), 12}, "JE = 2.68, N = '12'"},
      {"%q", {"Robert'); DROP TABLE CSB;--"}, "'Robert''); DROP TABLE CSB;--'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatSQL(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;

  // With ":v" as the token, it takes the first value in quotes and "%d" takes the next one.
  EXPECT_EQ(FormatSQL(QStringLiteral("A = :v AND B = %d"), {"x'y", 3}, QStringLiteral(":v")),
            QStringLiteral("A = 'x''y' AND B = 3"));
}

TEST(FormatSQL, ArgumentsThatDoNotFitRaiseNamingTheCallersFormat) {
  // Turns the outcome into text, so a call that raises nothing fails the comparison as "no error".
  const auto message = [](const char* format, std::vector<TFormatArg> args) {
    try {
      FormatSQL(QString::fromUtf8(format), args);
    } catch (const EConvertError& e) {
      return e.Message();
    }
    return QStringLiteral("no error");
  };
  EXPECT_EQ(message("A = %q AND B = %q", {"secret"}), QStringLiteral("No argument for format 'A = %q AND B = %q'"));
  EXPECT_EQ(message("A = %q AND B = %d", {"secret", "x"}),
            QStringLiteral("Format 'A = %q AND B = %d' invalid or incompatible with argument"));
}

TEST(StoredAmount, TwoDecimalsWithHalvesAwayFromZeroAsTheTextFormWrites) {
  for (const char* text : {"1.005", "-1.005", "2.0049", "0", "-0.004", "123456789.9950"}) {
    const Currency value = Currency::Parse(QString::fromLatin1(text));
    EXPECT_EQ(StoredAmount(value), FormatSQL(QStringLiteral("%.2f"), {value}).toDouble()) << text;
  }
  EXPECT_EQ(StoredAmount(Currency::Parse(u"1.005")), 1.01);
}
