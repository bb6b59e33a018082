#include "ParamText.h"

#include <QStringList>

namespace {

const QString kEq = QStringLiteral("&eq%");
const QString kLim = QStringLiteral("&lim%");

struct TPair {
  qsizetype start;  // of the key
  qsizetype end;    // after the ";" (or the end of the text)
  qsizetype value;  // of the value
  qsizetype valueEnd;
};

// The pair of key, if any. The text is searched in place: tags are read and
// written for every item of a save or an import.
bool FindPair(QStringView params, QStringView key, TPair& pair) {
  key = key.trimmed();
  const qsizetype size = params.size();
  qsizetype start = 0;
  while (start < size) {
    const qsizetype semicolon = params.indexOf(u';', start);
    const qsizetype valueEnd = semicolon < 0 ? size : semicolon;
    const qsizetype end = semicolon < 0 ? size : semicolon + 1;
    const QStringView text = params.sliced(start, valueEnd - start);
    if (const qsizetype eq = text.indexOf(u'='); eq >= 0) {
      const QStringView name = text.first(eq).trimmed();
      if (name.size() == key.size() && name.compare(key, Qt::CaseInsensitive) == 0) {
        pair = {start, end, start + eq + 1, valueEnd};
        return true;
      }
    }
    start = end;
  }
  return false;
}

}  // namespace

QString EscapeParamValue(const QString& value) {
  if (!value.contains(QLatin1Char('=')) && !value.contains(QLatin1Char(';'))) return value;
  QString text = value;
  text.replace(QLatin1Char('='), kEq);
  text.replace(QLatin1Char(';'), kLim);
  return text;
}

QString UnescapeParamValue(const QString& value) {
  if (!value.contains(QLatin1Char('&'))) return value;
  QString text = value;
  text.replace(kEq, QStringLiteral("="));
  text.replace(kLim, QStringLiteral(";"));
  return text;
}

QString ReadParam(const QString& params, const QString& key, bool* found) {
  TPair pair{};
  const bool has = !key.trimmed().isEmpty() && FindPair(params, key, pair);
  if (found) *found = has;
  return has ? UnescapeParamValue(params.mid(pair.value, pair.valueEnd - pair.value)) : QString();
}

void WriteParam(QString& params, const QString& key, const QString& value) {
  if (key.trimmed().isEmpty()) return;
  TPair pair{};
  if (FindPair(params, key, pair)) {
    // A value written again as it stands leaves the text (and its sharing) alone.
    const QString escaped = EscapeParamValue(value);
    if (QStringView(params).sliced(pair.value, pair.valueEnd - pair.value) != escaped)
      params.replace(pair.value, pair.valueEnd - pair.value, escaped);
    return;
  }
  if (!params.isEmpty() && !params.endsWith(QLatin1Char(';'))) params += QLatin1Char(';');
  params += key.trimmed() + QLatin1Char('=') + EscapeParamValue(value) + QLatin1Char(';');
}

void RemoveParam(QString& params, const QString& key) {
  TPair pair{};
  while (!key.trimmed().isEmpty() && FindPair(params, key, pair)) params.remove(pair.start, pair.end - pair.start);
}
