#pragma once

// The class library's number patterns. A pattern has up to three sections
// separated by ";": for positive values, for negative values (written without
// their sign) and for zero; a missing or empty section falls back to the
// first, which then writes a negative value with "-". Inside a section "0" is
// a digit always written, "#" a digit written when significant, "." the
// decimal point, "," anywhere among the integer digits groups them in
// thousands, and text in single or double quotes, like any other character,
// stands as it is. The value is rounded to the section's decimals with halves
// away from zero; one that rounds to zero has no sign.
//   FormatFloat("0.00;-0.00", -1234.5)  -> "-1234.50"
//   FormatFloat("'MIN='#,##0.0#", 3)    -> "MIN=3.0"

#include "Currency.h"
#include "FormatSettings.h"
#include "PlatformExport.h"

#include <QString>

PLATFORM_API QString FormatFloat(const QString& format, double value,
                                 const TFormatSettings& settings = DefaultFormatSettings());
// As FormatFloat, exactly for money.
PLATFORM_API QString FormatCurr(const QString& format, Currency value,
                                const TFormatSettings& settings = DefaultFormatSettings());

// The pattern of a positive amount of money in the settings: the symbol
// before or after the grouped number with the currency decimals, with or
// without a blank ("¥,0.00" for the PRC settings); "," and "." inside the
// symbol are quoted.
PLATFORM_API QString CurrencyFormatPattern(const TFormatSettings& settings = DefaultFormatSettings());
