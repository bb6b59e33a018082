#pragma once

// The check box of all forms: the platform's check box (its checked and
// grey states, OnClick) with the kit's look (KelCheckControl.h). Space
// toggles on the press, and Enter always moves to the next control.

#include "KelCheckControl.h"

class TKelCheckBox : public TKelCheckControl<TCustomCheckBox> {
 public:
  // Loads the built-in pictures "MulSelect1" and "MulSelect2"; raises when they are missing.
  explicit TKelCheckBox(TComponent* owner);

  TColor HookColor() const { return FLook.MarkColor; }
  void SetHookColor(TColor color) { SetAndRedraw(FLook.MarkColor, color); }
  THookStyle HookStyle() const { return FLook.HookStyle; }
  void SetHookStyle(THookStyle style) { SetAndRedraw(FLook.HookStyle, style); }

 protected:
  bool MovesOnEnter() const override { return true; }
  void SpacePressed() override { Toggle(); }
  bool IgnoredWhileDisabled(UINT msg) const override;
  void CompleteLook(TKelCheckLook& look) const override;
};
