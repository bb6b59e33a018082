/*
 * Paints a panel in layers: background, picture, border lines, then caption. The border settings
 * feed both Paint and AdjustClientRect, so the lines drawn and the room left for child controls
 * agree. Setters that alter the border's extent realign the children as well as repainting; colour
 * and stretching just repaint.
 */
#include "VandlePanel.h"

TVandlePanel::TVandlePanel(TComponent* owner) : TCustomPanel(owner), FPicture(std::make_unique<TPicture>()) {
  SetBevelOuter(bvNone);
  // Changes made directly to the object returned by Picture() also repaint the panel.
  FPicture->OnChange = [this](TObject*) { Invalidate(); };
}

TVandlePanel::~TVandlePanel() = default;

void TVandlePanel::SetBorderSides(TVandleSides sides) {
  FBorderSides = sides;
  BorderChanged();
}

void TVandlePanel::SetBorderColor(TColor color) {
  FBorderColor = color;
  Invalidate();
}

void TVandlePanel::SetBorderLineWidth(int width) {
  // A negative width would enlarge the client area in AdjustClientRect, so it becomes 0.
  FBorderLineWidth = std::max(0, width);
  BorderChanged();
}

void TVandlePanel::SetStretched(bool on) {
  FStretched = on;
  Invalidate();
}

void TVandlePanel::BorderChanged() {
  Realign();
  Invalidate();
}

void TVandlePanel::AdjustClientRect(TRect& rect) const {
  TCustomPanel::AdjustClientRect(rect);
  // The border comes off what the base class left: with width 2 on all four sides, the area loses
  // 4 pixels each way.
  const int w = FBorderLineWidth;
  if (FBorderSides & sdLeft) rect.Left += w;
  if (FBorderSides & sdTop) rect.Top += w;
  if (FBorderSides & sdRight) rect.Right -= w;
  if (FBorderSides & sdBottom) rect.Bottom -= w;
}

void TVandlePanel::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  canvas->Brush()->SetStyle(bsSolid);
  // With a parent background the panel does not fill, which keeps what is already behind it.
  if (!ParentBackground()) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
  }
  if (!FPicture->Empty()) {
    if (FStretched)
      canvas->StretchDraw(r, FPicture->Graphic());
    else
      canvas->Draw(0, 0, FPicture->Graphic());
  }
  const int w = FBorderLineWidth;
  if (w > 0 && FBorderSides) {
    canvas->Brush()->SetColor(FBorderColor);
    if (FBorderSides & sdLeft) canvas->FillRect(Rect(r.Left, r.Top, r.Left + w, r.Bottom));
    // Lines overlap at the corners, which does not show because all have one colour.
    if (FBorderSides & sdTop) canvas->FillRect(Rect(r.Left, r.Top, r.Right, r.Top + w));
    if (FBorderSides & sdRight) canvas->FillRect(Rect(r.Right - w, r.Top, r.Right, r.Bottom));
    if (FBorderSides & sdBottom) canvas->FillRect(Rect(r.Left, r.Bottom - w, r.Right, r.Bottom));
  }
  if (Caption().isEmpty()) return;
  TRect text = r;
  // The caption is centred in the area inside the border, not in the whole panel.
  AdjustClientRect(text);
  // A clear brush keeps the text from painting a box over the picture.
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  canvas->DrawText(Caption(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
