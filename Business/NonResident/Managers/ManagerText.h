#pragma once

// Small text rules the managers share.

#include <QString>

// "yyyyMM" as "yyyy年MM月"; other lengths stay as they are.
QString MonthDisplayText(const QString& month);
// A rate with "%": a number in its shortest form ("20.00" shows as "20%"),
// any other text as it stands.
QString PercentText(const QString& value);
// "|1|TRUE|...|" style membership of a text enclosed in "|".
bool InBarList(const QString& text, const char16_t* list);
