#pragma once

// Narrow text (bytes) to and from files and streams.

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Creates the file, replacing an existing one, and writes the bytes and
// nothing else. Raises EInOutError when it cannot be written.
void SaveStringToFile(const QByteArray& text, const QString& fileName);
// Writes the bytes at the stream's position; raises EInOutError when it cannot.
void WriteStringToStream(const QByteArray& text, QIODevice& stream);
// The whole file. Raises EInOutError when it cannot be read.
void ReadFileToString(const QString& fileName, QByteArray& text);
// From the stream's position to its end.
void ReadStreamToString(QIODevice& stream, QByteArray& text);
