/*
 * Reads bytes from Qt's resource system, under a path built from type and name.
 */
#include "Resources.h"

#include "Graphic.h"

#include <QFile>

namespace {

// Resource names and types ignore case, as in the original.
QString ResourcePath(const QString& name, const QString& type) {
  // Name "logo" with type "png" gives :/resources/PNG/LOGO. Qt's resource paths are
  // case-sensitive, so the entries must be registered in upper case.
  return QStringLiteral(":/resources/%1/%2").arg(type.toUpper(), name.toUpper());
}

}  // namespace

bool ResourceExists(const QString& name, const QString& type) { return QFile::exists(ResourcePath(name, type)); }

QByteArray ResourceData(const QString& name, const QString& type) {
  QFile file(ResourcePath(name, type));
  // Throwing keeps a missing resource distinct from an empty one.
  if (!file.open(QIODevice::ReadOnly)) throw EResNotFound(QStringLiteral("Resource %1 not found").arg(name));
  return file.readAll();
}
