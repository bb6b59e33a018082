#pragma once

// The login's password reset: the operator proves with the data of persons
// kept in the client (or, where none is kept, with the real-name account
// at the tax office) that they may use this installation, then sets a new
// local login password.

#include "f_CustomDlgNew.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Platform/UI/PageControl.h"
#include "Platform/UI/Timer.h"

class TfrmResetPassword : public Tfrm_CustomDlgNew {
 public:
  explicit TfrmResetPassword(TComponent* owner);

  // The steps' handlers.
  void tmrLoadDataTimer(TObject* sender);
  void btnNextClick(TObject* sender);
  // Whether the identity is proven by the real-name account (no person kept).
  bool ChecksRealName() const { return FNoPersons; }

  TPageControl* pgcStep;
  TTabSheet* tsStep1;
  TLabel* lblPrompt;
  TPanel* pnlNsr[3];
  TKelEdit* edtXM[3];
  TKelComboBox* cboZZLX[3];
  TKelEdit* edtZZHM[3];
  TPanel* pnlIdentity;
  TKelEdit* edtAccount;
  TKelEdit* edtAccountPassword;
  TTabSheet* tsStep2;
  TLabel* lblXMM;
  TKelEdit* edtXMM;
  TLabel* lblQRMM;
  TKelEdit* edtQRMM;
  TTabSheet* tsStep3;
  TKelSpeedButton* btnNext;
  TKelSpeedButton* btnCancle;
  TKelSpeedButton* btnOk;
  TTimer* tmrLoadData;

 protected:
  void DoShow() override;

 private:
  struct TPerson {
    QString ZZLX;
    QString XM;
    QString ZZHM;
    bool Matched = false;
  };
  void LoadPersons();
  void MakeFirstCompanyCurrent();
  bool CheckRows();
  bool CheckRealName();
  void SavePassword();

  QList<TPerson> FPersons;
  bool FNoPersons = false;
};

// Runs the reset dialog; afterwards, also after a failure, the current
// withholding agent and the host's company context are what they were.
void ShowResetPassword(TCustomForm* owner);
