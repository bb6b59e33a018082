/*
 * Checks dates held as a count of days from 1899-12-30 with the time of day as the fraction:
 * encoding and decoding, moves by months and years, and conversion to and from text. The last test
 * covers the fixed-decimal text of a double. Most tests walk a table and label a failure with its
 * case. Values built by EncodeDate and EncodeDateTime serve as expectations in the later tests, so
 * a fault in encoding shows up there as well.
 */
#include "Platform/DateTime.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"
#include "Platform/FloatText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(DateTime, EncodesDaysSince18991230AndDecodesThemBack) {
  struct Case {
    int year, month, day;
    double value;
  };
  // 1900-03-01 is 61 because 1900 was no leap year: January 1 is 2, and 31 + 28 days follow. Dates
  // before day zero are negative, down to year 1.
  const Case cases[] = {
      {1899, 12, 30, 0},       {1899, 12, 29, -1},      {1900, 1, 1, 2},      {2000, 2, 29, 36585},
      {2024, 1, 5, 45296},     {2024, 12, 31, 45657},   {100, 1, 1, -657434}, {1, 1, 1, -693593},
      {9999, 12, 31, 2958465}, {1600, 12, 31, -109206}, {1900, 3, 1, 61},
  };
  for (const Case& c : cases) {
    TDateTime value;
    ASSERT_TRUE(TryEncodeDate(c.year, c.month, c.day, value)) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(static_cast<double>(value), c.value) << c.year << "-" << c.month << "-" << c.day;
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    // The three parts are packed into one number, 2024-01-05 as 20240105, so one comparison covers
    // them all.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.value;
  }
  // MinDateTime is the start of year 100, although TryEncodeDate also takes years 1 to 99.
  EXPECT_EQ(static_cast<double>(MinDateTime), static_cast<double>(EncodeDate(100, 1, 1)));

  TDateTime unused;
  // Each call breaks one limit: February 29 in a common year, year 0, year 10000, month 13, day 0
  // and hour 24.
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, unused));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, unused));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, unused));
  EXPECT_FALSE(TryEncodeDate(2024, 13, 1, unused));
  EXPECT_FALSE(TryEncodeDate(2024, 1, 0, unused));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, unused));
  EXPECT_THROW(EncodeDate(2024, 2, 30), EConvertError);
}

TEST(DateTime, TimeOfDayFollowsTheSignRuleAndRoundsToTheMillisecond) {
  // The whole part names the day and the size of the fraction the time, counted forward from
  // midnight even when the value is negative. So -1.25 is day -1 at 06:00, not a quarter of a day
  // before it.
  EXPECT_EQ(static_cast<double>(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0)), -1.25);
  EXPECT_EQ(static_cast<double>(EncodeDateTime(2024, 1, 5, 12, 0, 0, 0)), 45296.5);

  int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
  DecodeDate(-1.25, y, m, d);
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ((QList<int>{y, m, d, h, n, s, ms}), (QList<int>{1899, 12, 29, 6, 0, 0, 0}));

  // The value lies 0.4 ms before midnight and rounds up to it. DecodeDate has to carry into
  // January 6 just as DecodeTime wraps to 00:00, or the two together would name a moment a whole
  // day too early.
  const TDateTime almostMidnight = 45296.0 + (MSecsPerDay - 0.4) / MSecsPerDay;
  DecodeDate(almostMidnight, y, m, d);
  DecodeTime(almostMidnight, h, n, s, ms);
  EXPECT_EQ((QList<int>{y, m, d, h, n, s, ms}), (QList<int>{2024, 1, 6, 0, 0, 0, 0}));

  // Days count from Sunday as 1, which makes Friday 6.
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 5)), 6);  // a Friday
  EXPECT_EQ(static_cast<double>(DateOf(45296.75)), 45296.0);
  EXPECT_EQ(static_cast<double>(TimeOf(45296.75)), 0.75);
}

TEST(DateTime, DateTypesConvertAndKeepTheArithmetic) {
  const TDateTime stamp = EncodeDateTime(2024, 1, 5, 8, 30, 0, 0);
  const TDate day = stamp;
  const TDateTime next = day + 1;
  // Only the difference is checked, so this does not settle whether a TDate keeps the time of day
  // it was given.
  EXPECT_EQ(static_cast<double>(next) - static_cast<double>(day), 1.0);
  EXPECT_LT(day, next);
  const TTime time = TimeOf(stamp);
  EXPECT_NEAR(static_cast<double>(time), 8.5 / 24, 1e-9);
}

TEST(DateTime, MovingByMonthsClampsTheDayAndKeepsTheTime) {
  struct {
    const char* rule;
    TDateTime from;
    int months;
    TDateTime want;
  } cases[] = {
      {"into a leap February", EncodeDate(2024, 1, 31), 1, EncodeDate(2024, 2, 29)},
      {"into a common February", EncodeDate(2023, 1, 31), 1, EncodeDate(2023, 2, 28)},
      {"back over a year's end", EncodeDate(2024, 3, 31), -4, EncodeDate(2023, 11, 30)},
      {"forward over a year's end", EncodeDate(2024, 12, 15), 1, EncodeDate(2025, 1, 15)},
      {"the time of day stays", EncodeDateTime(2024, 5, 1, 6, 0, 0, 0), 2, EncodeDateTime(2024, 7, 1, 6, 0, 0, 0)},
      {"before 1899 the time follows the sign rule", EncodeDateTime(1899, 1, 10, 6, 0, 0, 0), 1,
       EncodeDateTime(1899, 2, 10, 6, 0, 0, 0)},
  };
  // January 31 plus one month has no day 31 to land on and becomes February 29 or 28. The 1899
  // case goes from -354.25 to -323.25: the whole part moves by 31 days and the fraction still
  // means 06:00.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_DOUBLE_EQ(static_cast<double>(IncMonth(c.from, c.months)), static_cast<double>(c.want));
  }
  // Without a count IncYear moves one year forward, and February 29 is clamped to 28 in 2025.
  EXPECT_DOUBLE_EQ(static_cast<double>(IncYear(EncodeDate(2024, 2, 29))), static_cast<double>(EncodeDate(2025, 2, 28)));
  EXPECT_DOUBLE_EQ(static_cast<double>(IncYear(EncodeDate(2024, 5, 1), -10)),
                   static_cast<double>(EncodeDate(2014, 5, 1)));
}

TEST(FormatDateTime, Specifiers) {
  const TDateTime morning = EncodeDateTime(2024, 1, 5, 8, 30, 7, 45);
  const TDateTime evening = EncodeDateTime(2024, 1, 5, 20, 5, 0, 0);
  struct Case {
    const char* format;
    TDateTime value;
    const char* text;
  };
  // "mm" means minutes after an hour and the month elsewhere, in either case of letters: "hh:mm"
  // gives 08:05, "yyyy-mm-dd" gives 01. "nn" gives minutes without that context. An AM/PM marker
  // switches the hour to twelve-hour form even when it stands before it, as in "ampm h". "c"
  // leaves the time out when it is midnight.
  const Case cases[] = {
      {"yyyy-MM-dd hh:mm:ss", morning, "2024-01-05 08:30:07"},
      {"yyyy-mm-dd", morning, "2024-01-05"},
      {"hh:nn:ss", morning, "08:30:07"},
      {"yyyy年MM月", morning, "2024年01月"},
      {"yyyymmdd", morning, "20240105"},
      {"yy/m/d", morning, "24/1/5"},
      {"h:n:s.zzz", morning, "8:30:7.045"},
      {"hh:mm AM/PM", evening, "08:05 PM"},
      {"h:mm a/p", morning, "8:30 a"},
      {"ampm h", evening, "下午 8"},
      {"'yyyy'yyyy\"mm\"", morning, "yyyy2024mm"},
      {"dddd ddd", morning, "星期五 周五"},
      {"mmm", morning, "一月"},
      {"ddddd", morning, "2024/1/5"},
      {"dddddd", morning, "2024年1月5日"},
      {"c", morning, "2024/1/5 8:30:07"},
      {"c", EncodeDate(2024, 1, 5), "2024/1/5"},
      {"tt", evening, "20:05:00"},
      {"yyyy-MM-dd", MinDateTime, "0100-01-01"},
      {"yyyy-MM-dd hh:mm:ss", MinDateTime, "0100-01-01 00:00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text)) << c.format;
}

TEST(StrToDateTime, ReadsDatesTimesAndBothWithTheGivenSettings) {
  int year = 0, month = 0, day = 0;
  // A date without a year, "1/5", takes the current one, so the expected value needs today's year.
  DecodeDate(Now(), year, month, day);
  TFormatSettings dashes = DefaultFormatSettings();
  dashes.DateSeparator = u'-';
  dashes.ShortDateFormat = QStringLiteral("yyyy-m-d");

  struct Case {
    const char* text;
    const TFormatSettings* settings;
    bool ok;
    TDateTime value;
  };
  const TFormatSettings* standard = &DefaultFormatSettings();
  // The separator must match the settings: "2024-01-05" fails with the standard ones and a dashed
  // date passes with the other set. The two-digit year 24 is read as 2024, "12:00 AM" is midnight,
  // and an hour of 13 does not go with PM.
  const Case cases[] = {
      {"2024/1/5", standard, true, EncodeDate(2024, 1, 5)},
      {" 2024 / 01 / 05 ", standard, true, EncodeDate(2024, 1, 5)},
      {"2024/01/05 10:20:30", standard, true, EncodeDateTime(2024, 1, 5, 10, 20, 30, 0)},
      {"2024/1/5/", standard, true, EncodeDate(2024, 1, 5)},
      {"24/1/5", standard, true, EncodeDate(2024, 1, 5)},
      {"1/5", standard, true, EncodeDate(year, 1, 5)},
      {"10:20:30", standard, true, EncodeTime(10, 20, 30, 0)},
      {"10:20", standard, true, EncodeTime(10, 20, 0, 0)},
      {"10:20:30.250", standard, true, EncodeTime(10, 20, 30, 250)},
      {"下午 3:05", standard, true, EncodeTime(15, 5, 0, 0)},
      {"3:05 PM", standard, true, EncodeTime(15, 5, 0, 0)},
      {"12:00 AM", standard, true, EncodeTime(0, 0, 0, 0)},
      {"1899/12/29 06:00", standard, true, -1.25},
      {"2024-01-05 10:20:30", &dashes, true, EncodeDateTime(2024, 1, 5, 10, 20, 30, 0)},
      {"0100-1-1", &dashes, true, MinDateTime},
      {"13:00 PM", standard, false, 0},
      {"2024/2/30", standard, false, 0},
      {"2024-01-05", standard, false, 0},
      {"20240105", standard, false, 0},  // digits stop once a number reaches 1000
      {"2024/1/5 x", standard, false, 0},
      {"2024-01-0512", &dashes, false, 0},
      {"", standard, false, 0},
  };
  for (const Case& c : cases) {
    // For refused text only the result is checked, not what is left in value.
    TDateTime value = -99;
    const bool ok = TryStrToDateTime(QString::fromUtf8(c.text), value, *c.settings);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (ok && c.ok) {
      // The tolerance of 1e-9 days is under a tenth of a millisecond, so a time wrong by one
      // millisecond still fails.
      EXPECT_NEAR(static_cast<double>(value), static_cast<double>(c.value), 1e-9) << c.text;
    }
  }
  EXPECT_THROW(StrToDateTime(u"x"), EConvertError);
}

TEST(FormatFloatFixed, RoundsTheDecimalDigitsHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // 0.125 is exact in binary, a true tie, and goes to 0.13. 1.005 is stored slightly below its
  // decimal form and gives 1.00. -0.001 loses its sign once its digits are all zero.
  const Case cases[] = {
      {0.125, 2, "0.13"},      {-0.125, 2, "-0.13"},  {2.675, 2, "2.67"},  // 2.67499999... in binary
      {1.005, 2, "1.00"},      {0.1235, 2, "0.12"},   {-0.001, 2, "0.00"}, {1234.5, 2, "1234.50"},
      {0.0, 2, "0.00"},        {9.999, 2, "10.00"},   {-2.5, 0, "-3"},     {1e20, 2, "100000000000000000000.00"},
      {0.000001, 4, "0.0000"}, {123.456, 1, "123.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloatFixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
  // NaN and infinity have no digits to round and come out as words, with the sign kept on
  // infinity.
  EXPECT_EQ(FormatFloatFixed(std::numeric_limits<double>::quiet_NaN(), 2), QStringLiteral("NAN"));
  EXPECT_EQ(FormatFloatFixed(-std::numeric_limits<double>::infinity(), 2), QStringLiteral("-INF"));
}
