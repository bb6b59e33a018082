#pragma once

#include "PlatformExport.h"

#include <QString>
#include <QStringList>

// The regional settings that date and time text is written and read with.
struct TFormatSettings {
  QChar DateSeparator;
  QChar TimeSeparator;
  QChar DecimalSeparator;
  QString ShortDateFormat;
  QString LongDateFormat;
  QString ShortTimeFormat;
  QString LongTimeFormat;
  QString TimeAMString;
  QString TimePMString;
  QStringList ShortMonthNames;  // 12, January first
  QStringList LongMonthNames;
  QStringList ShortDayNames;  // 7, Sunday first
  QStringList LongDayNames;
  // Two-digit years fall within this many years before the current one and
  // 100 minus this many after it.
  int TwoDigitYearCenturyWindow = 50;
  // Money: the symbol, where it stands (0 "¥1", 1 "1¥", 2 "¥ 1", 3 "1 ¥"),
  // the negative form's order (as the class library numbers them, 2 "¥-1")
  // and the decimals; and the thousands separator of every number.
  QString CurrencyString;
  int CurrencyFormat = 0;
  int NegCurrFormat = 2;
  int CurrencyDecimals = 2;
  QChar ThousandSeparator;
};

// The user's regional settings. They are the Chinese (PRC) settings on every
// machine, so that what the system writes and reads never depends on where it
// runs: dates "yyyy/M/d", long dates "yyyy'年'M'月'd'日'", times "H:mm:ss",
// "上午" and "下午", "." as the decimal point, "," between thousands, money
// "¥" before the number without a blank, with 2 decimals.
PLATFORM_API const TFormatSettings& DefaultFormatSettings();
// The same settings, to change for the whole process (a program that starts
// the client without its host sets the conventions the client expects).
PLATFORM_API TFormatSettings& ProcessFormatSettings();
