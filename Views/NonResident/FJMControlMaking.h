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

// A size from 0 up is the panel's height at the top or bottom, its width at
// the left or right.
inline TPanel* MakeWhitePanel(TComponent* owner, TWinControl* parent, const char* name, TAlign align, int size = -1) {
  auto* panel = MakeNamed<TPanel>(owner, parent, name);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clWhite);
  panel->SetAlign(align);
  if (size >= 0 && (align == alTop || align == alBottom)) panel->SetHeight(size);
  if (size >= 0 && (align == alLeft || align == alRight)) panel->SetWidth(size);
  return panel;
}
