#pragma once

// Texts in the code page (GBK) that the managers count and digest: lengths
// that the tax authority and earlier versions measured in bytes.

#include <QByteArray>
#include <QString>

// The GBK bytes of a text; a character GBK cannot hold becomes "??", two
// bytes as a Chinese character would be.
QByteArray GbkBytes(const QString& text);
