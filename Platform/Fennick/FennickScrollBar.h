#pragma once

// The skinned package's scroll bar: a slim bar (10 pixels in the house look)
// with a rounded thumb and no arrow buttons, vertical or horizontal. The
// position runs from Min to Max less the page, so a page as large as the
// range leaves nothing to scroll.

#include "Platform/UI/WinControl.h"

enum class TScrollBarKind { sbHorizontal, sbVertical };
using enum TScrollBarKind;

// Which way a scroll went: towards Min (up or left) or towards Max.
enum class TScrollDirection { sdUp, sdDown };
using enum TScrollDirection;
// After the position moved: by how many positions (never 0) and which way.
using TScrollNotifyEvent = std::function<void(TObject* sender, int amount, TScrollDirection direction)>;

// What the bar draws: gathered by Paint, drawn by DrawFennickScrollBar.
struct TFennickScrollBarLook {
  TRect Bounds;
  TRect Thumb;  // empty when there is nothing to scroll
  TColor Track = 0;
  TColor ThumbColor = 0;
};

void DrawFennickScrollBar(TCanvas* canvas, const TFennickScrollBarLook& look);

class PLATFORM_API TFennickScrollBar : public TCustomControl {
 public:
  explicit TFennickScrollBar(TComponent* owner);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind kind);
  int Position() const { return FPosition; }
  // Held inside [Min, Max - PageSize]; OnChange and OnScroll fire when the position moves.
  void SetPosition(int position);
  int Min() const { return FMin; }
  void SetMin(int min);
  int Max() const { return FMax; }
  void SetMax(int max);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int page);
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int change) { FSmallChange = std::max(1, change); }
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int change) { FLargeChange = std::max(1, change); }
  // The highest position the bar can take.
  int MaxPosition() const;
  // The thumb's rectangle in client coordinates (empty when nothing scrolls).
  TRect ThumbRect() const;

  TNotifyEvent OnChange;
  TScrollNotifyEvent OnScroll;
  // After Min, Max or the page changed (what there is to scroll may have changed).
  TNotifyEvent OnRangeChange;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Dispatch(TMessage& message) override;

 private:
  int TrackLength() const;
  int ThumbLength() const;
  int Along(int x, int y) const { return FKind == sbVertical ? y : x; }
  void RangeChanged();
  void Moved(int from);

  TScrollBarKind FKind = sbHorizontal;
  int FPosition = 0;
  int FMin = 0;
  int FMax = 100;
  int FPageSize = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
  // Thumb drag: where on the thumb it was taken, -1 when no drag runs.
  int FDragOffset = -1;
};
