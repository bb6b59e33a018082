/*
 * Maps an integer position to a thumb on a track and back. Mouse and wheel input goes through
 * SetPosition, while changes of range or page go through RangeChanged; both hold the position
 * between FMin and MaxPosition and report a move through Moved. The thumb is worked out from these
 * fields at each call, so painting and hit testing use the same rectangle.
 */
#include "FennickScrollBar.h"

#include "Platform/UI/Colors.h"

#include <cstdlib>

namespace {

constexpr TColor kTrackColor = RGB(0xF2, 0xF2, 0xF2);
constexpr TColor kThumbColor = RGB(0xC1, 0xC4, 0xC9);
constexpr int kMinThumb = 20;

}  // namespace

void DrawFennickScrollBar(TCanvas* canvas, const TFennickScrollBarLook& look) {
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(look.Track);
  canvas->FillRect(look.Bounds);
  if (look.Thumb.IsEmpty()) return;
  canvas->Brush()->SetColor(look.ThumbColor);
  canvas->Pen()->SetColor(look.ThumbColor);
  const TRect t = look.Thumb.Inflate(-1, -1);
  // Corners as wide as the thumb's shorter side make its ends half circles.
  const int round = std::min(t.Width(), t.Height());
  canvas->RoundRect(t.Left, t.Top, t.Right, t.Bottom, round, round);
}

TFennickScrollBar::TFennickScrollBar(TComponent* owner) : TCustomControl(owner) {
  FControlStyle |= csOpaque;
  SetBoundsFields(0, 0, 121, 10);
}

void TFennickScrollBar::SetKind(TScrollBarKind kind) {
  if (kind == FKind) return;
  FKind = kind;
  // Turning the bar swaps its sides, so 121 by 10 becomes 10 by 121. Bounds set for the new
  // direction must therefore come after the kind.
  if (!(ControlState() & csReadingState)) SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

// A page larger than the range gives FMin, not less, which also keeps the bounds passed to
// std::clamp in order.
int TFennickScrollBar::MaxPosition() const { return std::max(FMin, FMax - FPageSize); }

void TFennickScrollBar::SetPosition(int position) {
  position = std::clamp(position, FMin, MaxPosition());
  if (position == FPosition) return;
  const int from = FPosition;
  FPosition = position;
  Invalidate();
  Moved(from);
}

void TFennickScrollBar::Moved(int from) {
  if (OnChange) OnChange(this);
  if (OnScroll) OnScroll(this, std::abs(FPosition - from), FPosition < from ? sdUp : sdDown);
}

void TFennickScrollBar::SetMin(int min) {
  FMin = min;
  RangeChanged();
}

void TFennickScrollBar::SetMax(int max) {
  FMax = max;
  RangeChanged();
}

void TFennickScrollBar::SetPageSize(int page) {
  FPageSize = std::max(0, page);
  RangeChanged();
}

void TFennickScrollBar::RangeChanged() {
  // Either setter can cross the other end; the maximum gives way, so FMax is never below FMin from
  // here on.
  if (FMax < FMin) FMax = FMin;
  const int held = std::clamp(FPosition, FMin, MaxPosition());
  if (held != FPosition) {
    const int from = FPosition;
    FPosition = held;
    Moved(from);
  }
  Invalidate();
  // Raised even when the position stayed put or the same value was set again.
  if (OnRangeChange) OnRangeChange(this);
}

int TFennickScrollBar::TrackLength() const { return FKind == sbVertical ? Height() : Width(); }

int TFennickScrollBar::ThumbLength() const {
  const int track = TrackLength();
  const int range = FMax - FMin;
  if (range <= 0 || MaxPosition() == FMin) return 0;
  // A track of 200 with a page of 200 in a range of 1000 gives 40. The product is taken in 64 bits
  // so that large ranges don't overflow.
  const int length = FPageSize > 0 ? static_cast<int>(static_cast<int64_t>(track) * FPageSize / range) : kMinThumb;
  // The lower bound shrinks with a track shorter than kMinThumb, as std::clamp needs it no higher
  // than the upper one.
  return std::clamp(length, std::min(kMinThumb, track), track);
}

TRect TFennickScrollBar::ThumbRect() const {
  const int length = ThumbLength();
  if (length == 0) return {};
  const int span = TrackLength() - length;
  const int steps = MaxPosition() - FMin;
  // With 160 pixels of travel and 800 steps, position 400 puts the thumb at 80. The division is
  // sound because ThumbLength returns 0 when there are no steps.
  const int start = static_cast<int>(static_cast<int64_t>(span) * (FPosition - FMin) / steps);
  return FKind == sbVertical ? Rect(0, start, Width(), start + length) : Rect(start, 0, start + length, Height());
}

void TFennickScrollBar::Paint() {
  TFennickScrollBarLook look{
      .Bounds = ClientRect(), .Thumb = ThumbRect(), .Track = kTrackColor, .ThumbColor = kThumbColor};
  if (!Enabled()) look.Thumb = {};
  DrawFennickScrollBar(Canvas(), look);
}

void TFennickScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  const TRect thumb = ThumbRect();
  if (thumb.IsEmpty()) return;
  const int at = Along(x, y);
  const int start = FKind == sbVertical ? thumb.Top : thumb.Left;
  const int end = FKind == sbVertical ? thumb.Bottom : thumb.Right;
  if (at >= start && at < end) {
    // Kept so that the thumb stays under the pointer at the spot where it was taken, without
    // jumping to its edge.
    FDragOffset = at - start;
    SetMouseCapture(true);
  } else {
    SetPosition(FPosition + (at < start ? -FLargeChange : FLargeChange));
  }
}

void TFennickScrollBar::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (FDragOffset < 0) return;
  const int span = TrackLength() - ThumbLength();
  // A thumb that fills the track has no travel to divide by.
  if (span <= 0) return;
  const int start = std::clamp(Along(x, y) - FDragOffset, 0, span);
  const int64_t steps = MaxPosition() - FMin;
  // The reverse of ThumbRect, rounded to the nearest step by adding half the span: start 80 of 160
  // over 800 steps gives 400.
  SetPosition(FMin + static_cast<int>((steps * start + span / 2) / span));
}

void TFennickScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (FDragOffset >= 0) {
    FDragOffset = -1;
    SetMouseCapture(false);
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TFennickScrollBar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      message.Result = 1;  // Paint fills the whole bar
      return;
    case WM_MOUSEWHEEL:
      // The cast keeps the sign of the wheel delta. One notch up is 120, which with a small change
      // of 1 moves three positions towards FMin.
      SetPosition(FPosition - static_cast<int16_t>(HiWord(message.WParam)) / 120 * FSmallChange * 3);
      message.Result = 1;
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
