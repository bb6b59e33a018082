/*
 * Draws a picture inside a control's bounds. Changes to the picture arrive through its OnChange in
 * PictureChanged, which passes on transparency, fits the bounds under AutoSize and asks for a
 * repaint; Paint then draws into the rectangle DestRect works out from the current flags.
 */
#include "Image.h"

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>()) {
  FControlStyle |= csReplicatable;
  FPicture->OnChange = [this](TObject*) { PictureChanged(); };
  SetBoundsFields(0, 0, 105, 105);
}

TImage::~TImage() = default;

void TImage::SetStretch(bool on) {
  FStretch = on;
  Invalidate();
}

void TImage::SetCenter(bool on) {
  FCenter = on;
  Invalidate();
}

void TImage::SetProportional(bool on) {
  FProportional = on;
  Invalidate();
}

void TImage::SetTransparent(bool on) {
  FTransparent = on;
  if (TGraphic* g = FPicture->Graphic()) g->SetTransparent(on);
  Invalidate();
}

void TImage::SetAutoSize(bool on) {
  FAutoSize = on;
  // Fits the control at once; switching off leaves the bounds as they are.
  PictureChanged();
}

void TImage::PictureChanged() {
  // A newly loaded graphic needs the flag again. A false flag isn't pushed here, so the graphic
  // keeps its own setting.
  if (TGraphic* g = FPicture->Graphic(); g && FTransparent) g->SetTransparent(true);
  if (FAutoSize && !FPicture->Empty()) SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  Invalidate();
}

TRect TImage::DestRect() const {
  int w = FPicture->Width(), h = FPicture->Height();
  const int cw = Width(), ch = Height();
  // Proportional alone only shrinks; together with Stretch it also enlarges.
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional && w > 0 && h > 0) {
      // The smaller ratio keeps the whole picture inside: 200 by 100 in a 100 by 100 control
      // scales by 0.5 to 100 by 50, and Center moves it down 25.
      const double scale = std::min(static_cast<double>(cw) / w, static_cast<double>(ch) / h);
      w = static_cast<int>(w * scale);
      h = static_cast<int>(h * scale);
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect r = Rect(0, 0, w, h);
  // A picture larger than the control gets a negative offset, so its middle shows.
  if (FCenter) r = r.Offset((cw - w) / 2, (ch - h) / 2);
  return r;
}

void TImage::Paint() {
  if (FPicture->Empty()) return;
  Canvas()->StretchDraw(DestRect(), FPicture->Graphic());
}
