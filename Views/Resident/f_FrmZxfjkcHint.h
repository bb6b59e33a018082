#pragma once

// The monthly reminder before the salary tax is calculated: download the
// special additional deductions first; "本月不再提示" turns it off for the
// income month.

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

class TKelCheckBox;
class TKelSpeedButton;
class TLabel;

namespace Wendle {

class Tfrm_ZxfjkcHint : public Tfrm_CustomedDlg {
 public:
  explicit Tfrm_ZxfjkcHint(TComponent* owner);

  // Keeps "本月不再提示" for the income month when ticked, and closes with OK.
  void btnSaveClick(TObject* sender);

  TLabel* lbl_SRE = nullptr;
  TKelCheckBox* chk1 = nullptr;
  TKelSpeedButton* btnSave = nullptr;
};

}  // namespace Wendle
