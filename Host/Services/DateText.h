#pragma once

// Date texts of the base functions.

#include "Platform/DateTime.h"

#include <QString>

// "yyyyMM", "yyyyMMdd", "yyyy-MM-dd", "yyyy-MM", "yyyy/M/d", "yyyy.M.d" and
// the forms with 年, 月 and 日, each optionally followed by a blank and
// "hh:mm[:ss]". A month alone gives its first day. False for other text.
bool ParseDateText(const QString& text, TDateTime& value);
