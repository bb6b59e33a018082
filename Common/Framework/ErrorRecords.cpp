/*
 * Keeps check messages as a JSON array inside a plain string. Nothing is cached between calls:
 * AddErrorRecord parses the caller's text, changes or appends one record and writes the whole
 * array back, while FirstErrorMessage only parses. The member names below serve both reading and
 * writing, so renaming one makes records already stored unreadable under the new name.
 */
#include "ErrorRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kPropName = QStringLiteral("PropName");
const QString kRowId = QStringLiteral("RowId");
const QString kErrorMsg = QStringLiteral("ErrorMsg");
const QString kType = QStringLiteral("Type");

QJsonArray ParseRecords(const QString& records) {
  if (records.isEmpty()) return {};
  const QJsonDocument doc = QJsonDocument::fromJson(records.toUtf8());
  return doc.isArray() ? doc.array() : QJsonArray();
}

// A JSON string literal; non-ASCII characters stay as they are.
QString Quoted(const QString& text) {
  QString out;
  // The reserve covers the two quotes and unescaped text; each escape makes the string longer and
  // may reallocate it.
  out.reserve(text.size() + 2);
  out += QLatin1Char('"');
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '"':
        out += QLatin1String("\\\"");
        break;
      case '\\':
        out += QLatin1String("\\\\");
        break;
      case '\b':
        out += QLatin1String("\\b");
        break;
      case '\f':
        out += QLatin1String("\\f");
        break;
      case '\n':
        out += QLatin1String("\\n");
        break;
      case '\r':
        out += QLatin1String("\\r");
        break;
      case '\t':
        out += QLatin1String("\\t");
        break;
      default:
        if (c.unicode() < 0x20)
          out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
          out += c;
    }
  }
  out += QLatin1Char('"');
  return out;
}

// Compact JSON with the members in their documented order (QJsonDocument
// would sort them).
QString WriteRecords(const QJsonArray& array) {
  QString out = QStringLiteral("[");
  for (qsizetype i = 0; i < array.size(); ++i) {
    const QJsonObject record = array.at(i).toObject();
    if (i > 0) out += QLatin1Char(',');
    out += QLatin1Char('{');
    bool first = true;
    for (const QString& name : {kPropName, kRowId, kErrorMsg, kType}) {
      if (!first) out += QLatin1Char(',');
      first = false;
      // A member that is missing or not a string is written as "", and members other than these
      // four are dropped on rewriting.
      out += Quoted(name) + QLatin1Char(':') + Quoted(record.value(name).toString());
    }
    out += QLatin1Char('}');
  }
  out += QLatin1Char(']');
  return out;
}

}  // namespace

void AddErrorRecord(QString& records, const QString& propName, const QString& message, const QString& rowId,
                    bool isHint) {
  QJsonArray array = ParseRecords(records);
  qsizetype existing = -1;
  for (qsizetype i = 0; i < array.size(); ++i) {
    if (array.at(i).toObject().value(kPropName).toString() == propName) {
      existing = i;
      break;
    }
  }
  if (existing >= 0) {
    // Returning here leaves the caller's text untouched, not even reformatted, and keeps a hint
    // from overwriting an earlier message.
    if (isHint) return;
    // The object is a copy, so the changed record has to be put back with replace.
    QJsonObject record = array.at(existing).toObject();
    record.insert(kErrorMsg, message);
    array.replace(existing, record);
  } else {
    QJsonObject record;
    record.insert(kPropName, propName);
    record.insert(kRowId, rowId);
    record.insert(kErrorMsg, message);
    record.insert(kType, isHint ? QStringLiteral("Hint") : QStringLiteral("Error"));
    array.append(record);
  }
  records = WriteRecords(array);
}

QString FirstErrorMessage(const QString& records) {
  const QJsonArray array = ParseRecords(records);
  return array.isEmpty() ? QString() : array.at(0).toObject().value(kErrorMsg).toString();
}
