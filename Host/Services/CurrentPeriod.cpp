/*
 * Holds the income month as the date of its first day and derives the withholding month from it as
 * the month after, so the two cannot drift apart. A change is parsed first and stored only when
 * valid; otherwise the month stays and the reason goes into the error list.
 */
#include "CurrentPeriod.h"

#include "Common/Framework/HostObjects.h"

namespace {

// "yyyyMM"; asked for every new tax item, so written without a date pattern.
QString MonthText(const QDate& firstDay) {
  const int year = firstDay.year();
  const int month = firstDay.month();
  // An income month of 999912 has its withholding month in year 10000, which gives an empty text.
  if (year < 0 || year > 9999) return {};
  const auto digit = [](int n) { return QChar(u'0' + n % 10); };
  const QChar text[] = {digit(year / 1000), digit(year / 100), digit(year / 10),
                        digit(year),        digit(month / 10), digit(month)};
  return QString(text, 6);
}

}  // namespace

TCurrentPeriod::TCurrentPeriod() {
  const QDate today = QDate::currentDate();
  // Stepping back from the first day also crosses the year: any day in January 2024 gives
  // 2023-12-01.
  FIncomeMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
}

QDate TCurrentPeriod::ParseMonth(const QString& month) {
  const QString text = month.trimmed();
  if (text.size() != 6) return {};
  for (const QChar c : text)
    if (!c.isDigit()) return {};
  // Month 00 or 13 passes the digit check but makes an invalid date, which callers test with
  // isValid.
  return QDate(text.left(4).toInt(), text.mid(4).toInt(), 1);
}

QString TCurrentPeriod::GetIncomeMonth() { return MonthText(FIncomeMonth); }

QString TCurrentPeriod::GetWithholdingMonth() { return MonthText(FIncomeMonth.addMonths(1)); }

IntfPtr<IErrorInfo> TCurrentPeriod::GetErrorInfo() {
  // Made on first request and then kept, so callers share one list that the next change clears.
  if (!FErrorInfo) CreateErrorInfo(FErrorInfo);
  return FErrorInfo;
}

bool TCurrentPeriod::ChangeIncomeMonth(const QString& month, int32_t, IProgressView*) {
  const IntfPtr<IErrorInfo> errors = GetErrorInfo();
  if (errors) errors->Clear();
  const QDate firstDay = ParseMonth(month);
  if (!firstDay.isValid()) {
    if (errors) errors->Add(kMessageErrorCode, QStringLiteral("所得月份[%1]无效，应为六位的年月。").arg(month));
    return false;
  }
  FIncomeMonth = firstDay;
  return true;
}
