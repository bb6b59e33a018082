#pragma once

// The picture of a QR code of a text, as the tax office hands it out: 4
// pixels a module, within a quiet zone of 4 modules, black on white.

#include <QByteArray>
#include <QString>

inline constexpr int kQRCodeScale = 4;
inline constexpr int kQRCodeBorder = 4;

// The picture in the format ("PNG", "BMP"); raises Exception when it cannot be made.
QByteArray QRCodePicture(const QString& text, const char* format);
