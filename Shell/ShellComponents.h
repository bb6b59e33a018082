#pragma once

// Small makers of the shell forms' components: named, parented, with the
// kit's pictures for the title-bar buttons.

#include "CONTROLS/vxControls/f_VandleImageButton.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/VandlePanel.h"

#include <initializer_list>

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

// One line of a notice's text: a label at (left, top), or, with left 0, right
// after the line before it (a link or a marked word inside a sentence).
struct TShellTextLine {
  TLabel** Label;
  const char* Name;
  const char* Text;
  int Left;
  int Top;
};
// Makes the lines' labels in order, transparent, in the house font of the size and colour.
void ShellTextLines(TComponent* owner, TWinControl* parent, std::initializer_list<TShellTextLine> lines, int size,
                    TColor color);
