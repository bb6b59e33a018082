#pragma once

// Compound documents, the container of .xls files, through libgsf.

#include <QByteArray>
#include <QString>

#include <initializer_list>

// The first stream of the document whose name is one of names (compared
// without regard to case). Raises EExcelFileError when the file is no compound
// document, holds no such stream, or the stream is larger than maxSize.
QByteArray ReadCompoundStream(const QString& fileName, std::initializer_list<QStringView> names, qint64 maxSize);

// A compound document holding one stream.
QByteArray WriteCompoundDocument(const char* streamName, const QByteArray& data);
