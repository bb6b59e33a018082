#pragma once

// Date texts of the base functions.

#include <QDateTime>
#include <QString>

// "yyyyMM", "yyyyMMdd", "yyyy-MM-dd", "yyyy-MM", "yyyy/M/d", "yyyy.M.d" and
// the forms with 年, 月 and 日, each optionally followed by a blank and
// "hh:mm[:ss]". A month alone gives its first day. Invalid for other text.
QDateTime ParseDateText(const QString& text);

// A date and time in a pattern of the class library's kind: "yyyy", "yy",
// "m"/"mm" (month; minutes right after an hour), "d"/"dd", "h"/"hh",
// "n"/"nn", "s"/"ss", "zzz", letters in either case, text in quotes kept
// as it stands, every other character literal.
QString FormatDateTimeText(const QDateTime& value, const QString& pattern);
