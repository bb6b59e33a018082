/*
 * Turns date text into a TDateTime in two stages. A quick reader handles the fixed forms by
 * position; whatever it refuses goes through the general rules, which split off a time, bring the
 * separators to "-" and read the parts. Both stages end in TryEncodeDateTime, whose result decides
 * whether the numbers make a date.
 */
#include "DateText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// "yyyy-MM-dd", the form the tables keep their dates in, and the months
// "yyyyMM" and "yyyy-MM" (their first day): read without the general rules,
// as a load reads two dates for every row and an import a month.
bool ParseStoredDate(const QString& text, TDateTime& value) {
  // Start positions of year, month and day in "yyyy-MM-dd". Six characters have no dash, so the
  // month starts at 4: "202403" gives 2024, 3 and the preset day 1.
  int starts[3] = {0, 5, 8};
  int count = 3;
  if (text.size() == 6) {
    starts[1] = 4;
    count = 2;
  } else if (text.size() == 7 && text[4] == u'-') {
    count = 2;
  } else if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') {
    return false;
  }
  int fields[3] = {0, 0, 1};
  const int lengths[3] = {4, 2, 2};
  for (int f = 0; f < count; ++f) {
    fields[f] = 0;
    for (int i = starts[f]; i < starts[f] + lengths[f]; ++i) {
      const char16_t c = text[i].unicode();
      // A false here only passes the text on: "2024-3" also has six characters, stops at the dash
      // and is then read by the general rules.
      if (c < u'0' || c > u'9') return false;
      fields[f] = fields[f] * 10 + (c - u'0');
    }
  }
  return TryEncodeDateTime(fields[0], fields[1], fields[2], 0, 0, 0, 0, value);
}

}  // namespace

bool ParseDateText(const QString& text, TDateTime& value) {
  if (ParseStoredDate(text, value)) return true;
  QString t = text.trimmed();
  QString time;
  // The text is already trimmed, so a blank found here separates the date from a time, as in
  // "2024/3/5 08:30".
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
    // "2024年3月5日" becomes "2024-3-5". "2024年3月" becomes "2024-3-", whose trailing dash must go or
    // the split would yield an empty third part.
    for (const QChar sep : {QChar(u'年'), QChar(u'月'), QChar(u'/'), QChar(u'.')}) t.replace(sep, QLatin1Char('-'));
    t.remove(QChar(u'日'));
    if (t.endsWith(QLatin1Char('-'))) t.chop(1);
    const QStringList parts = t.split(QLatin1Char('-'));
    if (parts.size() < 2 || parts.size() > 3) return false;
    bool ok = true;
    for (const QString& part : parts)
      if (!digitsOnly.match(part).hasMatch()) ok = false;
    // The year needs four digits, so "24-3-5" is refused and no century is assumed.
    if (!ok || parts[0].size() != 4) return false;
    year = parts[0].toInt();
    month = parts[1].toInt();
    if (parts.size() == 3) day = parts[2].toInt();
  }
  int hour = 0, minute = 0, second = 0;
  if (!time.isEmpty()) {
    const QStringList parts = time.split(QLatin1Char(':'));
    // Hours and minutes are both required; seconds default to 0.
    if (parts.size() < 2 || parts.size() > 3) return false;
    bool ok = true;
    for (const QString& part : parts)
      if (!digitsOnly.match(part).hasMatch()) ok = false;
    if (!ok) return false;
    hour = parts[0].toInt();
    minute = parts[1].toInt();
    if (parts.size() == 3) second = parts[2].toInt();
  }
  return TryEncodeDateTime(year, month, day, hour, minute, second, 0, value);
}
