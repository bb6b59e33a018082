#include "CurrentPeriod.h"

namespace {

QString MonthText(const QDate& firstDay) { return firstDay.toString(QStringLiteral("yyyyMM")); }

}  // namespace

TCurrentPeriod::TCurrentPeriod() {
  const QDate today = QDate::currentDate();
  FIncomeMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
}

QDate TCurrentPeriod::ParseMonth(const QString& month) {
  const QString text = month.trimmed();
  if (text.size() != 6) return {};
  for (const QChar c : text)
    if (!c.isDigit()) return {};
  return QDate(text.left(4).toInt(), text.mid(4).toInt(), 1);
}

QString TCurrentPeriod::GetIncomeMonth() { return MonthText(FIncomeMonth); }

QString TCurrentPeriod::GetWithholdingMonth() { return MonthText(FIncomeMonth.addMonths(1)); }

bool TCurrentPeriod::ChangeIncomeMonth(const QString& month, int32_t, IProgressView*) {
  const QDate firstDay = ParseMonth(month);
  if (!firstDay.isValid()) return false;
  FIncomeMonth = firstDay;
  return true;
}
