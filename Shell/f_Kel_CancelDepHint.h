#pragma once

// The notice that the company's department-declaration filing has lapsed,
// shown after a tax-information update changed the company's filing flag.

#include "f_CustomDlgNew.h"

class TKelSpeedButton;

class Tfrm_CancelDepHint : public Tfrm_CustomDlgNew {
 public:
  explicit Tfrm_CancelDepHint(TComponent* owner);

  TVandlePanel* pnl1;
  TKelSpeedButton* btnSave;
};

// Shows the notice modally (owned by the application) and frees it.
void ShowCancelDepHint();
