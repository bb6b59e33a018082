#pragma once

// What the check box's and the radio button's tests share: a form, a glyph
// strip of five solid colours (one per frame) and the colour under a point.

#include "Platform/UI/Graphic.h"
#include "Platform/UI/TestDriver/UITest.h"

#include <QImage>

// The colours of frames 0 to 4 of the test strip.
inline constexpr TColor kFrameColors[5] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};

inline void SetSolidStrip(TPicture* picture, int offset = 0) {
  QImage image(90, 18, QImage::Format_ARGB32);
  for (int f = 0; f < 5; ++f) {
    const TColor c = kFrameColors[(f + offset) % 5];
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 18; ++x) image.setPixel(f * 18 + x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
  }
  TBitmap bitmap;
  bitmap.SetImage(image);
  picture->SetGraphic(&bitmap);
}

inline TColor ColorAt(TControl* control, int x, int y) {
  return FromQColor(QColor(TFormDriver::Grab(control).pixel(x, y)));
}

// The frame a control shows now, read from the middle of its box; -1 when it is none of the strip's.
inline int ShownFrame(TControl* control) {
  const TColor c = ColorAt(control, 9, control->Height() / 2);
  for (int f = 0; f < 5; ++f)
    if (kFrameColors[f] == c) return f;
  return -1;
}
