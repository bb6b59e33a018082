/*
 * Supplies what sets a check box apart from the shared check control: its two pictures, the grey
 * state and the messages it drops while disabled.
 */
#include "KelCheckBox.h"

#include "KelResource.h"

TKelCheckBox::TKelCheckBox(TComponent* owner) : TKelCheckControl<TCustomCheckBox>(owner) {
  TPicture picture;
  LoadPictureFromResource(&picture, QStringLiteral("MulSelect1"), QStringLiteral("PNG"), QStringLiteral(".png"));
  SetGlyph(&picture);
  LoadPictureFromResource(&picture, QStringLiteral("MulSelect2"), QStringLiteral("PNG"), QStringLiteral(".png"));
  SetCheckedGlyph(&picture);
  SetUnFocusBorderColor(0x008000);
}

bool TKelCheckBox::IgnoredWhileDisabled(UINT msg) const {
  // The mouse range ends at WM_MBUTTONDBLCLK, so wheel messages still get through.
  return (msg >= WM_KEYDOWN && msg <= WM_SYSCHAR) || (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) ||
         msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == CM_MOUSEENTER || msg == CM_MOUSELEAVE;
}

void TKelCheckBox::CompleteLook(TKelCheckLook& look) const {
  look.Radio = false;
  look.Grayed = State() == cbGrayed;
}
