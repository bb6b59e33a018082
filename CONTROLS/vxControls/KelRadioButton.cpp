/*
 * Gives the shared check control its radio pictures and rules: a left release after a press checks
 * the button, and nothing here unchecks it.
 */
#include "KelRadioButton.h"

#include "KelResource.h"

TKelRadioButton::TKelRadioButton(TComponent* owner) : TKelCheckControl<TRadioButton>(owner) {
  TPicture picture;
  LoadPictureFromResource(&picture, QStringLiteral("SinSelect1"), QStringLiteral("PNG"), QStringLiteral(".png"));
  SetGlyph(&picture);
  LoadPictureFromResource(&picture, QStringLiteral("SinSelect2"), QStringLiteral("PNG"), QStringLiteral(".png"));
  SetCheckedGlyph(&picture);
}

void TKelRadioButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Read first, so the test below does not depend on what the base handler does to the flag.
  const bool pressed = FMouseDown;
  TKelCheckControl<TRadioButton>::MouseUp(button, shift, x, y);
  if (button == mbLeft && pressed) SetChecked(true);
}

bool TKelRadioButton::IgnoredWhileDisabled(UINT msg) const {
  return (msg >= WM_KEYDOWN && msg <= WM_SYSCHAR) || msg == CM_MOUSEENTER || msg == CM_MOUSELEAVE;
}

void TKelRadioButton::CompleteLook(TKelCheckLook& look) const { look.Radio = true; }
