#pragma once

// The certificate password dialog ("请输入CA密码") and the certificate check
// the declaration views run before they send or fetch (DoCaVerify): the rule
// file, the password (remembered or asked for), opening the certificate
// through the host's certificate manager and whether it is the company's.
// The dialog also serves the certificate manager as its password provider.
// DoCaVerify.cpp holds the check.

#include "KelCheckBox.h"
#include "KelEdit.h"
#include "f_frmCustomedDlg.h"

#include "Common/Framework/HostServiceIntfs.h"
#include "Platform/UI/Label.h"

class TKelSpeedButton;

class Tfrm_PrivateKeyInput : public Tfrm_CustomedDlg {
 public:
  explicit Tfrm_PrivateKeyInput(TComponent* owner);
  ~Tfrm_PrivateKeyInput() override;

  // The provider the certificate manager calls (its ShowViewer); it lives
  // as long as the form.
  IntfPtr<ISHCAKeyInputView> Provider() const { return FProvider; }
  // 0 with the password when the user confirmed, -1 otherwise or without an
  // agent.
  int32_t ShowViewer(IKjywrInfo* agent, QString& password);

  // Whether a remembered password stands behind the empty edit; it never
  // enters the edit.
  bool UsesRemembered() const { return FUsesRemembered; }
  // The typed password, or the remembered one when nothing was typed.
  QString Password() const;

  void FormShow(TObject* sender);
  void FormActivate(TObject* sender);
  void btnOkClick(TObject* sender);
  void btnCancelClick(TObject* sender);
  void ckShowPsdClick(TObject* sender);

  TLabel* lblKJYWRBM;
  TKelEdit* edtKJYWRBM;
  TLabel* lblPrivateKey;
  TKelEdit* edtPrivateKey;
  // The grey prompt over the empty edit while a remembered password stands behind it.
  TLabel* lblRemembered;
  TKelCheckBox* ckShowPsd;
  TKelCheckBox* ckPSD;
  TKelSpeedButton* btnOk;
  TKelSpeedButton* btnCancel;

  // Opened through InputPrivateKey: offer the remembered password.
  bool FFillStored = false;
  // Opened through ShowViewer.
  bool FProviderMode = false;
  // Placed at the screen centre once; later at the main form's centre.
  bool FPlacedOnce = false;

 private:
  void OfferRemembered(bool offer);

  IntfPtr<ISHCAKeyInputView> FProvider;
  bool FUsesRemembered = false;
  QString FRemembered;
};

// Asks for the certificate password: true with it on OK. A title replaces
// the dialog's; the remember box shows only with showRemember; with
// fillStored a remembered password is offered behind the empty edit.
bool InputPrivateKey(QString& password, const QString& account, bool showRemember, const QString& title,
                     bool fillStored);

// The certificate check before a declaration action; false after the user
// was told why.
bool DoCaVerify();
