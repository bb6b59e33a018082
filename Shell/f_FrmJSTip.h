#pragma once

// The regional advice on certificate brands, shown after a certificate type
// is saved in region "32".

#include "f_CustomDlgNew.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

class Tfrm_JSTip : public Tfrm_CustomDlgNew {
 public:
  explicit Tfrm_JSTip(TComponent* owner);

  // Opens the certificate authority's page (setting [CA] OfficialSite) in the browser.
  void Label4Click(TObject* sender);
  void btnSaveClick(TObject* sender);

  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label4;
  TLabel* Label5;
  TLabel* Label6;
  TLabel* Label7;
  TLabel* Label8;
  TKelSpeedButton* btnSave;
};

void ShowJSTip();
