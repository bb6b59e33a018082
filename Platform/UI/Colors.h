#pragma once

// Colours as the form definitions store them: 0x00BBGGRR for an RGB colour,
// 0xFF0000nn for system colour nn. Every conversion to the toolkit's colour
// happens here.

#include "Platform/PlatformExport.h"

#include <QColor>

#include <cstdint>

using TColor = uint32_t;

inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;

constexpr bool IsSystemColor(TColor color) { return (color & 0xFF000000u) == clSystemColor; }
constexpr int GetRValue(TColor color) { return static_cast<int>(color & 0xFF); }
constexpr int GetGValue(TColor color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int GetBValue(TColor color) { return static_cast<int>((color >> 16) & 0xFF); }
constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The RGB value of system colour index n (the desktop's standard scheme).
PLATFORM_API TColor GetSysColor(int index);
// A system colour becomes its current RGB value; clNone and clDefault stay as they are.
PLATFORM_API TColor ColorToRGB(TColor color);
// The toolkit colour; clNone gives a transparent colour.
PLATFORM_API QColor ToQColor(TColor color);
PLATFORM_API TColor FromQColor(const QColor& color);

// Colours of anti-aliased drawing carry their alpha: 0xAARRGGBB.
using TAlphaColor = uint32_t;
constexpr TAlphaColor MakeAlphaColor(int alpha, TColor rgb) {
  return (static_cast<uint32_t>(alpha & 0xFF) << 24) | (static_cast<uint32_t>(GetRValue(rgb)) << 16) |
         (static_cast<uint32_t>(GetGValue(rgb)) << 8) | static_cast<uint32_t>(GetBValue(rgb));
}
PLATFORM_API QColor AlphaToQColor(TAlphaColor color);

// A colour from its text: a "cl" name (the named and the system colours, any
// letter case), "#RRGGBB", "$00BBGGRR", or a decimal value (0 when the text
// is no number). False, and color untouched, for an unknown name or digits
// that are not hexadecimal.
PLATFORM_API bool StringToColor(const QString& text, TColor& color);
