/*
 * Encodes the text as UTF-8 at error correction level M, paints each dark module as a black square
 * on a white greyscale image, and returns the encoded image file.
 */
#include "QRCodePicture.h"

#include "Platform/Exceptions.h"

#include <QBuffer>
#include <QImage>

#include <qrencode.h>

#include <memory>

QByteArray QRCodePicture(const QString& text, const char* format) {
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
  if (!code) throw Exception(QStringLiteral("无法生成二维码。"));
  // A code 21 modules wide gives (21 + 2 * 4) * 4 = 116 pixels.
  const int side = (code->width + 2 * kQRCodeBorder) * kQRCodeScale;
  QImage image(side, side, QImage::Format_Grayscale8);
  image.fill(255);
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x) {
      // The lowest bit of a libqrencode module byte is its colour, 1 for dark.
      if (!(code->data[y * code->width + x] & 1)) continue;
      for (int dy = 0; dy < kQRCodeScale; ++dy)
        for (int dx = 0; dx < kQRCodeScale; ++dx)
          image.setPixel((x + kQRCodeBorder) * kQRCodeScale + dx, (y + kQRCodeBorder) * kQRCodeScale + dy, 0);
    }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) throw Exception(QStringLiteral("无法生成二维码图片。"));
  return bytes;
}
