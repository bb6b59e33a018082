#pragma once

// The declaration security settings page: the certificate type that protects
// the current company's declarations, the forced verification at every
// start, and the declaration password changed online ("6029"), with a
// lock-out of five minutes after five wrong old passwords that outlives the
// page and the client.

#include "SettingsPages.h"

#include "Platform/UI/Timer.h"
#include "Platform/UI/VandlePanel.h"

class IKjywrInfo;
class TKelCheckBox;
class TKelComboBox;
class TShellEdit;

class Tfrm_DeclareSecuritySet : public Tfrm_CustomEx {
 public:
  explicit Tfrm_DeclareSecuritySet(TComponent* owner);

  // Fills the type list from the configuration file and selects the
  // company's type (else the first); false with the reason.
  bool LoadTypes(QString& reason);
  // The password panel for "0006" only, the forced verification's box, the
  // page's height.
  void ShowState();
  bool SaveSettings();
  bool SaveType();
  bool AskOnlineTaxAccount(IKjywrInfo* company);
  bool ChangeDeclarePassword();
  // Sends the change; false with the message to show.
  bool DoChangePwd(const QString& oldPassword, const QString& newPassword, QString& message);

  void btnSaveClick(TObject* sender);
  void cbbCertTypeSelect(TObject* sender);
  void tmrSBMMTimer(TObject* sender);

  int WaitSecond() const { return FWaitSecond; }
  int Times() const { return FTimes; }

  // The components.
  TKelSpeedButton* btnSave;
  TVandlePanel* pnlTime;
  TLabel* lblTime;
  TPageControl* pgConfig;
  TLabel* lblCertSet;
  TKelComboBox* cbbCertType;
  TVandlePanel* vandlepnlModifyPwd;
  TLabel* lblYMM;
  TShellEdit* edtYMM;
  TLabel* lblXMM;
  TShellEdit* edtXMM;
  TLabel* lblQRMM;
  TShellEdit* edtQRMM;
  TLabel* lblHint1;
  TLabel* lblHint2;
  TVandlePanel* VandlePanel1;
  TLabel* imgTips;
  TLabel* Label1;
  TKelCheckBox* chkQZAQYZ;
  TTimer* tmrSBMM;

 protected:
  void DoShow() override;
  // Keeps a running lock for the next opening.
  void DoDestroy() override;

 private:
  void ReadLock();
  void StartLock();
  void ResetLock();
  QString SelectedType() const;

  int FWaitSecond = 300;
  int FTimes = 5;
  bool FShown = false;
};

// Whether the whole region code is "31" or "3100".
bool InRegion31();
// True when the company has an online tax account or the user gave one that
// begins with its taxpayer number (kept in the record); false after a cancel
// (with the text shown) or another number.
bool AskOnlineTaxAccountOf(IKjywrInfo* company, const QString& cancelText);

KEL_SETTINGS_PAGE_API void ShowDeclareSecuritySet(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t,
                                                  int32_t, int32_t, int32_t);
