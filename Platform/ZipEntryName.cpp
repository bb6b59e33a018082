/*
 * Turns an entry name into a relative path with "/" between its parts, or gives an empty string as
 * soon as one test fails. Backslashes are converted first, so "a\..\b" meets the same part test as
 * "a/../b".
 */
#include "ZipEntryName.h"

#include <QStringList>

namespace {

bool IsPortableChar(QChar ch) {
  if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return false;
  if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
    return false;
  return !QStringView(u":*?\"<>|").contains(ch);
}

}  // namespace

QString PortableZipEntryPath(const QString& name) {
  QString path = name;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const bool folder = path.endsWith(QLatin1Char('/'));
  if (folder) path.chop(1);
  if (path.isEmpty() || path.startsWith(QLatin1Char('/'))) return {};
  for (const QChar ch : path)
    if (!IsPortableChar(ch)) return {};
  // Only one trailing slash was removed above, so "a//" still splits into "a" and an empty part
  // and is refused.
  for (const QString& part : path.split(QLatin1Char('/')))
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return {};
  return folder ? path + QLatin1Char('/') : path;
}
