/*
 * A modal dialog with a single button that closes it with mrOk; ShowCancelDepHint creates it,
 * shows it and releases it afterwards.
 */
#pragma once

// The notice that the company's department-declaration filing has lapsed.

#include "f_CustomDlgNew.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

class Tfrm_CancelDepHint : public Tfrm_CustomDlgNew {
 public:
  explicit Tfrm_CancelDepHint(TComponent* owner);

  void btnSaveClick(TObject* sender);

  TVandlePanel* pnl1;
  TLabel* img1;
  TLabel* lbl1;
  TLabel* lbl2;
  TLabel* lbl3;
  TLabel* lbl4;
  TLabel* lbl5;
  TLabel* lbl6;
  TKelSpeedButton* btnSave;
};

void ShowCancelDepHint();
