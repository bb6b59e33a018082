#pragma once

// The PNG picture class of the skinned-control package: a PNG image with
// its colour type, an alpha channel reached row by row, blank RGBA images
// of a size, and scaled copies of a part of one image into another.

#include "Platform/UI/Graphic.h"

// The colour types of the PNG format.
enum class TPngColorType { ctGrayscale = 0, ctRGB = 2, ctPalette = 3, ctGrayscaleAlpha = 4, ctRGBAlpha = 6 };
using enum TPngColorType;

// One row of alpha values, one byte per pixel, Stride bytes apart.
struct TAlphaRow {
  uint8_t* First = nullptr;
  int Stride = 4;
  uint8_t& operator[](int x) const { return First[x * Stride]; }
};

class PLATFORM_API TPNGObject : public TPngImage {
 public:
  TPNGObject() = default;
  TPNGObject(const TPNGObject&) = delete;
  TPNGObject& operator=(const TPNGObject&) = delete;

  // Palette pictures keep their palette until given an alpha channel.
  TPngColorType ColorType() const;
  // An alpha channel: a palette picture keeps its palette (opaque entries
  // stay opaque), every other picture becomes RGBA.
  void CreateAlpha();
  // The alpha values of a row; an empty row for a palette picture, a
  // picture without alpha or a row outside the picture.
  TAlphaRow AlphaScanline(int row);
  // Replaces the picture by a transparent RGBA image of the size.
  void CreateBlank(int width, int height);
  // Copies the source rectangle of this picture, scaled, over the
  // destination rectangle of another (pixels and alpha replace what was there).
  void DrawInto(TPNGObject* target, const TRect& destRect, const TRect& sourceRect) const;
};
