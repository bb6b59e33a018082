#include "ManagerText.h"

#include "Platform/Exceptions.h"

int32_t StrToInt(const QString& text) {
  bool ok = false;
  const int32_t value = text.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return value;
}

double StrToFloatDef0(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? value : 0;
}

QString MonthDisplayText(const QString& month) {
  if (month.size() != 6) return month;
  return month.left(4) + QStringLiteral("年") + month.mid(4, 2) + QStringLiteral("月");
}

QString PercentText(const QString& value) {
  bool ok = false;
  const double number = value.trimmed().toDouble(&ok);
  return (ok ? QString::number(number, 'g', 15) : value) + QLatin1Char('%');
}

bool InBarList(const QString& text, const char16_t* list) {
  return QString::fromUtf16(list).contains(QLatin1Char('|') + text + QLatin1Char('|'));
}
