/*
 * Declares the panel's look as private fields with getters and setters, so that each change can
 * trigger the layout or repaint it needs. The overridden Paint, AdjustClientRect and Dispatch read
 * the same fields, which keeps drawing, child layout and background erasing in agreement.
 */
#pragma once

// The panel: a container with raised or lowered bevels and a caption.

#include "WinControl.h"

// bvNone draws nothing and takes no room; each of the others takes BevelWidth pixels on every
// side.
enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
using enum TBevelCut;

// Draws a three-dimensional frame inside rect and shrinks rect by its width.
PLATFORM_API void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

class PLATFORM_API TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* owner);

  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut cut);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut cut);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int width);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle style);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment alignment);
  bool ParentBackground() const { return FParentBackground; }
  void SetParentBackground(bool on);

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& rect) const override;
  void Dispatch(TMessage& message) override;

 private:
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  // Shared by the inner and outer bevel, and kept at 1 or more by SetBevelWidth.
  int FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
  TAlignment FAlignment = taCenter;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
  // When true, Paint leaves the background alone and draws just the frames and the caption.
  bool FParentBackground = false;
};

class PLATFORM_API TPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
};
