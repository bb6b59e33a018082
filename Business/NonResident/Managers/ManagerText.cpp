/*
 * Turns months and rates into display text and matches texts against bar lists or without regard
 * to case, keeping no state between calls.
 */
#include "ManagerText.h"

#include "Platform/Conversions.h"

QString MonthDisplayText(const QString& month) {
  if (month.size() != 6) return month;
  return month.left(4) + QStringLiteral("年") + month.mid(4, 2) + QStringLiteral("月");
}

QString PercentText(const QString& value) {
  double number = 0;
  return (TryStrToFloat(value, number) ? QString::number(number, 'g', 15) : value) + QLatin1Char('%');
}

bool InBarList(const QString& text, const char16_t* list) {
  return QString::fromUtf16(list).contains(QLatin1Char('|') + text + QLatin1Char('|'));
}

bool SameCode(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x == y) continue;
    if (x >= 0x80 || y >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
    // Setting this bit lowers an ASCII capital; the letter range then rejects pairs such as "@"
    // and "`", which differ in that bit alone.
    const char16_t lower = x | 0x20;
    if (lower != (y | 0x20) || lower < u'a' || lower > u'z') return false;
  }
  return true;
}
