/*
 * Encodes a text as a QR code, draws it into a complete bitmap in memory and writes that to the
 * file in one go. The result is false when the encoding fails, the file cannot be opened or fewer
 * bytes are written than the bitmap has.
 */
#include "QRCodeBitmap.h"

#include <QFile>

#include <qrencode.h>

#include <memory>
#include <vector>

namespace {

// Writes the lowest byte first, as bitmap headers need: 3780 in four bytes becomes C4 0E 00 00.
// The caller keeps the range inside the buffer.
void PutLE(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

bool WriteQRCodeBitmap(const QString& text, const QString& fileName) {
  const QByteArray utf8 = text.toUtf8();
  // Version 0 lets the library pick the size. The smart pointer frees the code on every return.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_L),
                                                             &QRcode_free);
  if (!code) return false;
  const int modules = code->width;
  const int side = (modules + 2 * kQRQuietModules) * kQRModulePixels;
  // Bitmap rows fill whole groups of four bytes: a side of 29 needs 87 bytes and gets 88.
  const int stride = (side * 3 + 3) / 4 * 4;
  constexpr size_t kHeaders = 14 + 40;
  // Filled with FF, the picture starts white and only dark pixels and row padding are drawn. The
  // header fields that are zero must therefore be written too.
  std::vector<uint8_t> bmp(kHeaders + static_cast<size_t>(stride) * static_cast<size_t>(side), 0xFF);
  // The file header and the information header of a bottom-up 24-bit bitmap.
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutLE(bmp, 2, static_cast<uint32_t>(bmp.size()), 4);
  PutLE(bmp, 6, 0, 4);
  PutLE(bmp, 10, kHeaders, 4);
  PutLE(bmp, 14, 40, 4);
  PutLE(bmp, 18, static_cast<uint32_t>(side), 4);
  PutLE(bmp, 22, static_cast<uint32_t>(side), 4);
  PutLE(bmp, 26, 1, 2);
  PutLE(bmp, 28, 24, 2);
  PutLE(bmp, 30, 0, 4);
  PutLE(bmp, 34, static_cast<uint32_t>(stride * side), 4);
  PutLE(bmp, 38, 3780, 4);  // 96 dots an inch
  PutLE(bmp, 42, 3780, 4);
  PutLE(bmp, 46, 0, 4);
  PutLE(bmp, 50, 0, 4);
  for (int y = 0; y < side; ++y) {
    // Pixels in the quiet margin give a module index below zero or past the last one, and stay
    // white.
    const int my = y / kQRModulePixels - kQRQuietModules;
    // Rows are stored from the bottom up, so the top row goes last.
    uint8_t* row = bmp.data() + kHeaders + static_cast<size_t>(stride) * static_cast<size_t>(side - 1 - y);
    for (int x = 0; x < side; ++x) {
      const int mx = x / kQRModulePixels - kQRQuietModules;
      // The lowest bit of a module's byte tells dark from light; the other bits carry no colour.
      const bool dark = mx >= 0 && my >= 0 && mx < modules && my < modules && (code->data[my * modules + mx] & 1);
      if (dark) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = 0;
    }
    for (int pad = side * 3; pad < stride; ++pad) row[pad] = 0;
  }
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(reinterpret_cast<const char*>(bmp.data()), static_cast<qint64>(bmp.size())) ==
         static_cast<qint64>(bmp.size());
}
