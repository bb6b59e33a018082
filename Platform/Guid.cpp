/*
 * Converts identifiers to and from their braced text; StringToGUID and CreateGUID both parse
 * through TryStringToGUID, which leaves its output untouched on failure.
 */
#include "Guid.h"

#include "Exceptions.h"

#include <QUuid>

QString GUIDToString(const TGUID& g) {
  return QString::asprintf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.D1, g.D2, g.D3, g.D4[0], g.D4[1],
                           g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
}

bool TryStringToGUID(const QString& text, TGUID& guid) {
  // Parse stops at a null character, so only this length test rejects text that continues after
  // one.
  if (text.size() != 38) return false;
  const QByteArray latin = text.toLatin1();
  TGUID parsed;
  if (!TGUID::Parse(latin.constData(), parsed)) return false;
  guid = parsed;
  return true;
}

TGUID StringToGUID(const QString& text) {
  TGUID guid;
  if (!TryStringToGUID(text, guid)) throw EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
  return guid;
}

TGUID CreateGUID() {
  TGUID guid;
  TryStringToGUID(QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), guid);
  return guid;
}
