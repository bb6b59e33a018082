#pragma once

// The choice of the certificate type that protects the declarations, and
// the check the home page runs at each showing: a usable type is set for
// the current company, asked for only when the configuration offers more
// than one. The types come from "AppComs/crypt/cryptConfig.xml" under the
// module folder.

#include "f_CustomDlgNew.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

class Tfrm_CustomDlgSelectCA : public Tfrm_CustomDlgNew {
 public:
  explicit Tfrm_CustomDlgSelectCA(TComponent* owner);

  // Fills cbxCertType (texts as items, codes as relate items, in file order)
  // and selects the first; false with the reason for a missing or unreadable
  // file or one whose types are not all "CRYPT" elements.
  bool LoadCertTypes(QString& reason);
  // Region "31" only: companies without an online tax account and without a
  // type or with "0013" get "0006", and so does the sub-application when any
  // company changed. 0 outside the region, 3 after it, -1 after a failure.
  int ShangHaiCryptTypeChange();
  // The selected type becomes the sub-application's; the dialog stays open when
  // the certificate layer does not take it.
  void btnSaveClick(TObject* sender);

  TLabel* lbl1;
  TLabel* lbl2;
  TKelComboBox* cbxCertType;
  TKelSpeedButton* btnSave;
};

// Makes sure the current company has a type the configuration offers.
void CheckCertificateType();
