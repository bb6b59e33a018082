#include "VandlePanel.h"

void DrawBorderSides(TCanvas* canvas, TRect& rect, TBorderSides sides, TColor color, int width) {
  if (width <= 0 || !sides) return;
  canvas->Brush()->SetColor(color);
  if (sides & bsdTop) canvas->FillRect(Rect(rect.Left, rect.Top, rect.Right, rect.Top + width)), rect.Top += width;
  if (sides & bsdBottom)
    canvas->FillRect(Rect(rect.Left, rect.Bottom - width, rect.Right, rect.Bottom)), rect.Bottom -= width;
  if (sides & bsdLeft) canvas->FillRect(Rect(rect.Left, rect.Top, rect.Left + width, rect.Bottom)), rect.Left += width;
  if (sides & bsdRight)
    canvas->FillRect(Rect(rect.Right - width, rect.Top, rect.Right, rect.Bottom)), rect.Right -= width;
}

TVandlePanel::TVandlePanel(TComponent* owner) : TCustomPanel(owner), FBackground(std::make_unique<TPicture>()) {
  SetBevelOuter(bvNone);
  FBackground->OnChange = [this](TObject*) { Invalidate(); };
}

TVandlePanel::~TVandlePanel() { FBackground->OnChange = nullptr; }

void TVandlePanel::SetBorderSides(TBorderSides sides) {
  FBorderSides = sides;
  Realign();
  Invalidate();
}

void TVandlePanel::SetBorderColor(TColor color) {
  FBorderColor = color;
  Invalidate();
}

void TVandlePanel::SetBorderWidth(int width) {
  FLineWidth = std::max(0, width);
  Realign();
  Invalidate();
}

void TVandlePanel::SetBackgroundOptions(TBackgroundOption option) {
  FBackgroundOptions = option;
  Invalidate();
}

void TVandlePanel::AdjustClientRect(TRect& rect) const {
  TCustomPanel::AdjustClientRect(rect);
  if (FBorderSides & bsdTop) rect.Top += FLineWidth;
  if (FBorderSides & bsdBottom) rect.Bottom -= FLineWidth;
  if (FBorderSides & bsdLeft) rect.Left += FLineWidth;
  if (FBorderSides & bsdRight) rect.Right -= FLineWidth;
}

void TVandlePanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect rect = ClientRect();
  if (!ParentBackground()) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(rect);
  }
  DrawBorderSides(canvas, rect, FBorderSides, FBorderColor, FLineWidth);
  if (const TGraphic* picture = FBackground->Graphic(); picture && !picture->Empty()) {
    if (FBackgroundOptions == boStretch)
      canvas->StretchDraw(rect, picture);
    else
      canvas->Draw(rect.Left, rect.Top, picture);
  }
  if (Caption().isEmpty()) return;
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  canvas->DrawText(Caption(), rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
