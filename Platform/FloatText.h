#pragma once

#include "PlatformExport.h"

#include <QString>

// A floating-point value with exactly `decimals` decimals, as the format
// "#0.00" writes it for two: "." as the decimal point, no thousands
// separator, at least one integer digit. The value is taken to 18 significant
// digits, then rounded with halves away from zero; a value that rounds to
// zero has no sign. NaN and infinities give "NAN", "INF" and "-INF".
PLATFORM_API QString FormatFloatFixed(double value, int decimals);
