#pragma once

#include "Platform/Currency.h"
#include "Platform/Format.h"

#include <QString>

// Builds an SQL text like Format, where every occurrence of the token (its
// letters in either case) takes the next argument as text, doubles each
// single quote in it and puts it between single quotes. Other placeholders
// format as usual ("%.2f" of money with "." as decimal separator); a literal
// "%" is written "%%". Raises EConvertError when the arguments do not fit.
QString FormatSQL(const QString& format, TFormatArgs args, const QString& token = QStringLiteral("%q"));

// A text as an SQL string literal: in single quotes, inner quotes doubled.
QString QuotedSQLText(const QString& text);

// An amount as the statements store it when they bind it: two decimals,
// halves rounded away from zero, the value "%.2f" would write.
double StoredAmount(Currency value);
