/*
 * Paints a tab header from its own fields and switches off the rival tabs when one becomes active.
 * Setters only write a field and invalidate, so Paint reads the current values at the next repaint
 * and nothing else is cached. Activation walks the parent's control list, so a tab without a
 * parent affects no other.
 */
#include "KelTabControl.h"

namespace {

constexpr TColor kInactiveLineColor = 0xD8D3D1;

}  // namespace

// The active font is copied only after SetHouseFont has run, so both states share one typeface and
// differ in colour.
TKelTabControl::TKelTabControl(TComponent* owner) : TCustomControl(owner), FActiveFont(std::make_unique<TFont>()) {
  SetBoundsFields(0, 0, 70, 31);
  SetCursor(crHandPoint);
  TCustomControl::SetColor(clWhite);
  SetHouseFont(Font());
  FActiveFont->Assign(Font());
  FActiveFont->SetColor(FActiveColor);
}

TKelTabControl::~TKelTabControl() = default;

template <class T>
void TKelTabControl::Store(T& field, const T& value) {
  field = value;
  Invalidate();
}

// Caption and line take the colour from different places, the font and the field, so both must
// change together.
void TKelTabControl::SetActiveColor(TColor color) {
  FActiveFont->SetColor(color);
  Store(FActiveColor, color);
}

void TKelTabControl::SetGroup(int group) { Store(FGroup, group); }
void TKelTabControl::SetLineOffsetHorz(int offset) { Store(FLineOffsetHorz, offset); }
void TKelTabControl::SetLineOffsetVert(int offset) { Store(FLineOffsetVert, offset); }
void TKelTabControl::SetLineSize(int size) { Store(FLineSize, size); }

void TKelTabControl::SetActive(bool active) {
  FActive = active;
  if (active && FGroup > 0 && Parent()) {
    TWinControl* parent = Parent();
    for (int i = 0; i < parent->ControlCount(); ++i) {
      auto* other = dynamic_cast<TKelTabControl*>(parent->Controls(i));
      // Peers are written directly instead of through SetActive; the class name must match too, so
      // other kinds of tab can reuse a group number.
      if (other && other != this && other->ClassName().compare(ClassName(), Qt::CaseInsensitive) == 0 &&
          other->FGroup == FGroup && other->FActive) {
        other->FActive = false;
        other->Invalidate();
      }
    }
  }
  Invalidate();
}

void TKelTabControl::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(client);
  canvas->SetFont(FActive ? FActiveFont.get() : Font());
  const QString caption = Caption();
  const int tw = canvas->TextWidth(caption), th = canvas->TextHeight(caption);
  // In a 70 by 31 client a 30 by 15 caption lands at x 20, y 6; with the default offsets the line
  // runs from 14 to 56 on row 27.
  const int x = (client.Width() - tw) / 2, y = (client.Height() - th) / 2 - 2;
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextRect(client, x, y, caption);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetColor(FActive ? FActiveColor : kInactiveLineColor);
  canvas->Pen()->SetWidth(FLineSize);
  const int row = y + th + FLineOffsetVert;
  canvas->MoveTo(x - FLineOffsetHorz, row);
  canvas->LineTo(x + tw + FLineOffsetHorz, row);
  canvas->Pen()->SetWidth(1);
}

void TKelTabControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_TEXTCHANGED:
      Invalidate();
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
}
