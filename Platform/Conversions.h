#pragma once

// The class library's conversions of text to numbers. Integers: blanks
// before the number, an optional sign, decimal digits or hexadecimal ones
// after "$" or "0x", nothing after the last digit, within the 32-bit range
// (a hexadecimal value up to $FFFFFFFF, taken as its two's complement), or
// the 64-bit range for the Int64 ones.
// Floating-point values: the rules of TDecimalText, "." as the decimal point
// whatever the machine's locale, blanks allowed before and after.

#include "PlatformExport.h"

#include <QString>

#include <cstdint>

// The value of the text; false, with value untouched, when it is none.
PLATFORM_API bool TryStrToInt(const QString& text, int32_t& value);
// Raises EConvertError "'text' is not a valid integer value".
PLATFORM_API int32_t StrToInt(const QString& text);
PLATFORM_API int32_t StrToIntDef(const QString& text, int32_t defaultValue);
PLATFORM_API bool TryStrToInt64(const QString& text, int64_t& value);
PLATFORM_API int64_t StrToInt64(const QString& text);
PLATFORM_API int64_t StrToInt64Def(const QString& text, int64_t defaultValue);

PLATFORM_API bool TryStrToFloat(const QString& text, double& value);
// Raises EConvertError "'text' is not a valid floating point value", also
// for a value beyond the range of a double.
PLATFORM_API double StrToFloat(const QString& text);
PLATFORM_API double StrToFloatDef(const QString& text, double defaultValue);
