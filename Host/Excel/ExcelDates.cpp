#include "ExcelDates.h"

#include <QDate>

#include <cmath>

TDateKind BuiltInDateKind(int id) {
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57 || id == 58)
    return TDateKind::Date;
  if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56)
    return TDateKind::Time;
  if (id == 22) return TDateKind::DateTime;
  return TDateKind::None;
}

// Whether a number format shows a date, a time or both: its first section,
// without quoted texts, escaped characters and bracketed parts, holds y, d or m
// (a month unless it stands with hours or seconds), or h or s.
TDateKind CustomDateKind(const QString& code) {
  QString plain;
  bool elapsed = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar ch = code[i];
    if (ch == u';') break;
    if (ch == u'"') {
      i = code.indexOf(u'"', i + 1);
      if (i < 0) break;
    } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
      ++i;
    } else if (ch == u'[') {
      const qsizetype end = code.indexOf(u']', i + 1);
      const QString inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
      if (!inside.isEmpty() && inside.count(inside[0]) == inside.size() && QStringLiteral("hms").contains(inside[0]))
        elapsed = true;
      if (end < 0) break;
      i = end;
    } else {
      plain += ch.toLower();
    }
  }
  plain.remove(QStringLiteral("am/pm")).remove(QStringLiteral("a/p"));
  const bool time = elapsed || plain.contains(u'h') || plain.contains(u's');
  const bool date = plain.contains(u'y') || plain.contains(u'd') || (plain.contains(u'm') && !time);
  if (date && time) return TDateKind::DateTime;
  if (date) return TDateKind::Date;
  return time ? TDateKind::Time : TDateKind::None;
}

TExcelValue DatedValue(double serial, TDateKind kind, bool date1904) {
  if (kind == TDateKind::None || serial < 0 || serial > 2958465.0) return serial;  // not a date of 1900..9999
  qint64 days = static_cast<qint64>(std::floor(serial));
  qint64 seconds = std::llround((serial - static_cast<double>(days)) * 86400.0);
  if (seconds >= 86400) {
    ++days;
    seconds -= 86400;
  }
  QString dateText;
  if (date1904) {
    dateText = QDate(1904, 1, 1).addDays(days).toString(u"yyyy-MM-dd");
  } else if (days == 60) {
    dateText = QStringLiteral("1900-02-29");  // the day the 1900 date system counts although it never was
  } else {
    dateText = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days).toString(u"yyyy-MM-dd");
  }
  const QString timeText = QStringLiteral("%1:%2:%3")
                               .arg(seconds / 3600, 2, 10, QChar(u'0'))
                               .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
                               .arg(seconds % 60, 2, 10, QChar(u'0'));
  if (kind == TDateKind::Time) return timeText;
  if (kind == TDateKind::Date) return dateText;
  return QString(dateText + u' ' + timeText);
}
