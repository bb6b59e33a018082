/*
 * Sets one key in a text of key=value pairs, in two ways. Both escape the value first, so that its
 * separators cannot split the text, then look for the key without regard to case and either
 * replace the first match or append a pair.
 */
#include "ParamTextWriters.h"

#include <QStringList>

// For example "a=b;c" becomes "a&eq%b&lim%c".
QString EscapeParamValue(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('='), QStringLiteral("&eq%"));
  escaped.replace(QLatin1Char(';'), QStringLiteral("&lim%"));
  return escaped;
}

// Setting b to 3 in "a=1;B=2" gives "a=1;B=3;", with the key's old spelling kept. Setting c to 3
// in "a=1" gives "a=1;c=3". The key itself is written unescaped.
QString SetParamText(const QString& params, const QString& key, const QString& value) {
  const QString escaped = EscapeParamValue(value);
  if (params.isEmpty()) return key + QLatin1Char('=') + escaped;
  QStringList pairs = params.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (QString& pair : pairs) {
    if (pair.section(QLatin1Char('='), 0, 0).compare(key, Qt::CaseInsensitive) != 0) continue;
    pair = pair.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + escaped;
    QString rebuilt;
    for (const QString& p : pairs) rebuilt += p + QLatin1Char(';');
    return rebuilt;
  }
  const QString pair = key + QLatin1Char('=') + escaped;
  return params.endsWith(QLatin1Char(';')) ? params + pair : params + QLatin1Char(';') + pair;
}

QString SetParamTextEx(const QString& params, const QString& key, const QString& value) {
  const QString text = params.trimmed();
  const QString escapedKey = EscapeParamValue(key);
  const QString pair = escapedKey + QLatin1Char('=') + EscapeParamValue(value);
  if (escapedKey.isEmpty()) return text;
  if (text.isEmpty()) return pair;

  // The leading ";" lets the first pair match like the others and keeps the key "b" from matching
  // inside "ab=".
  const QString work = QLatin1Char(';') + text;
  qsizetype match = work.indexOf(QLatin1Char(';') + escapedKey + QLatin1Char('='), 0, Qt::CaseInsensitive);
  if (match < 0) {
    // A key without "=": only where it ends its pair.
    const QString bare = QLatin1Char(';') + escapedKey;
    // With the key "ab" in "abc;ab" the first hit is followed by "c" and is skipped; the second
    // ends the text and matches.
    for (qsizetype at = work.indexOf(bare, 0, Qt::CaseInsensitive); at >= 0;
         at = work.indexOf(bare, at + 1, Qt::CaseInsensitive)) {
      const qsizetype end = at + bare.size();
      if (end == work.size() || work.at(end) == QLatin1Char(';')) {
        match = at;
        break;
      }
    }
  }
  if (match < 0) return text + QLatin1Char(';') + pair;

  // Setting b to 9 in "a=1;b=2;c=3" finds the match at 4, so before is "a=1" and after is "c=3". A
  // match at 0 leaves before empty, and the join skips empty parts.
  const QString before = work.mid(1, match > 0 ? match - 1 : 0);
  const qsizetype close = work.indexOf(QLatin1Char(';'), match + 1);
  const QString after = close < 0 ? QString() : work.mid(close + 1);
  QStringList parts;
  for (const QString& part : {before, pair, after})
    if (!part.isEmpty()) parts << part;
  QString result = parts.join(QLatin1Char(';'));
  if (result.endsWith(QLatin1Char(';'))) result.chop(1);  // the old text's closing ";"
  return result;
}
