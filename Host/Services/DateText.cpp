#include "DateText.h"

#include <QRegularExpression>

QDateTime ParseDateText(const QString& text) {
  QString t = text.trimmed();
  QString time;
  const qsizetype blank = t.indexOf(QLatin1Char(' '));
  if (blank > 0) {
    time = t.mid(blank + 1).trimmed();
    t = t.left(blank);
  }
  int year = 0, month = 0, day = 1;
  static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
  if (digitsOnly.match(t).hasMatch() && (t.size() == 6 || t.size() == 8)) {
    year = t.left(4).toInt();
    month = t.mid(4, 2).toInt();
    if (t.size() == 8) day = t.mid(6, 2).toInt();
  } else {
    for (const QChar sep : {QChar(u'年'), QChar(u'月'), QChar(u'/'), QChar(u'.')}) t.replace(sep, QLatin1Char('-'));
    t.remove(QChar(u'日'));
    if (t.endsWith(QLatin1Char('-'))) t.chop(1);
    const QStringList parts = t.split(QLatin1Char('-'));
    if (parts.size() < 2 || parts.size() > 3) return {};
    bool ok = true;
    for (const QString& part : parts)
      if (!digitsOnly.match(part).hasMatch()) ok = false;
    if (!ok || parts[0].size() != 4) return {};
    year = parts[0].toInt();
    month = parts[1].toInt();
    if (parts.size() == 3) day = parts[2].toInt();
  }
  const QDate date(year, month, day);
  if (!date.isValid()) return {};
  QTime clock(0, 0);
  if (!time.isEmpty()) {
    clock = QTime::fromString(time, QStringLiteral("h:m:s"));
    if (!clock.isValid()) clock = QTime::fromString(time, QStringLiteral("h:m"));
    if (!clock.isValid()) return {};
  }
  return QDateTime(date, clock);
}

QString FormatDateTimeText(const QDateTime& value, const QString& pattern) {
  const QDate d = value.date();
  const QTime t = value.time();
  QString out;
  bool afterHour = false;
  qsizetype i = 0;
  const auto runOf = [&pattern](qsizetype at) {
    qsizetype n = 1;
    while (at + n < pattern.size() && pattern[at + n].toLower() == pattern[at].toLower()) ++n;
    return n;
  };
  const auto number = [](int v, qsizetype width) { return QStringLiteral("%1").arg(v, static_cast<int>(width), 10, QLatin1Char('0')); };
  while (i < pattern.size()) {
    const QChar c = pattern[i];
    const char16_t lower = c.toLower().unicode();
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      const qsizetype close = pattern.indexOf(c, i + 1);
      const qsizetype end = close < 0 ? pattern.size() : close;
      out += pattern.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    const qsizetype n = runOf(i);
    switch (lower) {
      case u'y':
        out += n <= 2 ? number(d.year() % 100, 2) : number(d.year(), 4);
        break;
      case u'm':
        out += afterHour ? number(t.minute(), n >= 2 ? 2 : 1) : number(d.month(), n >= 2 ? 2 : 1);
        afterHour = false;
        break;
      case u'd':
        out += number(d.day(), n >= 2 ? 2 : 1);
        break;
      case u'h':
        out += number(t.hour(), n >= 2 ? 2 : 1);
        afterHour = true;
        i += n;
        continue;
      case u'n':
        out += number(t.minute(), n >= 2 ? 2 : 1);
        break;
      case u's':
        out += number(t.second(), n >= 2 ? 2 : 1);
        break;
      case u'z':
        out += number(t.msec(), 3);
        break;
      default:
        out += pattern.mid(i, n);
        i += n;
        continue;  // a separator keeps "h:m" reading as minutes
    }
    if (lower != u'h') afterHour = false;
    i += n;
  }
  return out;
}
