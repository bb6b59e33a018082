#pragma once

// The confirmation of the automatic prefill of special additional
// deductions: a warning, the link that downloads the deductions again, the
// persons the prefill covers (all, or those selected in the grid) and a box
// the user must tick before "确认" can be pressed.

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include <QString>

class TKelCheckBox;
class TKelRadioButton;
class TLabel;

namespace Wendle {

class Tfrm_YKYJSelect : public Tfrm_CustomedDlg {
 public:
  explicit Tfrm_YKYJSelect(TComponent* owner);

  // --- published handlers
  void cbEnterClick(TObject* sender);
  void btnEnterClick(TObject* sender);
  void btnCanleClick(TObject* sender);
  void lblDownloadClick(TObject* sender);

  TKelRadioButton* rbfw1 = nullptr;
  TKelRadioButton* rbfw2 = nullptr;
  TKelCheckBox* cbEnter = nullptr;
  TLabel* lblDownload = nullptr;
  TControl* btnEnter = nullptr;
  TControl* btnCanle = nullptr;
};

// Asks for the prefill: 1 when confirmed, with scope 1 (all persons) or 2
// (the selected ones) and confirmed 1; 2 when not, with the message empty.
// On entry scope 2 selects "选中人员", anything else "所有人员".
int ShowYKYJSelect(int32_t& scope, int32_t& confirmed, QString& message);

}  // namespace Wendle
