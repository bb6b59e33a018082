#pragma once

// The login password page: the current operator's local login password
// switched on (set), changed, or switched off after the password was given
// again in the cancel dialog (f_frmCancelLogSet.h), over the operator
// manager.

#include "SettingsPages.h"

#include "Platform/UI/VandlePanel.h"

class TKelCheckBox;
class TShellEdit;

class Tfrm_LogPwdMgr : public Tfrm_CustomEx {
 public:
  explicit Tfrm_LogPwdMgr(TComponent* owner);

  void DoSave();
  void btnSaveClick(TObject*) { DoSave(); }
  void chkLogPwdClick(TObject* sender);
  void edtQRMMMouseMoveIn(TObject* sender);
  // The change layout when a login password is in use, else the set layout.
  bool ChangeLayout() const { return FChangeLayout; }

  // The components.
  TKelSpeedButton* btnSave;
  TVandlePanel* vandlepnlMain;
  TVandlePanel* vandlepnlFrame;
  TLabel* lbl1;
  TShellEdit* edtYMM;
  TLabel* lbl2;
  TShellEdit* edtXMM;
  TLabel* lbl3;
  TShellEdit* edtQRMM;
  TLabel* lbl4;
  TLabel* lbl5;
  TLabel* lbl6;
  TKelCheckBox* chkLogPwd;

 private:
  // Rows, captions and the frame of one layout.
  void TakeLayout(bool change);
  void EnableRows(bool enabled);
  void ClearFields();
  // The box's state without running its handler.
  void SetBoxSilently(bool checked);

  bool FChangeLayout = true;
  bool FInClick = false;
};

KEL_SETTINGS_PAGE_API void ShowLogPwdMgr(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t,
                                         int32_t, int32_t);
