#pragma once

// The department code of a company that filed for declaring by
// department: one code of up to three digits, stored as the department's
// number and name with declaring by department enabled. The dialog closes
// only after a successful save.

#include "ShellEdit.h"
#include "f_CustomDlgNew.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

class TfrmSetBMBH : public Tfrm_CustomDlgNew {
 public:
  explicit TfrmSetBMBH(TComponent* owner);

  void btnSaveClick(TObject* sender);

  TLabel* lblBMBH;
  TShellEdit* edtBMBH;
  TKelSpeedButton* btnSave;
};

// Shows the dialog for the current company, modally; the dialog goes with it.
void ShowSetBMBH();
