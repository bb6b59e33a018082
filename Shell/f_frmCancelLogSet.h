#pragma once

// The dialog that asks for the current login password before the login
// password is switched off.

#include "f_CustomDlgNew.h"

class TKelSpeedButton;
class TShellEdit;

class Tfrm_CancelLogSet : public Tfrm_CustomDlgNew {
 public:
  explicit Tfrm_CancelLogSet(TComponent* owner);

  void btnSaveClick(TObject* sender);
  void btnCancelClick(TObject* sender);
  // Whether the password was verified.
  bool Verified() const { return FVerified; }

  // The components.
  TLabel* Label6;
  TLabel* lbl1;
  TShellEdit* edtPwd;
  TLabel* lblWarn;
  TKelSpeedButton* btnSave;
  TKelSpeedButton* btnCancel;

 private:
  bool Verify();
  bool FVerified = false;
};

// Shows the dialog modally; whether the password was verified.
bool ShowCancelLogSet();
