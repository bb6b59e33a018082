/*
 * Checks how dates typed by users become date values. The text is cleaned to a plain form and then
 * parsed; when that fails, the Ex functions log the cleaned text and raise, while the DefEx
 * functions return the caller's default and log nothing. A recording debugger captures the log
 * lines for comparison.
 */
#include "RecordingDebugger.h"

#include "Common/Framework/DateParsing.h"

#include "Platform/Exceptions.h"

#include <gtest/gtest.h>

TEST(StrToDateTimeEx, AcceptsTheWaysUsersWriteADate) {
  struct Case {
    const char* text;
    TDateTime value;
  };
  const Case cases[] = {
      {"20240105", EncodeDate(2024, 1, 5)},
      {"2024年1月5日", EncodeDate(2024, 1, 5)},
      {"2024年01月05日", EncodeDate(2024, 1, 5)},
      {"2024.01.05", EncodeDate(2024, 1, 5)},
      {"2024/01/05", EncodeDate(2024, 1, 5)},
      {"2024-1-5", EncodeDate(2024, 1, 5)},
      {" 2024-01-05 ", EncodeDate(2024, 1, 5)},
      {"2024-01-05 10:20:30", EncodeDateTime(2024, 1, 5, 10, 20, 30, 0)},
      {"2024年1月5日 10:20:30", EncodeDateTime(2024, 1, 5, 10, 20, 30, 0)},
      {"0100-01-01", MinDateTime},
      {"10:20:30", EncodeTime(10, 20, 30, 0)},
  };
  TRecordingDebuggerScope debugger;
  for (const Case& c : cases) {
    // Values are days, so the tolerance of 1e-9 is about a tenth of a millisecond.
    EXPECT_NEAR(static_cast<double>(StrToDateTimeEx(QString::fromUtf8(c.text))), static_cast<double>(c.value), 1e-9)
        << c.text;
  }
  EXPECT_EQ(static_cast<double>(StrToDateEx(QStringLiteral("20240105"))), 45296.0);
  EXPECT_NEAR(static_cast<double>(StrToTimeEx(QStringLiteral("08:30:00"))), 8.5 / 24, 1e-9);
  // Accepted texts must leave no trace in the log.
  EXPECT_TRUE(debugger.Lines().isEmpty());
}

TEST(StrToDateTimeEx, TextThatIsNoDateIsLoggedAndRaises) {
  struct Case {
    const char* text;
    const char* logged;  // the cleaned text
  };
  // Cleaning turns year and month signs into "-" and drops other characters, so "abc" is logged as
  // an empty text. Month 13 survives the cleaning and fails in the parsing.
  const Case cases[] = {
      {"2024-01-05-12", "2024-01-0512"},  // the third "-" goes and its digits join the day
      {"2024年13月1日", "2024-13-1"},
      {"abc", ""},
      {"2024010", "2024010"},
  };
  for (const Case& c : cases) {
    // A new recorder for each text, so exactly one line is expected each time.
    TRecordingDebuggerScope debugger;
    EXPECT_THROW(StrToDateTimeEx(QString::fromUtf8(c.text)), EConvertError) << c.text;
    EXPECT_EQ(
        debugger.Lines(),
        QStringList{QStringLiteral("Log: %1转为日期失败，当前日期格式：yyyy/M/d").arg(QString::fromUtf8(c.logged))})
        << c.text;
  }
}

TEST(StrToDateTimeDefEx, GivesTheDefaultSilently) {
  TRecordingDebuggerScope debugger;
  const TDateTime fallback = EncodeDate(2000, 1, 1);
  EXPECT_EQ(static_cast<double>(StrToDateTimeDefEx(QStringLiteral("abc"), fallback)), static_cast<double>(fallback));
  EXPECT_EQ(static_cast<double>(StrToDateDefEx(QStringLiteral("2024-01-05-12"), fallback)),
            static_cast<double>(fallback));
  EXPECT_EQ(static_cast<double>(StrToDateDefEx(QStringLiteral("20240105"), fallback)), 45296.0);
  EXPECT_EQ(static_cast<double>(StrToDateTimeDefEx(QStringLiteral("2024年1月5日"), fallback)), 45296.0);
  EXPECT_TRUE(debugger.Lines().isEmpty());
}
