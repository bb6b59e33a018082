#pragma once

// A scratch folder of one fuzzing process, for the targets that read files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

inline QString FuzzScratchFolder() {
  static const QString folder = [] {
    const QString path = QDir::tempPath() + QStringLiteral("/brevik-fuzz-%1").arg(getpid());
    QDir().mkpath(path);
    return path;
  }();
  return folder;
}

// Writes the input to a file of the scratch folder; its path.
inline QString FuzzInputFile(const QString& name, const uint8_t* data, size_t size) {
  const QString path = FuzzScratchFolder() + QLatin1Char('/') + name;
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  return path;
}
