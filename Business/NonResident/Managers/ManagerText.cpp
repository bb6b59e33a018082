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
