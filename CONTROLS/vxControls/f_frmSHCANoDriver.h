#pragma once

// Told when the inserted certificate has no driver that reads it: a link
// leads to the certificate authority's driver page.

#include "f_frmCustomedDlg.h"

#include "Platform/UI/Label.h"

class TKelSpeedButton;

class Tfrm_NoDriver : public Tfrm_CustomedDlg {
 public:
  explicit Tfrm_NoDriver(TComponent* owner);

  TKelSpeedButton* btnSaveSBMS;
  TLabel* lblText;
  // "上海市数字证书认证中心": opens the driver page.
  TLabel* lblLink;
};

// Shows the dialog modally; true.
bool ShowNoDriver();
