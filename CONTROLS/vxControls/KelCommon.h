#pragma once

// Colour arithmetic of the control kit (RGB and HLS, lighter and darker
// shades, blending), the enabled test along the parent chain, and what the
// kit learns about the desktop when the library is loaded.

#include "Platform/UI/Control.h"

// 0 default scheme, 1 "HOMESTEAD", 2 "METALLIC"; set once at load, informational only.
extern int KelXPColorScheme;
// The screen shows more than 256 colours; set once at load.
extern bool KelFullColor;

bool ScreenIsFullColor();
int DetectXPColorScheme();

bool IsEnabledWithParents(const TControl* control);

struct THls {
  int Hue = 0;
  int Saturation = 0;
  int Luminance = 0;
  friend bool operator==(const THls&, const THls&) = default;
};

// Hue, saturation and luminance, each 0 to 240.
THls RgbToHls(TColor color);
TColor HlsToRgb(int hue, int saturation, int luminance);
TColor DarkenColor(TColor color, int amount);
TColor LightenColor(TColor color, int amount);
// A negative step darkens, a positive one lightens, zero keeps the colour as it is.
TColor AdjustLuminance(TColor color, int step);
// fore over back with an opacity of alpha / 255.
TColor MixColors(TColor fore, TColor back, int alpha);

inline int MinInt(int a, int b) { return a < b ? a : b; }
inline int MaxInt(int a, int b) { return a > b ? a : b; }
