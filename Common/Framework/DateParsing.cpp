/*
 * Parses dates in stages, from strict to lenient. The text is first tried as it stands under the
 * default settings; only when that fails does CleanDateText reduce it to digits, blanks, colons
 * and two dashes for another try with the business settings. The raising and the defaulting
 * parsers share these steps and differ in how they end.
 */
#include "DateParsing.h"

#include "TraceHelpers.h"

#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

namespace {

TFormatSettings MakeBusinessFormatSettings() {
  TFormatSettings s = DefaultFormatSettings();
  s.DateSeparator = u'-';
  s.TimeSeparator = u':';
  s.TimeAMString.clear();
  s.TimePMString.clear();
  s.LongDateFormat = QStringLiteral("yyyy-mm-dd");
  s.ShortDateFormat = QStringLiteral("yyyy-m-d");
  s.ShortTimeFormat = QStringLiteral("hh:nn:ss");
  return s;
}

// The text brought into the form "year-month-day[ time]": eight characters
// without separators are taken as YYYYMMDD; otherwise ".", "/", 年 and 月
// become "-" and 日 goes. Then only digits, blanks, ":" and the first two "-"
// are kept.
QString CleanDateText(const QString& text) {
  QString s;
  const bool hasSeparator = text.contains(u'-') || text.contains(u'/') || text.contains(u'.');
  // "20240315" becomes "2024-03-15" here.
  if (text.size() == 8 && !hasSeparator) {
    s = text.left(4) + u'-' + text.mid(4, 2) + u'-' + text.mid(6, 2);
  } else {
    s = text.trimmed();
    // "2024年3月5日 10:20" becomes "2024-3-5 10:20"; 日 is removed rather than replaced, since a dash
    // there would be left hanging behind the day.
    for (QChar c : {QChar(u'.'), QChar(u'/'), QChar(u'年'), QChar(u'月')}) s.replace(c, u'-');
    s.remove(u'日');
  }
  QString cleaned;
  cleaned.reserve(s.size());
  int dashes = 0;
  for (QChar c : s) {
    if ((c >= u'0' && c <= u'9') || c == u' ' || c == u':')
      cleaned += c;
    else if (c == u'-' && ++dashes <= 2)
      cleaned += c;
  }
  return cleaned;
}

}  // namespace

const TFormatSettings& BusinessFormatSettings() {
  // Built on the first call from a copy of the default settings, so later changes to those are not
  // picked up.
  static const TFormatSettings settings = MakeBusinessFormatSettings();
  return settings;
}

TDateTime StrToDateTimeEx(const QString& text) {
  TDateTime value;
  if (TryStrToDateTime(text, value)) return value;
  const QString cleaned = CleanDateText(text);
  // The business settings go first because the cleaned text is in year-month-day order.
  if (TryStrToDateTime(cleaned, value, BusinessFormatSettings()) || TryStrToDateTime(cleaned, value)) return value;
  LogMessage(QStringLiteral("%1转为日期失败，当前日期格式：%2").arg(cleaned, DefaultFormatSettings().ShortDateFormat));
  throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(cleaned));
}

// The time part is not cut off; the result equals that of StrToDateTimeEx.
TDateTime StrToDateEx(const QString& text) { return StrToDateTimeEx(text); }

TDateTime StrToTimeEx(const QString& text) { return StrToDateTimeEx(text); }

TDateTime StrToDateTimeDefEx(const QString& text, TDateTime defaultValue) {
  TDateTime value;
  if (TryStrToDateTime(text, value)) return value;
  // Cleaned text is tried with the business settings alone here, without the second attempt under
  // the default settings.
  if (TryStrToDateTime(CleanDateText(text), value, BusinessFormatSettings())) return value;
  return defaultValue;
}

TDateTime StrToDateDefEx(const QString& text, TDateTime defaultValue) { return StrToDateTimeDefEx(text, defaultValue); }
