#pragma once

// Small makers of the resident views' components: named and parented (the
// shell's maker), white panels without bevels, and labels in the house font.

#include "Shell/ShellComponents.h"

#include "Platform/UI/Classes.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"

namespace Wendle {

// A form made for one use, freed as a component when it goes.
struct TFreeForm {
  void operator()(TObject* form) const { FreeObject(form); }
};

template <class C>
C* Make(TComponent* owner, TWinControl* parent, const char* name) {
  return ShellComponent<C>(owner, parent, name);
}

TPanel* MakePanel(TComponent* owner, TWinControl* parent, const char* name, TAlign align);
// A transparent label of the house font at the pixel height.
TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const char* name, int height, TColor color,
                  bool bold = false);
// A speed button of the kit at the bounds, as a control (for the units that
// also see the grid, whose glyph names the button's header shares); the OK
// kind when ok.
TControl* MakeDialogButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                           const TRect& bounds, TNotifyEvent onClick, bool ok = false);

}  // namespace Wendle

class TKelEdit;
class TKelSpeedButton;
class TPNGImageButton;
enum class TModalButtonKind;

namespace Wendle {

// A speed button of the kind at (left, 9), hand cursor.
TKelSpeedButton* MakeViewButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                                int left, int width, TModalButtonKind kind);
// A "关闭" kind of speed button at (left, 9), as a control.
TControl* MakeViewCloseButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                              int left, int width);
// A 24-pixel page button with the picture of the images folder, when it is there.
TPNGImageButton* MakeViewPageButton(TComponent* owner, TWinControl* parent, const char* name, const char* picture);
// A search field: its caption at (left, 24), a 40-character edit 80 pixels on.
TKelEdit* MakeViewSearchEdit(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                             int left);
// A text of the page bar (the record count, the page, the page size's
// caption) at (left, 12).
TLabel* MakeViewPageText(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left);
// The page bar's centred page-size edit at left.
TKelEdit* MakeViewPageSizeEdit(TComponent* owner, TWinControl* parent, const char* name, int left);

}  // namespace Wendle
