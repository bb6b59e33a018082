/*
 * Moves whole byte arrays between memory and files or streams, with no text conversion on the way.
 */
#include "FileHelpers.h"

#include "Platform/Exceptions.h"

#include <QFile>
#include <QSaveFile>

// The old file stays in place until the new one is complete.
void SaveStringToFile(const QByteArray& text, const QString& fileName) {
  QSaveFile file(fileName);
  // The chain stops at the first failing step, so errorString() tells of that step; without
  // commit() the temporary file is discarded.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
    throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
}

void WriteStringToStream(const QByteArray& text, QIODevice& stream) {
  if (stream.write(text) != text.size()) throw EInOutError(QStringLiteral("Stream write error"));
}

void ReadFileToString(const QString& fileName, QByteArray& text) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
  text = file.readAll();
  // readAll() has no error result of its own, so error() is what tells a failed read from an empty
  // file.
  if (file.error() != QFileDevice::NoError)
    throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
}

void ReadStreamToString(QIODevice& stream, QByteArray& text) { text = stream.readAll(); }
