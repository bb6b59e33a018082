#include "f_FrmColumnSet.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

#include <tuple>

// The column settings' buttons, apart from the dialog's unit, whose tree
// shares the names of its glyph layouts with the speed button.

void Tfrm_ColumnSet::CreateButtons() {
  const std::tuple<TKelSpeedButton**, const char*, const char16_t*, int> buttons[] = {
      {&btnReset, "btnReset", u"重置", 20},
      {&btnOk, "btnOk", u"确认", 392},
      {&btnCancel, "btnCancel", u"取消", 492},
  };
  for (const auto& [field, name, caption, left] : buttons) {
    auto* button = new TKelSpeedButton(this);
    button->SetName(QString::fromLatin1(name));
    button->SetParent(pnl_Bottom);
    button->SetBounds(left, 12, 88, 32);
    button->SetCaption(QString::fromUtf16(caption));
    *field = button;
  }
  btnReset->OnClick = [this](TObject*) { ResetClick(); };
  btnOk->OnClick = [this](TObject*) { OkClick(); };
  btnCancel->OnClick = [this](TObject*) { CancelClick(); };
}

TControl* Tfrm_ColumnSet::OkButton() const { return btnOk; }
TControl* Tfrm_ColumnSet::CancelButton() const { return btnCancel; }
TControl* Tfrm_ColumnSet::ResetButton() const { return btnReset; }
