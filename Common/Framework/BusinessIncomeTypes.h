#pragma once

// The withholding agent's registration types that file business-income
// returns: each code framed by commas, so that a code framed the same way
// is looked up as a part of the text.

#include <QString>

inline QString BusinessIncomeTypes() {
  return QStringLiteral(",410,411,412,413,171,523,420,421,422,423,522,172,290,390,");
}

// Whether a registration type code is one of them.
inline bool HasBusinessIncome(const QString& registrationType) {
  return !registrationType.isEmpty() &&
         BusinessIncomeTypes().contains(QLatin1Char(',') + registrationType + QLatin1Char(','));
}
