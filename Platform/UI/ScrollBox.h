#pragma once

// The scrolling container: its children stand on a content area as tall as
// the lowest of them; a vertical bar at the right edge appears only when
// that content is taller than the box, and scrolling moves the children.
// The bar is drawn by the box itself; the wheel scrolls by lines, a click
// on the track above or below the thumb by a page.

#include "WinControl.h"

#include <functional>

class PLATFORM_API TScrollBox : public TCustomControl {
 public:
  explicit TScrollBox(TComponent* owner);

  // The content's height at position 0: the lowest bottom of the visible children.
  int Range() const;
  // True when the content is taller than the box.
  bool VertScrollBarVisible() const;
  int VertPosition() const { return FPosition; }
  // Held inside [0, Range - ClientHeight]; moves the children by the change.
  void SetVertPosition(int position);
  // One line up or down.
  void ScrollLine(bool down);
  int LineSize() const { return FLineSize; }
  void SetLineSize(int size) { FLineSize = std::max(1, size); }
  static constexpr int kBarWidth = 12;

  // The wheel over the box (delta as the message gives it); without a
  // handler the box scrolls one line, down for a negative delta.
  std::function<void(int delta)> OnMouseWheel;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void Dispatch(TMessage& message) override;

 private:
  void ThumbBounds(int& top, int& height) const;

  int FPosition = 0;
  int FLineSize = 20;
};
