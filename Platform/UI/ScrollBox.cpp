// The scroll box and its vertical bar.

#include "ScrollBox.h"

#include "Canvas.h"
#include "Messages.h"

#include <algorithm>

namespace {

constexpr TColor kTrackColor = 0xF5F5F5;
constexpr TColor kThumbColor = 0xC8C8C8;

}  // namespace

// --- the bar

int TControlScrollBar::Range() const {
  // Children have already been moved up by FPosition, so it is added back to make the range
  // independent of scrolling. A child of height 50 now at 90, with position 60, ends at 90 + 50 +
  // 60 = 200. Hidden children do not count, and without visible ones the range is 0.
  int bottom = 0;
  for (int i = 0; i < FBox->ControlCount(); ++i) {
    const TControl* c = FBox->Controls(i);
    if (c->Visible()) bottom = std::max(bottom, c->Top() + c->Height() + FPosition);
  }
  return bottom;
}

bool TControlScrollBar::IsScrollBarVisible() const { return Range() > FBox->ClientHeight(); }

void TControlScrollBar::SetPosition(int position) {
  // The inner max keeps the upper limit from going below 0 when the children fit, as std::clamp
  // needs ordered limits.
  position = std::clamp(position, 0, std::max(0, Range() - FBox->ClientHeight()));
  if (position == FPosition) return;
  const int delta = position - FPosition;
  FPosition = position;
  FBox->ScrollChildren(delta);
}

// --- the box

TScrollBox::TScrollBox(TComponent* owner) : TCustomControl(owner), FVertScrollBar(this) {
  FControlStyle |= csAcceptsControls | csOpaque;
  SetColor(clWhite);
  SetParentColor(false);
  SetBoundsFields(0, 0, 185, 41);
}

void TScrollBox::ScrollChildren(int delta) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Hidden children move too, so their Top stays consistent with FPosition when they are shown
    // again.
    c->SetTop(c->Top() - delta);
  }
  Invalidate();
}

void TScrollBox::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(client);
  const int range = FVertScrollBar.Range();
  // Nothing to scroll means no bar; this also keeps the division by range below away from zero.
  if (range <= client.Height() || range <= 0) return;
  const TRect track(client.Right - kBarWidth, 0, client.Right, client.Bottom);
  canvas->Brush()->SetColor(kTrackColor);
  canvas->FillRect(track);
  // The thumb is to the client height as the client height is to the range, but at least 20
  // pixels. Client height 100 and range 400 give a thumb of 25 and a travel of 75; position 150 of
  // at most 300 puts its top at 37.
  const int thumbHeight = std::max(20, client.Height() * client.Height() / range);
  const int travel = client.Height() - thumbHeight;
  const int maxPosition = range - client.Height();
  const int top = maxPosition > 0 ? travel * FVertScrollBar.Position() / maxPosition : 0;
  canvas->Brush()->SetColor(kThumbColor);
  canvas->FillRect(TRect(track.Left + 1, top, track.Right - 1, top + thumbHeight));
}

void TScrollBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_MOUSEWHEEL: {
      // The signed cast keeps downward turns negative: 120 moves the position back by 40 pixels,
      // -120 forward by 40.
      const int delta = static_cast<int16_t>(HiWord(message.WParam));
      bool handled = false;
      if (OnMouseWheel) OnMouseWheel(this, delta, handled);
      if (!handled) FVertScrollBar.SetPosition(FVertScrollBar.Position() - delta / 3);
      message.Result = 1;
      return;
    }
    case WM_SIZE:
      // Setting the current position again clamps it to the new height: with range 200 and
      // position 100, growing from 100 to 150 leaves position 50.
      TCustomControl::Dispatch(message);
      // A taller box may show the children's end: the position stays in range.
      FVertScrollBar.SetPosition(FVertScrollBar.Position());
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
