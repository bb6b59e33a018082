/*
 * Paints a pointer and a framed body over what the base panel has drawn. Paint gathers the fields
 * into a look record, and DrawKelPanelBorderEx works from that record alone. Its order matters:
 * fills, border lines, the triangle, and last the line that opens the triangle's base.
 */
#include "KelPanelBorderEx.h"

void DrawKelPanelBorderEx(TCanvas* canvas, const TKelPanelBorderExLook& look) {
  // Without a pointer the base panel's painting stays as it is.
  if (look.Sides == scsNone) return;
  const int w = look.Width, h = look.Height, s = look.PointerHeight;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(look.OutSideColor);
  canvas->FillRect(Rect(0, 0, w, s - 1));
  canvas->Brush()->SetColor(look.Color);
  canvas->FillRect(Rect(0, s, w, h - 1));
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(look.BorderColor);
  // The top line is drawn whatever BorderSides holds; only the other three sides depend on it.
  canvas->MoveTo(0, s);
  canvas->LineTo(w, s);
  // The other sides lie on the body's own edges, so that they frame it.
  if (look.BorderSides & sdLeft) {
    canvas->MoveTo(0, s);
    canvas->LineTo(0, h);
  }
  if (look.BorderSides & sdRight) {
    canvas->MoveTo(w - 1, s);
    canvas->LineTo(w - 1, h);
  }
  if (look.BorderSides & sdBottom) {
    canvas->MoveTo(0, h - 1);
    canvas->LineTo(w, h - 1);
  }
  // For a width of 200, an offset of 86 and scsRight the tip is at x 114, and a length of 26 gives
  // a base from 101 to 127.
  const int x = look.Sides == scsLeft ? look.PointerOffset : w - look.PointerOffset;
  const int half = look.PointerLen / 2;
  // The current pen outlines the triangle in the border colour and the brush fills it with the
  // body's.
  canvas->Polygon({{x, 0}, {x - half, s}, {x + half, s}});
  // The pointer opens into the body: its base takes the body's colour.
  canvas->Pen()->SetColor(look.Color);
  // LineTo leaves out its end point, so with the numbers above pixels 102 to 126 are recoloured
  // and both base corners keep the border colour.
  canvas->MoveTo(x - half + 1, s);
  canvas->LineTo(x + half, s);
}

TKelPanelBorderEx::TKelPanelBorderEx(TComponent* owner) : TFennickPanel(owner) {
  SetBoundsFields(0, 0, 200, 180);
  TFennickPanel::SetColor(0xFDFAF9);
  SetBorderColor(0xE4E0DE);
  SetBorderSides(sdTop);
  SetHouseFont(Font());
  // Nothing to scroll until the panel's user gives the bar a range.
  auto* bar = new TFennickScrollBar(this);
  bar->SetMax(0);
  SetHorzScrollBar(bar);
}

void TKelPanelBorderEx::SetSharpCornersSides(TSharpCornersSides sides) {
  FSharpCornersSides = sides;
  Invalidate();
}

void TKelPanelBorderEx::SetSharpCornersHeight(int height) {
  FSharpCornersHeight = height;
  Invalidate();
}

void TKelPanelBorderEx::SetSharpCornersOffset(int offset) {
  FSharpCornersOffset = offset;
  Invalidate();
}

void TKelPanelBorderEx::SetSharpCornersLen(int len) {
  FSharpCornersLen = len;
  Invalidate();
}

void TKelPanelBorderEx::SetSharpCornersOutSideColor(TColor color) {
  FSharpCornersOutSideColor = color;
  Invalidate();
}

void TKelPanelBorderEx::Paint() {
  TFennickPanel::Paint();
  DrawKelPanelBorderEx(Canvas(), {.Width = Width(),
                                  .Height = Height(),
                                  .Sides = FSharpCornersSides,
                                  .PointerHeight = FSharpCornersHeight,
                                  .PointerOffset = FSharpCornersOffset,
                                  .PointerLen = FSharpCornersLen,
                                  .OutSideColor = FSharpCornersOutSideColor,
                                  .Color = Color(),
                                  .BorderColor = BorderColor(),
                                  .BorderSides = BorderSides()});
}
