/*
 * Keeps the state of a check box and draws it. Paint gathers the state into a look structure, and
 * the drawing function shows its picture or, without one, a centred box with a tick. Changes of
 * state or picture ask for a repaint; SetChecked also reports through OnClick, the silent setter
 * does not.
 */
#include "FennickCheckBox.h"

#include "Platform/UI/Colors.h"

namespace {

constexpr TColor kBoxBorder = RGB(0xB4, 0xB9, 0xC3);
constexpr TColor kBoxChecked = RGB(0x33, 0x99, 0xFF);

}  // namespace

void DrawFennickCheckBox(TCanvas* canvas, const TFennickCheckBoxLook& look) {
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(look.Background);
  canvas->FillRect(look.Bounds);
  if (look.Picture) {
    look.Picture->Draw(canvas, look.Bounds);
    return;
  }
  // A 20 by 14 area gives a square of 14, set 3 in from the left.
  const int side = std::min(look.Bounds.Width(), look.Bounds.Height());
  const TRect box = Bounds(look.Bounds.Left + (look.Bounds.Width() - side) / 2,
                           look.Bounds.Top + (look.Bounds.Height() - side) / 2, side, side);
  const TColor mark = look.Enabled ? kBoxChecked : clGray;
  canvas->Brush()->SetColor(look.Checked ? mark : clWhite);
  canvas->FillRect(box);
  // FrameRect draws with the brush, so its colour is changed between the two calls.
  canvas->Brush()->SetColor(look.Checked ? mark : kBoxBorder);
  canvas->FrameRect(box);
  if (!look.Checked) return;
  canvas->Pen()->SetColor(clWhite);
  canvas->Pen()->SetWidth(2);
  // With side 14 the tick runs through (3, 7), (5, 9) and (12, 3), counted from the box's corner.
  canvas->MoveTo(box.Left + side / 4, box.Top + side / 2);
  canvas->LineTo(box.Left + side * 5 / 12, box.Top + side * 3 / 4 - 1);
  canvas->LineTo(box.Right - side / 5, box.Top + side / 4);
  canvas->Pen()->SetWidth(1);
}

TFennickCheckBox::TFennickCheckBox(TComponent* owner)
    : TCustomControl(owner), FPicUnchecked(std::make_unique<TPicture>()), FPicChecked(std::make_unique<TPicture>()) {
  FControlStyle |= csOpaque | csClickEvents;
  SetColor(clWhite);
  SetParentColor(false);
  SetBoundsFields(0, 0, 14, 14);
  FPicUnchecked->OnChange = [this](TObject*) { Invalidate(); };
  FPicChecked->OnChange = [this](TObject*) { Invalidate(); };
}

TFennickCheckBox::~TFennickCheckBox() = default;

void TFennickCheckBox::SetChecked(bool checked) {
  // Ends here for an equal value, so a handler that sets the same state again does not fire
  // OnClick once more.
  if (checked == FChecked) return;
  SetCheckedSilently(checked);
  if (OnClick) OnClick(this);
}

void TFennickCheckBox::SetCheckedSilently(bool checked) {
  FChecked = checked;
  Invalidate();
}

// The state flips before the inherited Click, so code run from there sees the new value.
void TFennickCheckBox::Click() {
  FChecked = !FChecked;
  Invalidate();
  TCustomControl::Click();
}

void TFennickCheckBox::Paint() {
  const TPicture* picture = FChecked ? FPicChecked.get() : FPicUnchecked.get();
  TFennickCheckBoxLook look{.Bounds = ClientRect(),
                            .Checked = FChecked,
                            .Enabled = Enabled(),
                            .Background = Color(),
                            .Picture = picture->Empty() ? nullptr : picture->Graphic()};
  DrawFennickCheckBox(Canvas(), look);
}

void TFennickCheckBox::Dispatch(TMessage& message) {
  if (message.Msg == WM_ERASEBKGND) {
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(message);
}
