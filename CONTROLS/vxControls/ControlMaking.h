#pragma once

// Placing a dialog's components: each named, owned by the form and on its
// parent at its bounds.

#include "Platform/UI/Control.h"

#include <QString>

template <class T>
T* MakeControl(TComponent* owner, TWinControl* parent, const QString& name, int left, int top, int width, int height) {
  auto* c = new T(owner);
  c->SetName(name);
  c->SetParent(parent);
  c->SetBounds(left, top, width, height);
  return c;
}
