#include "ScrollBox.h"

#include "Canvas.h"
#include "Messages.h"

namespace {

constexpr TColor kTrackColor = 0xF0F0F0;
constexpr TColor kThumbColor = 0xC8C8C8;

}  // namespace

TScrollBox::TScrollBox(TComponent* owner) : TCustomControl(owner) {
  FControlStyle |= csAcceptsControls | csOpaque;
  SetColor(clWhite);
  SetParentColor(false);
  SetBoundsFields(0, 0, 185, 41);
}

int TScrollBox::Range() const {
  int bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    if (c->Visible()) bottom = std::max(bottom, c->Top() + c->Height() + FPosition);
  }
  return bottom;
}

bool TScrollBox::VertScrollBarVisible() const { return Range() > ClientHeight(); }

void TScrollBox::SetVertPosition(int position) {
  const int limit = std::max(0, Range() - ClientHeight());
  position = std::clamp(position, 0, limit);
  const int delta = FPosition - position;
  if (delta == 0) return;
  FPosition = position;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetTop(c->Top() + delta);
  }
  Invalidate();
}

void TScrollBox::ScrollLine(bool down) { SetVertPosition(FPosition + (down ? FLineSize : -FLineSize)); }

void TScrollBox::ThumbBounds(int& top, int& height) const {
  const int range = std::max(1, Range());
  const int track = ClientHeight();
  height = std::max(20, track * track / range);
  const int travel = std::max(1, range - track);
  top = (track - height) * FPosition / travel;
}

void TScrollBox::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  if (!VertScrollBarVisible()) return;
  const TRect track(ClientWidth() - kBarWidth, 0, ClientWidth(), ClientHeight());
  canvas->Brush()->SetColor(kTrackColor);
  canvas->FillRect(track);
  int top = 0, height = 0;
  ThumbBounds(top, height);
  canvas->Brush()->SetColor(kThumbColor);
  canvas->FillRect(Rect(track.Left + 2, top + 2, track.Right - 2, top + height - 2));
}

void TScrollBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !VertScrollBarVisible() || x < ClientWidth() - kBarWidth) return;
  int top = 0, height = 0;
  ThumbBounds(top, height);
  if (y < top) SetVertPosition(FPosition - ClientHeight());
  if (y >= top + height) SetVertPosition(FPosition + ClientHeight());
}

void TScrollBox::Dispatch(TMessage& message) {
  if (message.Msg == WM_MOUSEWHEEL) {
    const int delta = static_cast<int16_t>(static_cast<uint16_t>(message.WParam >> 16));
    if (OnMouseWheel)
      OnMouseWheel(delta);
    else if (VertScrollBarVisible())
      ScrollLine(delta < 0);
    message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(message);
}
