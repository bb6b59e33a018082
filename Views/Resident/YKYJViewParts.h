#pragma once

// Small makers of the resident views' components: named and parented (the
// shell's maker), white panels without bevels, and labels in the house font.

#include "Shell/ShellComponents.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"

namespace Wendle {

template <class C>
C* Make(TComponent* owner, TWinControl* parent, const char* name) {
  return ShellComponent<C>(owner, parent, name);
}

TPanel* MakePanel(TComponent* owner, TWinControl* parent, const char* name, TAlign align);
// A transparent label of the house font at the pixel height.
TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const char* name, int height, TColor color,
                  bool bold = false);

}  // namespace Wendle
