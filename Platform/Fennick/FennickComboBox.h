#pragma once

// The skinned package's combo box: the class library's combo box with the
// package's colours of buttons, borders and outer background, and a drop-down
// list as wide as its widest item.

#include "Platform/UI/ComboBox.h"

class PLATFORM_API TFennickComboBox : public TCustomComboBox {
 public:
  explicit TFennickComboBox(TComponent* owner);

  TColor ButtonColor() const { return FButtonColor; }
  void SetButtonColor(TColor color) { FButtonColor = color; }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color) { FBorderColor = color; }
  TColor OuterColor() const { return FOuterColor; }
  void SetOuterColor(TColor color) { FOuterColor = color; }
  // Makes the list at least as wide as the box and as its widest item.
  void AdjustDropDownWidth();

 private:
  TColor FButtonColor = clBtnFace;
  TColor FBorderColor = clBtnShadow;
  TColor FOuterColor = clWindow;
};
