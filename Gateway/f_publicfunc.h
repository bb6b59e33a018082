#pragma once

// Small helpers of the gateway library.

#include <QByteArray>
#include <QString>

class QIODevice;

// The folder of this library's own module file, with a trailing separator.
QString GetModuleFolder();
// The stream's bytes from position 0; empty without a stream or when a read fails.
QByteArray StreamToText(QIODevice* stream);
