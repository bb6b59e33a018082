/*
 * Finds the folder from the address of a function compiled into this library, and reads streams
 * whole after rewinding them.
 */
#include "f_publicfunc.h"

#include "Platform/Windows.h"

#include <QIODevice>

QString GetModuleFolder() {
  const QString file = ModuleFileOfAddress(reinterpret_cast<const void*>(&GetModuleFolder));
  const qsizetype cut = file.lastIndexOf(QLatin1Char('/'));
  return cut < 0 ? QString() : file.left(cut + 1);
}

QByteArray StreamToText(QIODevice* stream) {
  if (!stream || !stream->isOpen() || !stream->seek(0)) return {};
  const QByteArray bytes = stream->readAll();
  // Bytes still waiting mean the read stopped early, so the partial text is dropped.
  if (stream->bytesAvailable() > 0) return {};
  return bytes;
}
