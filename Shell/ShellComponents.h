#pragma once

// Small makers of the shell forms' components: named, parented, with the
// kit's pictures for the title-bar buttons.

#include "CONTROLS/vxControls/f_VandleImageButton.h"

#include "Platform/UI/VandlePanel.h"

template <class T>
T* ShellComponent(TComponent* owner, TWinControl* parent, const char* name) {
  T* c = new T(owner);
  c->SetName(QString::fromLatin1(name));
  c->SetParent(parent);
  return c;
}

// The kit's OK or Cancel button with its caption, for units that cannot
// include the kit's button beside the tree grid (their layout enums clash).
TWinControl* ShellModalButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, bool ok,
                              TNotifyEvent onClick);
// A white panel without bevels.
TVandlePanel* ShellPanel(TComponent* owner, TWinControl* parent, const char* name);
// A picture button with the kit's pictures (normal and under the mouse; "DLGMAX", "DLGMAXHOVER").
TPNGImageButtonEx* ShellPictureButton(TComponent* owner, TWinControl* parent, const char* name, const char* picture,
                                      const char* hover);
