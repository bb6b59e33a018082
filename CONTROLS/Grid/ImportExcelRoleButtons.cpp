#include "f_frmImportExcelRole.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

// The mapping dialog's buttons, apart from the dialog's unit, whose tree
// shares the names of its glyph layouts with the speed button.

void TfrmImportExcelRole::CreateButtons() {
  btnReSet = new TKelSpeedButton(this);
  btnReSet->SetName(QStringLiteral("btnReSet"));
  btnReSet->SetParent(pnl_Bottom);
  btnReSet->SetBounds(520, 12, 88, 32);
  btnReSet->SetCaption(QStringLiteral("重新设置"));
  btnReSet->OnClick = [this](TObject*) { ResetClick(); };
  btnNext = new TKelSpeedButton(this);
  btnNext->SetName(QStringLiteral("btnNext"));
  btnNext->SetParent(pnl_Bottom);
  btnNext->SetBounds(620, 12, 88, 32);
  btnNext->SetCaption(QStringLiteral("下一步"));
  btnNext->OnClick = [this](TObject*) { NextClick(); };
}

TControl* TfrmImportExcelRole::NextButton() const { return btnNext; }
TControl* TfrmImportExcelRole::ResetButton() const { return btnReSet; }
