#pragma once

// The number of months of an equity-incentive income and its display text
// ("3个月", "12个月以上"), as the stock-option item and the import of its
// month column use them.

#include <QString>

#include <cstdint>

// "12个月以上" is 13; otherwise every "个月" is dropped and the rest read as a
// whole number (0 when unreadable), bounded to 0 .. 13.
int32_t MonthCountFromText(const QString& text);
// Empty for 0 or less, "n个月" for 1 to 12, "12个月以上" for 13 or more.
void MonthCountToText(int32_t months, QString& text);
