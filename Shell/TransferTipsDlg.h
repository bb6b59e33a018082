#pragma once

// The question before the previous generation's companies and persons are
// moved into this client: "马上迁移" or "无需迁移".

#include "f_CustomDlgNew.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

class Tfrm_TransferTips : public Tfrm_CustomDlgNew {
 public:
  explicit Tfrm_TransferTips(TComponent* owner);

  TPanel* pnlText;
  TKelSpeedButton* btn_Add;
  TKelSpeedButton* btnCancle;
};

// Shows the question modally, centred on the screen; true for "马上迁移".
bool ShowTransferTips();
