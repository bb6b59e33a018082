// The schedule views' and dialogs' buttons, made apart from the grids: the
// kit's buttons and the tree grid share names of glyph layouts, so the units
// that draw grids see the buttons as controls only.

#include "YKYJFuBFill.h"

#include "YKYJViewParts.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

namespace Wendle {

namespace {

TModalButtonKind KitKind(TScheduleButtonKind kind) {
  switch (kind) {
    case sbOK:
      return mbkOK;
    case sbSearch:
      return mbkSearch;
    case sbReset:
      return mbkReset;
    default:
      return mbkNormal;
  }
}

}  // namespace

TControl* MakeScheduleButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                             const TRect& bounds, TScheduleButtonKind kind) {
  TKelSpeedButton* button = MakeViewButton(owner, parent, name, caption, bounds.Left, bounds.Width(), KitKind(kind));
  button->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  return button;
}

void SetScheduleButtonDown(TControl* button, bool down) {
  if (auto* speed = dynamic_cast<TKelSpeedButton*>(button)) speed->SetDown(down);
}

}  // namespace Wendle
