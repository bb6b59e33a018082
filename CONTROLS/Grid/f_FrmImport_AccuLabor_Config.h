#pragma once

// The month's rows for the cumulative labour-remuneration kind, which
// offers no copying: the template import or zero rows.

#include "f_FrmImport_Config.h"

class TFrm_AccuLaborImportConfig : public TFrm_ImportOptions {
 public:
  explicit TFrm_AccuLaborImportConfig(TComponent* owner);
  void InitImportForm(IInterface* manager, const QString& month) override;
};

bool ShowLaborPromtImp(QString& month, uint8_t& mode, IInterface* manager);
