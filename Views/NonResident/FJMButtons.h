#pragma once

// The kit's speed buttons of the non-resident views, made where the tree
// grid's names are in scope too (the two name their glyph layouts alike).

#include "Platform/UI/Control.h"

#include <QString>

// A speed button with the caption and click handler, 30 pixels high.
TControl* MakeKelButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int width,
                        TNotifyEvent onClick);
// A speed button with the caption at the bounds.
TControl* MakeKelButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height);
void SetKelButtonDown(TControl* button, bool down);
