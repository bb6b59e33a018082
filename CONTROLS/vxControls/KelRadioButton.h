#pragma once

// The radio button of all forms: the platform's radio button (exclusive
// among its parent's radio buttons, OnClick) with the kit's look
// (KelCheckControl.h). A mouse release checks it wherever the pointer is;
// Enter moves on when TabOnEnter is set.

#include "KelCheckControl.h"

class TKelRadioButton : public TKelCheckControl<TRadioButton> {
 public:
  // Loads the built-in pictures "SinSelect1" and "SinSelect2"; raises when they are missing.
  explicit TKelRadioButton(TComponent* owner);

  TColor CheckPointColor() const { return FLook.MarkColor; }
  void SetCheckPointColor(TColor color) { SetAndRedraw(FLook.MarkColor, color); }
  bool TabOnEnter() const { return FTabOnEnter; }
  void SetTabOnEnter(bool on) { FTabOnEnter = on; }

 protected:
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool MovesOnEnter() const override { return FTabOnEnter; }
  void SpacePressed() override { SetChecked(true); }
  bool IgnoredWhileDisabled(UINT msg) const override;
  void CompleteLook(TKelCheckLook& look) const override;

 private:
  bool FTabOnEnter = true;
};
