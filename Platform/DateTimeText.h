#pragma once

#include "DateTime.h"
#include "FormatSettings.h"
#include "PlatformExport.h"

#include <QString>
#include <QStringView>

// Date and time text, as the class library writes and reads it.

// Formats a value. Specifiers, letters in either case: y/yy (two-digit year),
// yyyy, m, mm (month; minutes right after an hour), mmm, mmmm (month names),
// d, dd, ddd, dddd (day names), ddddd (short date), dddddd (long date), h, hh,
// n, nn, s, ss, z, zzz, t (short time), tt (long time), c (short date and long
// time), am/pm, a/p, ampm (12-hour clock), "/" and ":" (the separators), and
// text in single or double quotes, written as it stands. Any other character
// is written as it stands. "yyyy-MM-dd hh:mm:ss" gives "2024-01-05 08:30:00".
PLATFORM_API QString FormatDateTime(QStringView format, TDateTime value,
                                    const TFormatSettings& settings = DefaultFormatSettings());

// Reads a date, optionally followed by a time, or a time alone. The date is
// two or three numbers separated by the settings' date separator, in the
// order of the short date format (a missing year is the current one, a year
// of one or two digits falls within the century window); the time is hours
// with optional minutes, seconds and milliseconds separated by the time
// separator and the decimal point, with an optional AM or PM marker before or
// after it. Blanks around the parts are skipped.
PLATFORM_API bool TryStrToDateTime(QStringView text, TDateTime& value,
                                   const TFormatSettings& settings = DefaultFormatSettings());
// As TryStrToDateTime; raises EConvertError "'<text>' is not a valid date and time".
PLATFORM_API TDateTime StrToDateTime(QStringView text, const TFormatSettings& settings = DefaultFormatSettings());
