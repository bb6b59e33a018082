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
// Codes compared without regard to case, as QString::compare does; texts of
// other lengths never match, and plain ASCII is compared without folding.
bool SameCode(const QString& a, const QString& b);
