// The resident views' component makers.

#include "YKYJViewParts.h"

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

}  // namespace Wendle
