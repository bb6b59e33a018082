#pragma once

// The scroll box: a container whose children may reach below its client
// area. A thin bar on the right shows which part is in view; the position
// moves the children up by as many pixels; the range is the bottom of the
// lowest child. A wheel over the box moves it by a third of the wheel's
// delta, unless OnMouseWheel takes the wheel.

#include "WinControl.h"

class TScrollBox;

// The vertical bar of a scroll box.
class PLATFORM_API TControlScrollBar {
 public:
  explicit TControlScrollBar(TScrollBox* box) : FBox(box) {}
  int Position() const { return FPosition; }
  // Clamped to 0 .. Range - the box's client height.
  void SetPosition(int position);
  // The height of the children, from the top of the first to the bottom of the lowest.
  int Range() const;
  // Whether the children reach below the client area.
  bool IsScrollBarVisible() const;

 private:
  friend class TScrollBox;
  TScrollBox* FBox;
  int FPosition = 0;
};

// The wheel over a scroll box: handled stops the box's own move.
using TScrollBoxWheelEvent = std::function<void(TObject* sender, int delta, bool& handled)>;

class PLATFORM_API TScrollBox : public TCustomControl {
 public:
  explicit TScrollBox(TComponent* owner);

  TControlScrollBar* VertScrollBar() { return &FVertScrollBar; }

  TScrollBoxWheelEvent OnMouseWheel;

  // The width of the bar on the right.
  static constexpr int kBarWidth = 8;

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;

 private:
  friend class TControlScrollBar;
  // Moves every child by the difference of the positions.
  void ScrollChildren(int delta);

  TControlScrollBar FVertScrollBar;
};
