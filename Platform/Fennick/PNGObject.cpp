/*
 * Derives PNG colour types from a QImage and gives access to its alpha bytes. AlphaScanline serves
 * Format_ARGB32 alone, so a picture in another format needs CreateAlpha first; CreateBlank and
 * DrawInto leave their result in that format.
 */
#include "PNGObject.h"

#include <QPainter>

TPngColorType TPNGObject::ColorType() const {
  const QImage& image = Image();
  // Tested first, because an indexed image with a grey palette also counts as grayscale.
  if (image.colorCount() > 0) return ctPalette;
  if (image.isGrayscale()) return image.hasAlphaChannel() ? ctGrayscaleAlpha : ctGrayscale;
  return image.hasAlphaChannel() ? ctRGBAlpha : ctRGB;
}

void TPNGObject::CreateAlpha() {
  if (Empty()) return;
  if (ColorType() == ctPalette) return;  // the palette carries the alpha
  if (Image().format() == QImage::Format_ARGB32) return;
  SetImage(Image().convertToFormat(QImage::Format_ARGB32));
}

TAlphaRow TPNGObject::AlphaScanline(int row) {
  ReleasePainter();
  if (row < 0 || row >= FImage.height() || FImage.format() != QImage::Format_ARGB32) return {};
  // Pixels are 0xAARRGGBB words: the alpha byte sits at the word's top.
  uint8_t* line = FImage.scanLine(row);
  const int offset = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 3 : 0;
  // The row points into the picture's own pixels: writing through it changes the picture, and it
  // must not be used once the image is replaced.
  return {line + offset, 4};
}

void TPNGObject::CreateBlank(int width, int height) {
  QImage image(std::max(0, width), std::max(0, height), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  SetImage(image);
}

void TPNGObject::DrawInto(TPNGObject* target, const TRect& destRect, const TRect& sourceRect) const {
  if (!target || target == this || Empty() || target->Empty()) return;
  if (destRect.IsEmpty() || sourceRect.IsEmpty()) return;
  QImage canvas = target->Image();
  if (canvas.format() != QImage::Format_ARGB32) canvas = canvas.convertToFormat(QImage::Format_ARGB32);
  {
    // The inner block ends the painter before the canvas is handed to the target.
    QPainter painter(&canvas);
    // Source mode overwrites the alpha as well, where the default mode would blend.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const bool scaled = destRect.Width() != sourceRect.Width() || destRect.Height() != sourceRect.Height();
    // A copy at the same size stays unsmoothed and so keeps its pixels exact.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    painter.drawImage(QRect(destRect.Left, destRect.Top, destRect.Width(), destRect.Height()), Image(),
                      QRect(sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height()));
  }
  target->SetImage(canvas);
}
