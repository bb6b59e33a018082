/*
 * Converts between day counts and calendar parts and does month arithmetic on them. The Try forms
 * validate and compute, and the Encode forms wrap them and raise EConvertError. Decoding runs
 * through ToTimeStamp, which splits a value into a day number and rounded milliseconds, so
 * DecodeDate, DecodeTime and DayOfWeek agree when a time rounds up to midnight. DateOf and TimeOf
 * split the double itself, without rounding. IncMonth decodes, shifts the month and encodes again.
 */
#include "DateTime.h"

#include "Exceptions.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
constexpr int kDaysPerYear = 365;

// A value split into the day number (1 is 0001-01-01) and the milliseconds of the day.
struct TTimeStamp {
  long long Date = 0;
  int Time = 0;
};

TTimeStamp ToTimeStamp(double value) {
  const double whole = std::trunc(value);
  // The fraction counts forward from midnight on both sides of day zero, hence the absolute value:
  // -1.25 gives day -1 and 21600000 ms, 06:00.
  long long msecs = static_cast<long long>(std::nearbyint(std::fabs(value - whole) * MSecsPerDay));
  TTimeStamp stamp;
  stamp.Date = static_cast<long long>(whole) + DateDelta;
  if (msecs >= MSecsPerDay) {  // rounded up to the next midnight
    msecs = 0;
    stamp.Date += value < 0 ? -1 : 1;
  }
  stamp.Time = static_cast<int>(msecs);
  return stamp;
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  // A month outside 1 to 12 is caught here too, as DaysInAMonth then returns 0 and no day from 1
  // up can pass.
  if (year < 1 || year > 9999 || day < 1 || day > DaysInAMonth(year, month)) return false;
  int dayOfYear = day;
  for (int m = 1; m < month; ++m) dayOfYear += DaysInAMonth(year, m);
  const int y = year - 1;
  // Counts the days of the full years before this one with their leap days, then the day of the
  // year. For 1899-12-30, y is 1898: 692770 + 474 - 18 + 4 + 364 = 693594, and less DateDelta that
  // is 0.
  value = TDateTime(static_cast<double>(y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - DateDelta));
  return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value) {
  if (hour < 0 || hour >= HoursPerDay || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 || msec >= 1000)
    return false;
  value = TDateTime(static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / MSecsPerDay);
  return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& value) {
  TDateTime date;
  TDateTime time;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time)) return false;
  // Before day zero the time is subtracted, so 1899-12-29 06:00 becomes -1 - 0.25 = -1.25.
  value = date >= 0 ? date + time : date - time;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime value;
  if (!TryEncodeDate(year, month, day, value)) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
  return value;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime value;
  if (!TryEncodeTime(hour, min, sec, msec, value))
    throw EConvertError(QStringLiteral("Invalid argument to time encode"));
  return value;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  TDateTime value;
  if (!TryEncodeDateTime(year, month, day, hour, min, sec, msec, value))
    throw EConvertError(QStringLiteral("Invalid argument to date encode"));
  return value;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  const TTimeStamp stamp = ToTimeStamp(value);
  if (stamp.Date <= 0 || stamp.Date > 3652059) {  // outside 0001-01-01 .. 9999-12-31
    year = month = day = 0;
    return;
  }
  // Counts from zero so that the divisions below peel off whole 400-year, 100-year, 4-year and
  // single-year blocks in turn.
  long long days = stamp.Date - 1;
  int y = 1;
  y += static_cast<int>(days / kDaysPer400Years) * 400;
  days %= kDaysPer400Years;
  long long centuries = days / kDaysPer100Years;
  days %= kDaysPer100Years;
  // The fourth century of a cycle is one day longer than kDaysPer100Years. Day number 146097
  // leaves days at 146096, which divides into 4 centuries; taking one back leads to 31 December
  // 400 instead of a day in year 401.
  if (centuries == 4) {  // the last day of a 400-year cycle
    --centuries;
    days += kDaysPer100Years;
  }
  y += static_cast<int>(centuries) * 100;
  y += static_cast<int>(days / kDaysPer4Years) * 4;
  days %= kDaysPer4Years;
  long long years = days / kDaysPerYear;
  days %= kDaysPerYear;
  // The same correction for the 366th day of a leap year, which would otherwise count as a fifth
  // year.
  if (years == 4) {  // the last day of a leap cycle
    --years;
    days += kDaysPerYear;
  }
  y += static_cast<int>(years);
  int m = 1;
  while (days >= DaysInAMonth(y, m)) {
    days -= DaysInAMonth(y, m);
    ++m;
  }
  year = y;
  month = m;
  day = static_cast<int>(days) + 1;
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
  int rest = ToTimeStamp(value).Time;
  msec = rest % 1000;
  rest /= 1000;
  sec = rest % 60;
  rest /= 60;
  min = rest % 60;
  hour = rest / 60;
}

int DayOfWeek(TDateTime value) {
  const long long date = ToTimeStamp(value).Date;
  // Day number 1 is a Monday and gives 2. The added 7 keeps the remainder from going negative for
  // day numbers below zero.
  return static_cast<int>(((date % 7) + 7) % 7) + 1;
}

// Truncates toward zero, not down, so -1.25 stays on day -1 as the sign rule demands.
TDate DateOf(TDateTime value) { return TDate(std::trunc(static_cast<double>(value))); }

TTime TimeOf(TDateTime value) {
  const double days = value;
  return TTime(std::fabs(days - std::trunc(days)));
}

TDateTime IncMonth(TDateTime value, int months) {
  int year = 0, month = 0, day = 0;
  DecodeDate(value, year, month, day);
  // Counts months from zero so that division and remainder give year and month. 31 January 2024
  // plus one is 24289, which is year 2024, remainder 1, so February, and the day drops to 29.
  const int total = year * 12 + (month - 1) + months;
  year = total / 12;
  month = total % 12 + 1;
  day = std::min(day, DaysInAMonth(year, month));
  // Raises for a year that left 1 to 9999, and also for the zeros DecodeDate gives for a value
  // outside its range.
  const double date = EncodeDate(year, month, day);
  const double time = TimeOf(value);
  // The time of day follows the sign rule of dates before 1899-12-30.
  return TDateTime(date < 0 ? date - time : date + time);
}

// Going by months gives 29 February the same clamping: it becomes 28 February in a common year.
TDateTime IncYear(TDateTime value, int years) { return IncMonth(value, years * 12); }

TDateTime Now() {
  // Takes date and time from one reading of the clock, so they cannot fall on different sides of
  // midnight.
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

TDate Date() { return DateOf(Now()); }
