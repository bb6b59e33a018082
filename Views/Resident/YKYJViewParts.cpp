// The resident views' component makers.

#include "YKYJViewParts.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

namespace Wendle {

TPanel* MakePanel(TComponent* owner, TWinControl* parent, const char* name, TAlign align) {
  auto* panel = Make<TPanel>(owner, parent, name);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clWhite);
  panel->SetAlign(align);
  return panel;
}

TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const char* name, int height, TColor color, bool bold) {
  auto* label = Make<TLabel>(owner, parent, name);
  SetHouseFont(label->Font(), -height, color, bold ? TFontStyles(fsBold) : TFontStyles());
  label->SetTransparent(true);
  return label;
}

TControl* MakeDialogButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                           const TRect& bounds, TNotifyEvent onClick, bool ok) {
  auto* button = Make<TKelSpeedButton>(owner, parent, name);
  button->SetButtonKind(ok ? mbkOK : mbkNormal);
  button->SetCaption(caption);
  button->SetBounds(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
  button->SetCursor(crHandPoint);
  button->OnClick = std::move(onClick);
  return button;
}

}  // namespace Wendle
