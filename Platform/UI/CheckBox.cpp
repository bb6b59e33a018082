/*
 * Turns a left click or a Space release into Toggle(), which the check box and the radio button
 * answer by setting a new state. The state setters store the value, ask for a repaint and then
 * call Click(). BM_SETCHECK ends in the same setters, so a state set by message or by code raises
 * a click just as input does. The shared Paint() draws box and caption and leaves the mark to
 * PaintMark().
 */
#include "CheckBox.h"

#include <utility>

TButtonControl::TButtonControl(TComponent* owner) : TCustomControl(owner) {
  // The click comes from the change of state, not from the mouse alone.
  SetControlStyle(ControlStyle() & ~TControlStyle(csClickEvents));
  SetTabStop(true);
  SetBoundsFields(0, 0, 97, 17);
}

void TButtonControl::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Invalidate();
}

void TButtonControl::SetWordWrap(bool on) {
  FWordWrap = on;
  Invalidate();
}

LRESULT TButtonControl::DialogCode() { return 0; }

// --- input: a press and a release inside the control, or Space, make a click

void TButtonControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    FMouseDown = true;
    if (CanFocus()) SetFocus();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TButtonControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Decided before the flag is cleared. A release outside the control also clears it, so the press
  // is forgotten.
  const bool clicked = button == mbLeft && FMouseDown && x >= 0 && y >= 0 && x < Width() && y < Height();
  if (button == mbLeft) FMouseDown = false;
  TCustomControl::MouseUp(button, shift, x, y);
  if (clicked) Toggle();
}

void TButtonControl::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // The inherited handler comes first and gets the key by reference; if it changes the key, Space
  // does not count as pressed.
  if (key == VK_SPACE) FSpaceDown = true;
}

void TButtonControl::KeyUp(uint16_t& key, TShiftState shift) {
  TCustomControl::KeyUp(key, shift);
  // Repeated key-downs while Space is held give one toggle, and a release without a press seen
  // here gives none.
  if (key == VK_SPACE && std::exchange(FSpaceDown, false)) Toggle();
}

// --- painting

void TButtonControl::PaintMark(TCanvas*, const TRect&) {}

void TButtonControl::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  const int side = 13;
  // Centred vertically: with a height of 17 the box starts at 2 and ends before 15.
  const TRect box = Bounds(0, (Height() - side) / 2, side, side);
  canvas->Pen()->SetColor(Enabled() ? clBlack : clGray);
  canvas->Brush()->SetColor(clWhite);
  canvas->Rectangle(box);
  PaintMark(canvas, box);
  canvas->SetFont(Font());
  // A clear brush keeps TextOut() from filling white behind the caption.
  canvas->Brush()->SetStyle(bsClear);
  const int h = canvas->TextHeight(Caption());
  canvas->TextOut(side + 4, (Height() - h) / 2, Caption());
}

void TButtonControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case BM_GETCHECK:
      message.Result = static_cast<LRESULT>(CheckWord());
      return;
    case BM_SETCHECK:
      SetCheckWord(message.WParam);
      return;
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
      Invalidate();
      TCustomControl::Dispatch(message);
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}

// --- check box

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) {}

void TCustomCheckBox::SetState(TCheckBoxState state) {
  // An unchanged state gives neither repaint nor click, which also ends the recursion when a click
  // handler sets the same state again.
  if (state == FState) return;
  FState = state;
  Invalidate();
  Click();
}

WPARAM TCustomCheckBox::CheckWord() const {
  return FState == cbGrayed ? BST_INDETERMINATE : FState == cbChecked ? BST_CHECKED : BST_UNCHECKED;
}

void TCustomCheckBox::SetCheckWord(WPARAM word) {
  // A word other than these two means unchecked.
  SetState(word == BST_INDETERMINATE ? cbGrayed : word == BST_CHECKED ? cbChecked : cbUnchecked);
}

void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked:
      SetState(cbChecked);
      break;
    case cbChecked:
      SetState(FAllowGrayed ? cbGrayed : cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbUnchecked);
      break;
  }
}

void TCustomCheckBox::PaintMark(TCanvas* canvas, const TRect& box) {
  if (FState == cbUnchecked) return;
  canvas->Pen()->SetColor(FState == cbGrayed ? clGray : clBlack);
  canvas->Pen()->SetWidth(2);
  // For a box at (0,2) the tick runs from (3,8) through (5,11) to (10,5). The width goes back to 1
  // afterwards because the box frame is drawn with the same pen.
  canvas->MoveTo(box.Left + 3, box.Top + 6);
  canvas->LineTo(box.Left + 5, box.Top + 9);
  canvas->LineTo(box.Left + 10, box.Top + 3);
  canvas->Pen()->SetWidth(1);
}

// --- radio button

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) { SetBoundsFields(0, 0, 113, 17); }

void TRadioButton::SetCheckedState(bool checked) {
  if (checked == FChecked) return;
  // Stored before the loop and the click, so the click handler finds this button checked and its
  // siblings unchecked. The siblings return at the check below, without a loop or a click of their
  // own.
  FChecked = checked;
  Invalidate();
  if (!checked) return;
  if (TWinControl* parent = Parent())
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
        other->SetCheckedState(false);
  Click();
}

void TRadioButton::PaintMark(TCanvas* canvas, const TRect& box) {
  if (!FChecked) return;
  canvas->Brush()->SetColor(clBlack);
  // Four pixels off each side of the 13-pixel box leave a dot of 5 by 5.
  canvas->Ellipse(box.Left + 4, box.Top + 4, box.Right - 4, box.Bottom - 4);
}
