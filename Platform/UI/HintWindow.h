#pragma once

// The class library's hint window: a small top-level window that shows one
// line of text at a rectangle of the screen, above everything, without
// taking the activation or the focus.

#include "WinControl.h"

class PLATFORM_API THintWindow : public TCustomControl {
 public:
  explicit THintWindow(TComponent* owner);

  // The size the text needs (at most maxWidth wide), at (0, 0).
  virtual TRect CalcHintRect(int maxWidth, const QString& text);
  // Shows the text in the screen rectangle.
  virtual void ActivateHint(const TRect& rect, const QString& text);
  // Hides the window (the handle goes when the window is next needed anew).
  void ReleaseHandle();
  bool Showing() const;
  // The text colour (the background is Color).
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor color);

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;

 private:
  TColor FTextColor = clInfoText;
};
