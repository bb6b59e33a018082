/*
 * Converts between stored colour numbers, toolkit colours and colour text. A TColor is either a
 * plain value with red in the low byte, a system colour whose low byte indexes kSystemColors, or
 * one of the markers clNone and clDefault. ToQColor settles the markers first and sends the rest
 * through ColorToRGB, which looks system colours up with GetSysColor. StringToColor goes the other
 * way from text and may return a system colour or a marker unresolved, so its result still needs
 * ColorToRGB or ToQColor before its channels are read.
 */
#include "Colors.h"

#include "Platform/Conversions.h"

#include <cctype>

namespace {

// The standard desktop scheme, indexed by system colour number.
constexpr TColor kSystemColors[] = {
    RGB(200, 200, 200),  // 0 scroll bar
    RGB(0, 0, 0),        // 1 background
    RGB(153, 180, 209),  // 2 active caption
    RGB(191, 205, 219),  // 3 inactive caption
    RGB(240, 240, 240),  // 4 menu
    RGB(255, 255, 255),  // 5 window
    RGB(100, 100, 100),  // 6 window frame
    RGB(0, 0, 0),        // 7 menu text
    RGB(0, 0, 0),        // 8 window text
    RGB(0, 0, 0),        // 9 caption text
    RGB(180, 180, 180),  // 10 active border
    RGB(244, 247, 252),  // 11 inactive border
    RGB(171, 171, 171),  // 12 application work space
    RGB(0, 120, 215),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(240, 240, 240),  // 15 button face
    RGB(160, 160, 160),  // 16 button shadow
    RGB(109, 109, 109),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(0, 0, 0),        // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(105, 105, 105),  // 21 3D dark shadow
    RGB(227, 227, 227),  // 22 3D light
    RGB(0, 0, 0),        // 23 tool-tip text
    RGB(255, 255, 225),  // 24 tool-tip background
    RGB(0, 0, 0),        // 25 (unused)
    RGB(0, 102, 204),    // 26 hot light
    RGB(185, 209, 234),  // 27 gradient active caption
    RGB(215, 228, 242),  // 28 gradient inactive caption
    RGB(0, 120, 215),    // 29 menu highlight
    RGB(240, 240, 240),  // 30 menu bar
};

}  // namespace

TColor GetSysColor(int index) {
  // An index outside 0 to 30 gives 0, which is black.
  if (index < 0 || index >= static_cast<int>(std::size(kSystemColors))) return 0;
  return kSystemColors[index];
}

TColor ColorToRGB(TColor color) {
  // For example clBtnFace, 0xFF00000F, gives index 15 and so 0xF0F0F0.
  if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  // Must come before the mask, which would turn clNone into white (0xFFFFFF) and clDefault into
  // black (0).
  if (color == clNone || color == clDefault) return color;
  return color & 0x00FFFFFF;
}

QColor ToQColor(TColor color) {
  // Tested first because ColorToRGB hands clNone back unchanged, and its three low bytes would
  // read as opaque white.
  if (color == clNone) return QColor(0, 0, 0, 0);
  // clDefault is shown as the window colour, here white.
  const TColor rgb = ColorToRGB(color == clDefault ? clWindow : color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// Alpha is dropped, so the transparent colour made from clNone comes back as black, not as clNone.
TColor FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

// Red sits in bits 16 to 23 here, the reverse of TColor: 0x80FF0000 is red 255 with alpha 128.
QColor AlphaToQColor(TAlphaColor color) {
  return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>(color & 0xFF), static_cast<int>((color >> 24) & 0xFF));
}

// --- colours from text

namespace {

// Name includes the "cl" prefix, since StringToColor compares it with the whole trimmed text.
struct TColorName {
  const char* Name;
  TColor Color;
};

// clang-format off
constexpr TColorName kColorNames[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clNone", clNone}, {"clDefault", clDefault},
    {"clScrollBar", clScrollBar}, {"clBackground", clBackground}, {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption}, {"clMenu", clMenu}, {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame}, {"clMenuText", clMenuText}, {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText}, {"clActiveBorder", clActiveBorder}, {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace}, {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText},
    {"clBtnText", clBtnText}, {"clInactiveCaptionText", clInactiveCaptionText}, {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight}, {"clInfoText", clInfoText}, {"clInfoBk", clInfoBk},
    {"clHotLight", clSystemColor | 26}, {"clGradientActiveCaption", clSystemColor | 27},
    {"clGradientInactiveCaption", clSystemColor | 28}, {"clMenuHighlight", clSystemColor | 29},
    {"clMenuBar", clSystemColor | 30},
};
// clang-format on

// A hexadecimal number of exactly the given count of digits.
bool HexValue(const QString& digits, int count, int32_t& value) {
  // The exact length refuses short forms such as "#FFF"; the digit check below also keeps signs
  // and blanks from reaching the conversion.
  if (digits.size() != count) return false;
  for (QChar c : digits)
    if (!isxdigit(c.toLatin1())) return false;
  return TryStrToInt(QLatin1Char('$') + digits, value);
}

}  // namespace

bool StringToColor(const QString& text, TColor& color) {
  const QString t = text.trimmed();
  if (t.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
    for (const TColorName& n : kColorNames)
      if (t.compare(QLatin1String(n.Name), Qt::CaseInsensitive) == 0) {
        color = n.Color;
        return true;
      }
    // A text starting with "cl" is settled here; an unknown name fails instead of being read as a
    // number and giving 0.
    return false;
  }
  int32_t value = 0;
  if (t.startsWith(QLatin1Char('#'))) {
    if (!HexValue(t.mid(1), 6, value)) return false;
    // RGB keeps the low byte of each argument, so the shifts need no masks: "#FF8000" gives red
    // FF, green 80, blue 00, stored as 0x0080FF.
    color = RGB(value >> 16, value >> 8, value);
    return true;
  }
  if (t.startsWith(QLatin1Char('$'))) {
    if (!HexValue(t.mid(1), 8, value)) return false;
    // These digits are already in TColor order, so nothing is swapped: "$000000FF" is red, and
    // "$FF000005" would name a system colour.
    color = static_cast<TColor>(value);
    return true;
  }
  // Read as 64 bits because system colours exceed a signed 32-bit number: 4278190095 is
  // 0xFF00000F. The cast keeps the low 32 bits, so -16777201 gives the same colour.
  color = static_cast<TColor>(StrToInt64Def(t, 0));
  return true;
}
