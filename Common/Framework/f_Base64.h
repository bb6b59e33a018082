#pragma once

// Base64 of RFC 4648: the standard alphabet with "=" padding, no line breaks.

#include <QByteArray>
#include <QString>

// 4 characters for every started group of 3 bytes.
qsizetype Base64EncodedSize(qsizetype byteCount);
// 0 when the length is 0 or not a multiple of 4; else 3 for every 4
// characters, less the padding at the end.
qsizetype Base64DecodedSize(const QString& text);

QString Base64EncodeStr(const QByteArray& bytes);
// Empty when the text is not Base64: a length that is not a multiple of 4, a
// character outside the alphabet, or padding anywhere but at the end.
QByteArray Base64DecodeStr(const QString& text);
