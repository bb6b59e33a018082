#pragma once

// The splitter: a thin aligned bar that the user drags to resize the
// control it stands against (for a bottom splitter, the bottom-aligned
// control below it). Its alignment can be changed at any time, which moves
// it back next to that control.

#include "WinControl.h"

class PLATFORM_API TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* owner);

  // The least size the resized control keeps.
  int MinSize() const { return FMinSize; }
  void SetMinSize(int size) { FMinSize = std::max(1, size); }
  // The control the splitter resizes now: the one of its alignment that
  // touches it on the side it is aligned to; none when there is none.
  TControl* ResizedControl() const;

  // After a drag moved the splitter.
  TNotifyEvent OnMoved;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  bool Vertical() const { return Align() == alLeft || Align() == alRight; }
  // The control's new size for a pointer moved by delta pixels since the press.
  int SizeFor(int delta) const;

  int FMinSize = 30;
  bool FDragging = false;
  int FDownAt = 0;  // the pointer in the parent's coordinates at the press
  int FDownSize = 0;
};
