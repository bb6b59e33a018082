#pragma once

// The registration wizard's pages after the company is registered: what
// was fetched from the tax office, the tax officer who uses the client,
// the local login password and the automatic database backup.
//
// SetupPages.cpp          the tax information and the tax officer
// SetupPagesSecurity.cpp  the login password and the backup

#include "ShellEdit.h"
#include "f_frameRegBase.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Platform/UI/Label.h"

class TframeTaxInfo : public TFrameRegBase {
 public:
  explicit TframeTaxInfo(TComponent* owner);
  void InitInfo() override;
  // Never refuses.
  bool SaveInfo() override;

  TLabel* lblSZD;
  TLabel* lblYXQQ;
  TLabel* lblYXQZ;
  TLabel* lblNPJGZ;
  TLabel* lblYPJGZ;
  TLabel* lblYGJJJCSX;
  TLabel* lblYGJJJCSXCaption;
};

class TframeTaxorCollect : public TFrameRegBase {
 public:
  explicit TframeTaxorCollect(TComponent* owner);
  void InitInfo() override;
  bool SaveInfo() override;

  TShellEdit* edt_XM;
  TShellEdit* edt_SJ;
  TShellEdit* edt_GDDH;
  TKelComboBox* cbb_GW;
  TShellEdit* edt_LXDZ;

 private:
  bool Refuse(const QString& message, TWinControl* field);
  // The operator handed to the platform as its tax officer.
  bool HandToPlatform();
};

class TframePWDSet : public TFrameRegBase {
 public:
  explicit TframePWDSet(TComponent* owner);
  void InitInfo() override;
  bool SaveInfo() override;
  void chkQDDLMMClick(TObject* sender);

  TKelCheckBox* chkQDDLMM;
  TShellEdit* edt_PassWord;
  TShellEdit* edt_QRPassWord;
  TLabel* edt_Pwd_View;
  TLabel* edt_QRPwd_View;
  TLabel* lblCancelled;

 private:
  void PasswordExit(TShellEdit* edit, TLabel* hint);
};

class TframeDBBackup : public TFrameRegBase {
 public:
  explicit TframeDBBackup(TComponent* owner);
  void InitInfo() override;
  bool SaveInfo() override;
  void btnLeftClick(TObject* sender);
  // The settings text handed to the host's backup.
  QString SettingsText() const;

  TKelCheckBox* chkAutoBackup;
  TKelCheckBox* chkBackupTip;
  TShellEdit* edt_Path;
  TKelSpeedButton* btnLeft;
  TKelCheckBox* chkAutoDel;
  TShellEdit* edtNum;
};

// Whether a version text ("V3.0.181") comes before another, comparing its
// dotted parts as numbers (a leading letter is left out).
bool VersionBefore(const QString& version, const QString& other);
