#pragma once

// The drawing the picture controls share: a PNG picture centred, stretched
// with fixed borders, or tiled over the control, with an optional pop-up
// arrow and an icon on top; a dashed black frame when there is no picture.

#include "Platform/Fennick/PNGObject.h"
#include "Platform/UI/Canvas.h"

struct TPngPaintState {
  int Width = 0;
  int Height = 0;
  const TPNGObject* Picture = nullptr;  // null or empty: the dashed frame
  bool Stretch = false;
  bool Tile = false;
  int FixedHeight = 0;
  int FixedWidth = 0;
  const TGraphic* PopupArrow = nullptr;  // drawn when set (the caller decides when)
  int PopupArrowOffsetX = 0;
  int PopupArrowOffsetY = 0;
  const TGraphic* Icon = nullptr;
  int IconOffsetX = 0;
  int IconOffsetY = 0;
};

// Where an unstretched picture lies: centred, clipped to the client area.
TRect CenteredPictureRect(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight);
// The picture stretched to a target size with the top and bottom FixedHeight
// rows (then the left and right FixedWidth columns) copied unscaled; a band
// whose double is not below the target's extent is not kept.
void StretchWithFixedBands(const TPNGObject& picture, int targetWidth, int targetHeight, int fixedWidth,
                           int fixedHeight, TPNGObject& result);
void DrawPngPicture(TCanvas* canvas, const TPngPaintState& state);
