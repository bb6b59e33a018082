/*
 * Turns a button's state into pixels and hands out the built-in colour rows. A paint runs in a
 * fixed order: background, frame or disabled corners, font, measuring, placement, caption, glyph,
 * arrow. The font has to be set before the measuring, because a bold face changes the text width
 * on which the placement rests. No state survives a call except on the canvas, whose pen, brush
 * and font stay as last set.
 */
#include "KelButtons.h"

#include "KelPublic.h"

namespace {

// One row for each style after lcsCustom, in the order of the enum, because GetColorStylePreset
// indexes with the style less one: lcsAqua is 7 and reads row 6. A new style needs its row at the
// matching place.
constexpr TColorStylePreset kPresets[] = {
    {0x00C0C0, 0x00FFFF, 0x008080, clNone, 0x00DFDF, false, bsModern},    // lcsGold
    {0xC0C0C0, 0xFFFFFF, 0x808080, clNone, clNone, false, bsModern},      // lcsChrome
    {0xFF8000, 0xFFFF00, 0xFF0000, clNone, clNone, false, bsModern},      // lcsBlue
    {0x0000FF, 0xC0C0FF, 0x0000C0, clNone, clNone, false, bsModern},      // lcsRed
    {clBtnFace, 0xB59284, 0xB59284, 0xB59284, 0xDED3D6, true, bsNormal},  // lcsUltraFlat1
    {clBtnFace, 0x000000, 0x000000, 0x24DABC, 0x8CF6E4, true, bsNormal},  // lcsUltraFlat2
    {0xECCE94, 0xFCE6D4, 0x000000, clNone, clNone, false, bsModern},      // lcsAqua
};

// The corners of a disabled face with the normal border: rows from the
// outermost, columns from the outermost, as 0x00BBGGRR values.
using TCornerTable = TColor[3][3];
constexpr TCornerTable kDisabledCorners[4] = {
    {{0xFFFFFF, 0xFBF9F9, 0xEBE8E7}, {0xFBF9F9, 0xE9E6E4, 0xF0ECEB}, {0xEBE8E7, 0xF0ECEB, 0xF5F2F0}},  // top-left
    {{0xFFFFFF, 0xF8F8F6, 0xEBE7E6}, {0xF8F8F6, 0xEBE6E4, 0xF1EDEC}, {0xE9E6E4, 0xF2EFED, 0xF5F2F0}},  // top-right
    {{0xFFFFFF, 0xF3F1F1, 0xE8E5E4}, {0xF5F3F3, 0xEAE7E5, 0xF4F0EE}, {0xEAE6E5, 0xF2EEED, 0xF5F2F0}},  // bottom-left
    {{0xFFFFFF, 0xF2EEEE, 0xE9E5E4}, {0xF3F0F0, 0xECE8E6, 0xF5F1EF}, {0xE9E5E4, 0xF3F1EE, 0xF5F2F0}},  // bottom-right
};

// Table indices count inwards from the corner, so columns are mirrored on the right and rows at
// the bottom: row 0, column 2 of the bottom-right table lands on (w - 3, h - 1).
void DrawDisabledCorners(TCanvas* canvas, int w, int h) {
  for (int corner = 0; corner < 4; ++corner) {
    const bool right = corner == 1 || corner == 3;
    const bool bottom = corner >= 2;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        canvas->SetPixel(right ? w - 1 - col : col, bottom ? h - 1 - row : row, kDisabledCorners[corner][row][col]);
  }
}

}  // namespace

const TColorStylePreset* GetColorStylePreset(TModalColorStyle style) {
  if (style == lcsCustom) return nullptr;
  return &kPresets[static_cast<int>(style) - 1];
}

void DrawGlyphFrame(TCanvas* canvas, int x, int y, int frameOffset, int frameWidth, int frameHeight,
                    const TGraphic* picture) {
  if (!picture || picture->Empty()) return;
  const HDC dc = canvas->Handle();
  // Saving the context lets the narrowed clip be undone without losing the caller's own. With
  // 16-pixel frames, offset 32 at x = 10 draws the strip from -22, and the clip leaves strip
  // columns 32 to 47 visible.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, x, y, x + frameWidth, y + frameHeight);
  canvas->Draw(x - frameOffset, y, picture);
  RestoreDC(dc, saved);
}

void DrawKelButton(TCanvas* canvas, int width, int height, const TKelButtonState& state) {
  const int W = width, H = height;
  const bool down = state.Enabled && state.Down;
  // A pressed face moves its glyph and caption one pixel right and down; bsEncarta shows the press
  // by bold text instead.
  const int p = down && (state.Style == bsNormal || state.Style == bsModern) ? 1 : 0;

  if (!state.Transparent) {
    canvas->Brush()->SetColor(state.FillColor);
    canvas->Pen()->SetColor(state.BorderColor);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Rectangle(0, 0, W, H);
    canvas->Brush()->SetStyle(bsClear);
  }
  if (state.Enabled)
    DrawRoundedFrame(canvas, Rect(0, 0, W, H), state.BorderColor, state.HaloColor);
  else if (state.BorderColor == 0xE8E4E3)
    DrawDisabledCorners(canvas, W, H);

  if (state.Font) canvas->SetFont(state.Font);
  if (down && state.Style == bsEncarta) canvas->Font()->SetStyle(canvas->Font()->Style() | fsBold);

  const bool hasGlyph = state.Glyph && !state.Glyph->Empty();
  // The added blank is the gap between glyph and caption and counts in the measured width. With an
  // empty caption it would push the glyph off centre, so a lone blank is cleared.
  QString text = state.Caption;
  if (hasGlyph)
    text = state.Layout == blGlyphLeft ? QLatin1Char(' ') + state.Caption : state.Caption + QLatin1Char(' ');
  if (text == QStringLiteral(" ")) text.clear();

  const int tw = canvas->TextWidth(text);
  const int th = canvas->TextHeight(text);
  const int gh = hasGlyph ? state.Glyph->Height() : 0;
  // Zero glyphs would divide by zero; the width of 0 then also suppresses the drawing below.
  const int gw = hasGlyph && state.NumGlyphs > 0 ? state.Glyph->Width() / state.NumGlyphs : 0;

  int frame = 0;
  // A strip runs normal, disabled, down, hot, and a state without its own frame falls back to
  // frame 0. Down is tested after hot and so wins. A disabled button with a single picture also
  // lands here and keeps frame 0.
  if (state.Enabled || state.NumGlyphs < 2) {
    if (state.Hot && state.NumGlyphs > 3) frame = 3;
    if (down && state.NumGlyphs > 2) frame = 2;
  } else {
    frame = 1;
  }

  int gx = 0, gy = 0, tx = 0, ty = 0;
  const TAlignment align = state.Alignment;
  switch (state.Layout) {
    case blGlyphLeft:
      gy = p + (H - gh) / 2;
      ty = p + (H - th) / 2;
      if (align == taLeftJustify) {
        gx = p + 4;
        tx = p + 4 + gw;
      } else if (align == taRightJustify) {
        tx = W - tw - 4 + p;
        gx = tx - gw;
      } else {
        // Glyph and text are centred as one block: with W = 100, tw = 40 and gw = 16, c is 22, the
        // glyph starts at 22 and the text at 38.
        const int c = (W - tw - gw) / 2;
        gx = p + c;
        tx = p + c + gw;
      }
      break;
    case blGlyphRight:
      gy = p + (H - gh) / 2;
      ty = p + (H - th) / 2;
      if (align == taLeftJustify) {
        tx = p + 4;
        gx = p + tw + 4;
      } else if (align == taRightJustify) {
        tx = W + p - tw - gw - 4;
        gx = W + p - gw - 4;
      } else {
        const int c = (W - tw - gw) / 2;
        tx = p + c;
        gx = p + c + tw;
      }
      break;
    case blGlyphTop:
    case blGlyphBottom: {
      // The same centring, stacked: H = 60 with both heights 16 gives c = 14, so the upper part
      // starts at 14 and the lower at 30.
      const int c = (H - th - gh) / 2;
      if (state.Layout == blGlyphTop) {
        gy = p + c;
        ty = p + c + gh;
      } else {
        ty = p + c;
        gy = p + c + th;
      }
      if (align == taLeftJustify) {
        tx = gx = p + 4;
      } else if (align == taRightJustify) {
        tx = W + p - tw - 4;
        gx = W + p - gw - 4;
      } else {
        tx = p + (W - tw) / 2;
        gx = p + (W - gw) / 2;
      }
      break;
    }
  }

  canvas->Font()->SetColor(state.TextColor);
  canvas->Brush()->SetStyle(bsClear);
  TRect textRect = Rect(tx, ty, tx + tw, ty + th);
  // The rectangle is exactly the measured text, and DT_NOCLIP lets a caption wider than the button
  // run over instead of being cut to it.
  canvas->DrawText(text, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);

  if (gw > 0) DrawGlyphFrame(canvas, gx, gy, frame * gw, gw, gh, state.Glyph);

  // The arrow keeps its place when the button is pressed, and the layout above reserves no room
  // for it.
  if (state.HasPopupMenu && state.Arrow && !state.Arrow->Empty())
    canvas->Draw(W - state.Arrow->Width() - 5, (H - state.Arrow->Height()) / 2, state.Arrow);
}
