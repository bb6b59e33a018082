#pragma once

// The speed button's colour-style presets and the routine that draws a
// complete button face (background, corners, glyph, caption, drop-down
// arrow) on a canvas.

#include "Platform/UI/Graphic.h"

enum class TModalButtonKind {
  mbkCustom,
  mbkNormal,
  mbkCancel,
  mbkOK,
  mbkYes,
  mbkNo,
  mbkIgnore,
  mbkSearch,
  mbkReset,
  mbkPrint,
  mbkPreview,
  mbkImport,
  mbkExport,
  mbkClose,
  mbkInsert,
  mbkDelete,
  mbkModify,
  mbkNext
};
using enum TModalButtonKind;

enum class TKelSpeedButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using enum TKelSpeedButtonLayout;

enum class TKelSpeedButtonStyle { bsNormal, bsEncarta, bsModern };
using enum TKelSpeedButtonStyle;

enum class TKelSpeedButtonSize { bsCustom, bsSmall, bsMedium, bsLarge };
using enum TKelSpeedButtonSize;

enum class TModalColorStyle { lcsCustom, lcsGold, lcsChrome, lcsBlue, lcsRed, lcsUltraFlat1, lcsUltraFlat2, lcsAqua };
using enum TModalColorStyle;

struct TColorStylePreset {
  TColor Color;
  TColor LightColor;
  TColor ShadowColor;
  TColor ColorWhenDown;
  TColor HotTrackColor;
  bool Flat;
  TKelSpeedButtonStyle Style;
};

// The preset row of a colour style; null for lcsCustom.
const TColorStylePreset* GetColorStylePreset(TModalColorStyle style);

// Everything DrawKelButton needs to know of a button; the caller chooses the colours.
struct TKelButtonState {
  QString Caption;
  const TFont* Font = nullptr;
  TColor TextColor = 0;
  TColor FillColor = 0;
  TColor BorderColor = 0;
  TColor HaloColor = 0;
  TModalButtonKind Kind = mbkNormal;
  TAlignment Alignment = taCenter;
  TKelSpeedButtonLayout Layout = blGlyphLeft;
  TKelSpeedButtonStyle Style = bsModern;
  bool Enabled = true;
  bool Hot = false;
  bool Down = false;
  bool Transparent = false;
  const TGraphic* Glyph = nullptr;
  int NumGlyphs = 0;
  const TGraphic* Arrow = nullptr;
  bool HasPopupMenu = false;
};

void DrawKelButton(TCanvas* canvas, int width, int height, const TKelButtonState& state);
// Draws frame k of a glyph strip at (x, y): the picture shifted left by frameOffset, clipped to the frame.
void DrawGlyphFrame(TCanvas* canvas, int x, int y, int frameOffset, int frameWidth, int frameHeight,
                    const TGraphic* picture);
