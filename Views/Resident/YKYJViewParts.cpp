// The resident views' component makers.

#include "YKYJViewParts.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

namespace Wendle {

// The parent is set by Make before the alignment is given, so an align such as alClient takes
// effect inside that parent.
TPanel* MakePanel(TComponent* owner, TWinControl* parent, const char* name, TAlign align) {
  auto* panel = Make<TPanel>(owner, parent, name);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clWhite);
  panel->SetAlign(align);
  return panel;
}

TLabel* MakeLabel(TComponent* owner, TWinControl* parent, const char* name, int height, TColor color, bool bold) {
  auto* label = Make<TLabel>(owner, parent, name);
  // Callers pass a positive pixel height and the sign is turned here: 14 becomes -14, the font
  // convention in which a negative height measures the characters themselves without the leading
  // above them.
  SetHouseFont(label->Font(), -height, color, bold ? TFontStyles(fsBold) : TFontStyles());
  label->SetTransparent(true);
  return label;
}

TControl* MakeDialogButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                           const TRect& bounds, TNotifyEvent onClick, bool ok) {
  auto* button = Make<TKelSpeedButton>(owner, parent, name);
  button->SetButtonKind(ok ? mbkOK : mbkNormal);
  button->SetCaption(caption);
  // A TRect holds edges while SetBounds takes a width and a height: Left 10 and Right 90 give a
  // button 80 wide.
  button->SetBounds(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
  button->SetCursor(crHandPoint);
  button->OnClick = std::move(onClick);
  return button;
}

}  // namespace Wendle

#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_VandleImageButton.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"

#include <QFileInfo>

namespace Wendle {

namespace {

constexpr TColor kViewTextColor = 0x333333;

}  // namespace

TKelSpeedButton* MakeViewButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                                int left, int width, TModalButtonKind kind) {
  auto* button = Make<TKelSpeedButton>(owner, parent, name);
  button->SetButtonKind(kind);
  button->SetCaption(caption);
  // Top and height are fixed, so buttons made here line up from 9 to 41 in their bar, and the
  // caller chooses just the left edge and the width.
  button->SetBounds(left, 9, width, 32);
  button->SetCursor(crHandPoint);
  return button;
}

TControl* MakeViewCloseButton(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                              int left, int width) {
  return MakeViewButton(owner, parent, name, caption, left, width, mbkClose);
}

TPNGImageButton* MakeViewPageButton(TComponent* owner, TWinControl* parent, const char* name, const char* picture) {
  auto* button = Make<TPNGImageButton>(owner, parent, name);
  // There is no left parameter: the button starts at 0 and the caller has to move it along the
  // bar, or several would lie on top of each other.
  button->SetBounds(0, 8, 24, 24);
  button->SetCursor(crHandPoint);
  // Folder and picture name are joined as they stand, with no separator put in, so one of them has
  // to carry it.
  const QString file = GetSubAppInfo()->GetImagePath() + QString::fromLatin1(picture);
  // A missing picture is no failure: the button is still returned at its full size, just without
  // an image.
  if (QFileInfo::exists(file)) {
    TPNGObject png;
    png.LoadFromFile(file);
    button->SetPngImg(&png);
  }
  return button;
}

TKelEdit* MakeViewSearchEdit(TComponent* owner, TWinControl* parent, const char* name, const QString& caption,
                             int left) {
  TLabel* label = MakeLabel(owner, parent, "", 14, kViewTextColor);
  label->SetCaption(caption);
  label->SetBounds(left, 24, 0, 0);
  auto* edit = Make<TKelEdit>(owner, parent, name);
  edit->SetMaxLength(40);
  // For left 20 the caption starts at 20 and the edit covers 100 to 280, so a next field in the
  // same row has to begin at left + 260 or later.
  edit->SetBounds(left + 80, 18, 180, 30);
  return edit;
}

TLabel* MakeViewPageText(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left) {
  TLabel* label = MakeLabel(owner, parent, name, 14, kViewTextColor);
  label->SetCaption(caption);
  label->SetBounds(left, 12, 0, 0);
  return label;
}

TKelEdit* MakeViewPageSizeEdit(TComponent* owner, TWinControl* parent, const char* name, int left) {
  auto* edit = Make<TKelEdit>(owner, parent, name);
  edit->SetAlignment(taCenter);
  // The edit runs from 6 to 34 and the page buttons from 8 to 32, so both centre on 20; move one
  // and the other has to follow.
  edit->SetBounds(left, 6, 80, 28);
  return edit;
}

}  // namespace Wendle
