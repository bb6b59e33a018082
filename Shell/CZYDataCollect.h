#pragma once

// The operator's details asked once, when the operator manager knows no
// name yet: name, mobile, fixed phone, post and address of the person who
// declares, checked and saved through the operator manager. Made once at
// start-up and handed to the company manager; closing hides it.

#include "OwnerHeldForm.h"
#include "ShellEdit.h"
#include "f_CustomDlgNew.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

class Tfrm_CZYDataCollect : public TOwnerHeldForm<Tfrm_CustomDlgNew, IDKDJOperatorCollector> {
 public:
  explicit Tfrm_CZYDataCollect(TComponent* owner);
  ~Tfrm_CZYDataCollect() override;

  // True when the dialog was shown: false without showing it when the name is known.
  bool Collect();
  // 1 when the dialog was shown and saved, 0 when nothing was needed, -1 when it was closed.
  int32_t CheckInput() override;
  void btnSave1Click(TObject* sender);

  TShellEdit* edt_XM;
  TShellEdit* edt_SJ;
  TShellEdit* edt_GDDH;
  TKelComboBox* cbb_GW;
  TShellEdit* edt_LXDZ;
  TKelSpeedButton* btnSave1;

 protected:
  void DoShow() override;

 private:
  TModalResult FResult = mrNone;
};
