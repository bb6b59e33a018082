#pragma once

// How the foreign nationals' regular-wage month is filled before the list
// imports: from the standard template (mode 2) or as zero rows the user
// completes (mode 3). The resident options dialog without its copy option;
// the list view carries the choice out.

#include "CONTROLS/Grid/f_FrmImport_Config.h"

class IKel_FJM_TaxItemManager;

namespace f_FrmFJMImport_Config {

class TFrm_ImportConfig : public TFrm_ImportOptions {
 public:
  explicit TFrm_ImportConfig(TComponent* owner);
  // The kind's name from the manager as caption and title; the template import chosen.
  void InitImportForm(IInterface* manager, const QString& month) override;

 private:
  // The OK button keeps its size and place whatever its caption.
  void KeepOkButton();
};

// True with the month and the mode chosen; false with mode 0.
bool ShowPromtImp(QString& month, uint8_t& mode, IKel_FJM_TaxItemManager* manager);

}  // namespace f_FrmFJMImport_Config
