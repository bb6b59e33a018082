#pragma once

// A caption without a window of its own.

#include "WinControl.h"

enum class TTextLayout { tlTop, tlCenter, tlBottom };
using enum TTextLayout;

class PLATFORM_API TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout layout);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool wordWrap);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool transparent);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool show);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* control) { FFocusControl = control; }

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;
  void Loaded() override;
  // Fits the bounds to the caption when AutoSize.
  virtual void AdjustBounds();
  uint32_t TextFlags() const;
  // Writes the caption into rect with the canvas's font; descendants take over the writing here.
  virtual void DoDrawText(TRect& rect, uint32_t flags);

 private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FAutoSize = true;
  bool FWordWrap = false;
  bool FTransparent = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class PLATFORM_API TLabel : public TCustomLabel {
 public:
  using TCustomLabel::TCustomLabel;
};
