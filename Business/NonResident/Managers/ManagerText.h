#pragma once

// Small text rules the managers share.

#include <QString>

// The rule and line end of the managers' report files.
inline const QString kReportRule = QString(51, QLatin1Char('='));
inline const QString kCRLF = QStringLiteral("\r\n");

// "yyyyMM" as "yyyy年MM月"; other lengths stay as they are.
QString MonthDisplayText(const QString& month);
// A rate with "%": a number in its shortest form ("20.00" shows as "20%"),
// any other text as it stands.
QString PercentText(const QString& value);
// "|1|TRUE|...|" style membership of a text enclosed in "|".
bool InBarList(const QString& text, const char16_t* list);
