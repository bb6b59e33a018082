// The managers' small text rules.

#include "Business/NonResident/Managers/ManagerText.h"

#include <gtest/gtest.h>

// Qt's own compare gives the expected answer, so the table needs no results. It includes
// non-letters 32 code points apart ("@" and "`", "[" and "{") and the Kelvin sign, which folds to
// "k".
TEST(SameCode, MatchesAsACaseBlindCompareDoes) {
  const struct {
    const char* a;
    const char* b;
  } cases[] = {
      {"0401", "0401"}, {"0401", "0402"}, {"0401", "040"}, {"", ""},   {"abc", "ABC"},  {"aBc", "AbD"},
      {"@", "`"},       {"[", "{"},       {"Ä", "ä"},      {"Ä", "Ö"}, {"K", "\u212A"}, {"x0", "X0"},
  };
  for (const auto& c : cases) {
    const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
    SCOPED_TRACE(a.toStdString() + " | " + b.toStdString());
    EXPECT_EQ(SameCode(a, b), a.compare(b, Qt::CaseInsensitive) == 0);
  }
}
