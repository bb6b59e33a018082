/*
 * Supplies desktop facts, an enabled test along the parent chain and the colour arithmetic for the
 * controls. Darkening and lightening go through RgbToHls, change the luminance alone and return
 * through HlsToRgb, while MixColors blends the channels directly.
 */
#include "KelCommon.h"

#include "Platform/Registry.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinControl.h"

#include <cmath>

namespace {

// Rounding to the nearest integer, halves to even.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// Both values are worked out once during static initialisation, so these initialisers do not
// follow a later change of theme or colour depth.
int KelXPColorScheme = DetectXPColorScheme();
bool KelFullColor = ScreenIsFullColor();

// Without a screen to ask, the desktop of today: more than 256 colours.
bool ScreenIsFullColor() { return Screen().ColorDepth() > 8; }

int DetectXPColorScheme() {
  const QString name =
      RegistryReadString(HKEY_CURRENT_USER,
                         QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager"),
                         QStringLiteral("ColorName"))
          .toUpper();
  if (name == QStringLiteral("HOMESTEAD")) return 1;
  if (name == QStringLiteral("METALLIC")) return 2;
  return 0;
}

// The control itself counts too, and a null pointer gives true because the loop never runs.
bool IsEnabledWithParents(const TControl* control) {
  for (const TControl* c = control; c; c = c->Parent())
    if (!c->Enabled()) return false;
  return true;
}

THls RgbToHls(TColor color) {
  const TColor rgb = ColorToRGB(color);
  const double r = GetRValue(rgb) / 255.0, g = GetGValue(rgb) / 255.0, b = GetBValue(rgb) / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double l = (max + min) / 2;
  double h = 0, s = 0;
  // Greys skip this block and keep hue and saturation 0; for white or black the saturation would
  // otherwise divide by zero.
  if (max != min) {
    const double d = max - min;
    s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
    if (r == max)
      h = (g - b) / d;
    else if (g == max)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
    h /= 6;
    // Red as the largest channel with more blue than green gives a negative hue, which is turned
    // once round the circle.
    if (h < 0) h += 1;
  }
  return {RoundEven(h * 240), RoundEven(s * 240), RoundEven(l * 240)};
}

TColor HlsToRgb(int hue, int saturation, int luminance) {
  // Pure red, (0, 240, 120), gives v = 1 and m = 0 and so returns as (255, 0, 0).
  const double h = hue / 239.0, s = saturation / 240.0, l = luminance / 240.0;
  const double v = l < 0.5 ? l * (1 + s) : l + s - l * s;
  if (v <= 0) return RGB(0, 0, 0);
  const double m = 2 * l - v;
  int k = static_cast<int>(std::trunc(6 * h));
  const double f = 6 * h - k;
  // Hue 239 makes 6 * h exactly 6, one past the last sector, and belongs to red again like hue 0.
  if (k < 0 || k >= 6) k = 0;
  const double t = m + (v - m) * f;
  const double q = v - (v - m) * f;
  // Which of v, t, m and q each channel takes, by sector.
  static constexpr int kSectors[6][3] = {{0, 1, 2}, {3, 0, 2}, {2, 0, 1}, {2, 3, 0}, {1, 2, 0}, {0, 2, 3}};
  const double values[4] = {v, t, m, q};
  const double red = values[kSectors[k][0]], green = values[kSectors[k][1]], blue = values[kSectors[k][2]];
  const auto channel = [](double c) { return RoundEven(std::min(c, 1.0) * 255); };
  return RGB(channel(red), channel(green), channel(blue));
}

TColor DarkenColor(TColor color, int amount) {
  const THls hls = RgbToHls(color);
  return HlsToRgb(hls.Hue, hls.Saturation, std::max(hls.Luminance - amount, 0));
}

TColor LightenColor(TColor color, int amount) {
  const THls hls = RgbToHls(color);
  // 255, not 240: the channel limit of HlsToRgb keeps the result a colour.
  return HlsToRgb(hls.Hue, hls.Saturation, std::min(hls.Luminance + amount, 255));
}

TColor AdjustLuminance(TColor color, int step) {
  if (step < 0) return DarkenColor(color, -step);
  // Returning early avoids the rounding of a trip through HLS and leaves a system colour
  // unresolved.
  if (step == 0) return color;
  return LightenColor(color, step);
}

TColor MixColors(TColor fore, TColor back, int alpha) {
  const TColor f = ColorToRGB(fore), b = ColorToRGB(back);
  const double a = alpha / 255.0;
  // Alpha 255 gives fore and 0 gives back; at 155, a channel of 0 over 255 becomes 100.
  const auto mix = [a](int x, int y) { return RoundEven(x * a + y * (1 - a)); };
  return RGB(mix(GetRValue(f), GetRValue(b)), mix(GetGValue(f), GetGValue(b)), mix(GetBValue(f), GetBValue(b)));
}
