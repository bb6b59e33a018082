/*
 * Converts month counts to display text and back, with 13 standing for everything above twelve
 * months.
 */
#include "MonthCount.h"

#include "Platform/Conversions.h"

#include <algorithm>

namespace {

const QString kMonthUnit = QStringLiteral("个月");
const QString kAboveTwelve = QStringLiteral("12个月以上");

}  // namespace

int32_t MonthCountFromText(const QString& text) {
  QString number = text == kAboveTwelve ? QStringLiteral("13") : text;
  number.remove(kMonthUnit);
  // The text "20个月" gives 20, bounded to 13, which prints back as "12个月以上".
  return std::clamp(StrToIntDef(number.trimmed(), 0), 0, 13);
}

void MonthCountToText(int32_t months, QString& text) {
  if (months <= 0)
    text.clear();
  else if (months <= 12)
    text = QString::number(months) + kMonthUnit;
  else
    text = kAboveTwelve;
}
