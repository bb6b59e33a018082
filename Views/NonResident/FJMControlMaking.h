#pragma once

// Making the controls of the income kinds' views: named, owned by the form,
// on their parent; panels white and without bevel.

#include "Platform/UI/Panel.h"

template <class C>
C* MakeNamed(TComponent* owner, TWinControl* parent, const char* name) {
  auto* c = new C(owner);
  c->SetName(QString::fromLatin1(name));
  c->SetParent(parent);
  return c;
}

inline TPanel* MakeWhitePanel(TComponent* owner, TWinControl* parent, const char* name, TAlign align) {
  auto* panel = MakeNamed<TPanel>(owner, parent, name);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clWhite);
  panel->SetAlign(align);
  return panel;
}
