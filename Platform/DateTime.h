#pragma once

#include "PlatformExport.h"

// The class library's date and time: the number of days since 1899-12-30
// 00:00 in a double, its fraction being the time of day. Dates before
// 1899-12-30 are negative and their time of day is subtracted: -1.25 is
// 1899-12-29 06:00. A date-time converts to and from double freely, so the
// usual arithmetic holds (adding 1 is the next day, a difference is in days).
class TDateTime {
 public:
  constexpr TDateTime() = default;
  constexpr TDateTime(double days) : FDays(days) {}
  constexpr operator double() const { return FDays; }

 private:
  double FDays = 0;
};

// A date-time meant as a date, and one meant as a time of day: the same value,
// told apart by published properties (their type names are "TDate" and "TTime").
class TDate : public TDateTime {
 public:
  using TDateTime::TDateTime;
  constexpr TDate(TDateTime value) : TDateTime(value) {}
};

class TTime : public TDateTime {
 public:
  using TDateTime::TDateTime;
  constexpr TTime(TDateTime value) : TDateTime(value) {}
};

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerDay = HoursPerDay * 60;
inline constexpr int SecsPerDay = MinsPerDay * 60;
inline constexpr int MSecsPerDay = SecsPerDay * 1000;
// Days from 0001-01-01 to 1899-12-30.
inline constexpr int DateDelta = 693594;
// The earliest date-time the system uses: 0100-01-01 00:00:00.
inline constexpr TDateTime MinDateTime{-657434.0};

PLATFORM_API bool IsLeapYear(int year);
// 28 to 31; 0 for a month outside 1 to 12.
PLATFORM_API int DaysInAMonth(int year, int month);

// Years 1 to 9999; false for any invalid part.
PLATFORM_API bool TryEncodeDate(int year, int month, int day, TDateTime& value);
PLATFORM_API bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value);
// The date plus the time of day, following the sign rule above.
PLATFORM_API bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec,
                                    TDateTime& value);
// As the Try forms; raise EConvertError for invalid parts.
PLATFORM_API TDateTime EncodeDate(int year, int month, int day);
PLATFORM_API TDateTime EncodeTime(int hour, int min, int sec, int msec);
PLATFORM_API TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);

// The parts of a value; the time is rounded to the millisecond. A value before
// 0001-01-01 gives all zeros.
PLATFORM_API void DecodeDate(TDateTime value, int& year, int& month, int& day);
PLATFORM_API void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
// 1 for Sunday to 7 for Saturday.
PLATFORM_API int DayOfWeek(TDateTime value);

// The value without its time of day, and the time of day alone.
PLATFORM_API TDate DateOf(TDateTime value);
PLATFORM_API TTime TimeOf(TDateTime value);

// The value moved by whole months (years), keeping its time of day; a day
// past the end of the target month becomes its last day (31 January plus one
// month is 28 or 29 February). Raises EConvertError past the years 1 to 9999.
PLATFORM_API TDateTime IncMonth(TDateTime value, int months = 1);
PLATFORM_API TDateTime IncYear(TDateTime value, int years = 1);

// The local clock.
PLATFORM_API TDateTime Now();
PLATFORM_API TDate Date();
