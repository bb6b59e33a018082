#pragma once

// The explanation of a failed certificate check ("提示信息"): one of three
// panels of lines, chosen by the caller, some with a link to the certificate
// authority's download page.

#include "f_frmCustomedDlg.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/VandlePanel.h"

class TKelSpeedButton;

class Tfrm_CANumberErr : public Tfrm_CustomedDlg {
 public:
  explicit Tfrm_CANumberErr(TComponent* owner);

  // Shows the panel of a kind (0 no certificate or several, 1 wrong
  // password, 2 any other failure) and hides the others.
  void ShowKind(int kind);

  TKelSpeedButton* btnSaveSBMS;
  TVandlePanel* pnlDlgClient;
  TVandlePanel* pnlDlgClient2;
  TVandlePanel* pnlDlgClient3;
  // The "点击下载" links of kinds 0 and 2.
  TLabel* Label6;
  TLabel* Label14;
};

// Shows the explanation of the kind modally; true.
bool ShowCANumberErr(int kind);
