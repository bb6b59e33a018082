#pragma once

// QR codes as the login's download dialog shows them: the text as UTF-8,
// libqrencode choosing the version, written as a 24-bit bitmap, black
// modules on white, 5 pixels a module and a quiet zone of 2 modules.

#include <QString>

inline constexpr int kQRModulePixels = 5;
inline constexpr int kQRQuietModules = 2;

// False when the code cannot be made or the file cannot be written.
bool WriteQRCodeBitmap(const QString& text, const QString& fileName);
