#include "FennickCalendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

struct TDayName {
  int Month;
  int Day;
  const char16_t* Name;
};

// clang-format off
constexpr TDayName kHolidays[] = {
    {1, 1, u"元旦"}, {5, 1, u"劳动节"}, {10, 1, u"国庆节"},
};
constexpr TDayName kLunarFestivals[] = {
    {1, 1, u"春节"}, {1, 15, u"元宵节"}, {5, 5, u"端午节"}, {7, 7, u"七夕节"}, {8, 15, u"中秋节"}, {9, 9, u"重阳节"},
};
// clang-format on

// One Chinese calendar per thread, on Greenwich time, so that noon of a day
// names that day.
icu::Calendar* ChineseCalendar() {
  thread_local std::unique_ptr<icu::Calendar> calendar = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> c(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status)) c.reset();
    return c;
  }();
  return calendar.get();
}

// The lunar month and day of a date; false when the calendar cannot tell or
// the month is a leap month (no festival falls in one).
bool LunarDate(TDateTime day, int& month, int& dayOfMonth) {
  icu::Calendar* calendar = ChineseCalendar();
  if (!calendar) return false;
  // Days since 1899-12-30 to milliseconds since 1970-01-01, at noon.
  constexpr double kUnixEpoch = 25569;
  const double noon = (static_cast<double>(DateOf(day)) - kUnixEpoch + 0.5) * 86400000.0;
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(noon, status);
  const bool leap = calendar->get(UCAL_IS_LEAP_MONTH, status) != 0;
  month = calendar->get(UCAL_MONTH, status) + 1;
  dayOfMonth = calendar->get(UCAL_DATE, status);
  return U_SUCCESS(status) && !leap;
}

QString Find(const TDayName* names, int count, int month, int day) {
  for (int i = 0; i < count; ++i)
    if (names[i].Month == month && names[i].Day == day) return QString::fromUtf16(names[i].Name);
  return {};
}

}  // namespace

QString Holiday(TDateTime day) {
  int year = 0, month = 0, dayOfMonth = 0;
  DecodeDate(day, year, month, dayOfMonth);
  return Find(kHolidays, std::size(kHolidays), month, dayOfMonth);
}

QString GetLunarHolDay(TDateTime day) {
  int month = 0, dayOfMonth = 0;
  if (LunarDate(day, month, dayOfMonth)) {
    const QString name = Find(kLunarFestivals, std::size(kLunarFestivals), month, dayOfMonth);
    if (!name.isEmpty()) return name;
  }
  // New Year's Eve: the day before the first of the first month.
  if (LunarDate(static_cast<double>(day) + 1, month, dayOfMonth) && month == 1 && dayOfMonth == 1)
    return QStringLiteral("除夕");
  return {};
}
