/*
 * Keeps one settings object for the whole process, filled from constants and not from the
 * machine's locale. Both accessors return that same object, so a change made through
 * ProcessFormatSettings shows in every later DefaultFormatSettings call. No lock guards such
 * changes, so they belong before other threads start reading.
 */
#include "FormatSettings.h"

namespace {

TFormatSettings MakeDefaultSettings() {
  // TwoDigitYearCenturyWindow is not set below and keeps the 50 of its declaration.
  TFormatSettings s;
  s.DateSeparator = u'/';
  s.TimeSeparator = u':';
  s.DecimalSeparator = u'.';
  s.ThousandSeparator = u',';
  s.CurrencyString = QStringLiteral("¥");
  s.CurrencyFormat = 0;
  s.NegCurrFormat = 2;
  s.CurrencyDecimals = 2;
  s.ShortDateFormat = QStringLiteral("yyyy/M/d");
  s.LongDateFormat = QStringLiteral("yyyy'年'M'月'd'日'");
  s.ShortTimeFormat = QStringLiteral("H:mm");
  s.LongTimeFormat = QStringLiteral("H:mm:ss");
  s.TimeAMString = QStringLiteral("上午");
  s.TimePMString = QStringLiteral("下午");
  const QStringList months = {QStringLiteral("一月"), QStringLiteral("二月"),   QStringLiteral("三月"),
                              QStringLiteral("四月"), QStringLiteral("五月"),   QStringLiteral("六月"),
                              QStringLiteral("七月"), QStringLiteral("八月"),   QStringLiteral("九月"),
                              QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月")};
  s.ShortMonthNames = months;
  s.LongMonthNames = months;
  // Sunday is index 0, so a day number as Qt counts it, Monday 1 to Sunday 7, must be taken modulo
  // 7.
  s.ShortDayNames = {QStringLiteral("周日"), QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                     QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六")};
  s.LongDayNames = {QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"),
                    QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
                    QStringLiteral("星期六")};
  return s;
}

}  // namespace

TFormatSettings& ProcessFormatSettings() {
  // Built on the first call, so initialisers of other static objects can already use it.
  static TFormatSettings settings = MakeDefaultSettings();
  return settings;
}

const TFormatSettings& DefaultFormatSettings() { return ProcessFormatSettings(); }
