#pragma once

// The login's tips, shown once for a user configuration: the real-name
// login is offered now, the local login stays for a while.

#include "f_CustomDlgNew.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

class Tfrm_LoginTips : public Tfrm_CustomDlgNew {
 public:
  explicit Tfrm_LoginTips(TComponent* owner);

  // Notes that the tips were seen ("LoginTips", "TypeChange" = "1") and closes.
  void btnOkClick(TObject* sender);

  TPanel* pnlText;
  TKelSpeedButton* btnOk;
};

// Shows the tips modally unless they were seen.
void ShowLoginTips(TCustomForm* owner);
