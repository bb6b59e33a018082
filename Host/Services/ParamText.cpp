#include "ParamText.h"

#include <QStringList>

namespace {

const QString kEq = QStringLiteral("&eq%");
const QString kLim = QStringLiteral("&lim%");

struct TPair {
  qsizetype start;   // of the key
  qsizetype end;     // after the ";" (or the end of the text)
  qsizetype value;   // of the value
  qsizetype valueEnd;
};

// The pair of key, if any.
bool FindPair(const QString& params, const QString& key, TPair& pair) {
  qsizetype start = 0;
  while (start < params.size()) {
    qsizetype end = params.indexOf(QLatin1Char(';'), start);
    const qsizetype valueEnd = end < 0 ? params.size() : end;
    end = end < 0 ? params.size() : end + 1;
    const qsizetype eq = params.indexOf(QLatin1Char('='), start);
    if (eq >= 0 && eq < valueEnd &&
        QStringView(params).mid(start, eq - start).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
      pair = {start, end, eq + 1, valueEnd};
      return true;
    }
    start = end;
  }
  return false;
}

}  // namespace

QString EscapeParamValue(const QString& value) {
  QString text = value;
  text.replace(QLatin1Char('='), kEq);
  text.replace(QLatin1Char(';'), kLim);
  return text;
}

QString UnescapeParamValue(const QString& value) {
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
    params.replace(pair.value, pair.valueEnd - pair.value, EscapeParamValue(value));
    return;
  }
  if (!params.isEmpty() && !params.endsWith(QLatin1Char(';'))) params += QLatin1Char(';');
  params += key.trimmed() + QLatin1Char('=') + EscapeParamValue(value) + QLatin1Char(';');
}

void RemoveParam(QString& params, const QString& key) {
  TPair pair{};
  while (!key.trimmed().isEmpty() && FindPair(params, key, pair)) params.remove(pair.start, pair.end - pair.start);
}
