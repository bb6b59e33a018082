#pragma once

// The lenient date parsers of the business code and their shared settings.

#include "Platform/DateTime.h"
#include "Platform/FormatSettings.h"

#include <QString>

// The user's settings with "-" and ":" as separators, no AM and PM strings,
// long date format "yyyy-mm-dd", short date format "yyyy-m-d" and short time
// format "hh:nn:ss". Made once for the module.
const TFormatSettings& BusinessFormatSettings();

// The date-time of a text, also when written as eight digits "YYYYMMDD", with
// 年, 月 and 日, or with "." or "/" between the parts; a time behind the date
// is kept. A text that is no date is logged ("<cleaned text>转为日期失败，当前
// 日期格式：<short date format>") and raises EConvertError.
TDateTime StrToDateTimeEx(const QString& text);
TDateTime StrToDateEx(const QString& text);
TDateTime StrToTimeEx(const QString& text);

// As StrToDateTimeEx, but a text that is no date gives the default, silently.
TDateTime StrToDateTimeDefEx(const QString& text, TDateTime defaultValue);
TDateTime StrToDateDefEx(const QString& text, TDateTime defaultValue);
