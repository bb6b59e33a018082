#pragma once

// The login dialog: the real-name account login, the QR-code login and the
// operator's local password with its lock-out after five wrong passwords.
// Which ways are offered follows the identity manager's login state (0 the
// local password only, 1 the real-name ways only, 2 both). The dialog is
// made once and shown again on every login.
//
// LoginViewer.cpp       layout, pages, mode switch, placeholders, links
// LoginViewerLocal.cpp  the local page, the local login and the lock-out
// LoginViewerQR.cpp     the account login and the QR-code events

#include "OwnerHeldForm.h"
#include "QRCodeLogin.h"
#include "f_CustomDlgNew.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Timer.h"

#include <QHash>

class Tfrm_LoginViewer : public TOwnerHeldForm<Tfrm_CustomDlgNew, IDKDJLoginView> {
 public:
  explicit Tfrm_LoginViewer(TComponent* owner);
  ~Tfrm_LoginViewer() override;

  // True when the dialog closed with OK (a login by any way, or no password needed).
  bool ShowLongin(QString& message) override;

  // The pages.
  void EnterStaticPage();
  void EnterQRCodePage();
  void EnterConventionPage();
  // The user's actions.
  void btnStaticClick(TObject* sender);
  void btnConventionClick(TObject* sender);
  void tmrLoginTimer(TObject* sender);
  void lblIdentityClick(TObject* sender);
  void imgQRCodeClick(TObject* sender);
  // Whether a point of imgLogin lies in its upper right triangle.
  static bool InModeTriangle(int x, int y, int width, int height);

  // The lock-out: seconds left and attempts left.
  int RemainingSeconds() const { return FRemaining; }
  int AttemptsLeft() const { return FAttempts; }
  // The text that stands for the remembered password in the password edit.
  static QString RememberedMask();
  // The parameters of the page shown: the account's, the QR code's, or none on the local page.
  IIdentityParam* CurrentParam() const { return FCurrentParam; }

  TImage* imgTitle;
  TLabel* lbl_NetConfig;
  TPNGImageButtonEx* btnClose;
  TPanel* pnlDes;
  TLabel* lblTitle;
  TPNGImageState* imgLogin;
  TPNGImageState* imgTip;
  TLabel* lblTip;
  TPageControl* pgCtl_login;
  TTabSheet* spStatic;
  TKelEdit* edtAccount;
  TKelEdit* edtPassword;
  TKelSpeedButton* btnStatic;
  TLabel* lblConvention;
  TLabel* lblResetIdentityPassword;
  TLabel* lblRegiste;
  TTabSheet* spQRCode;
  TPNGImageState* imgQRCode;
  TLabel* imgQRTtile;
  TLabel* lblDownloadApp;
  TLabel* lblStatic;
  TLabel* lblRegister;
  TTabSheet* spConvention;
  TKelEdit* edtConventionPassword;
  TKelCheckBox* chkJZMM;
  TKelSpeedButton* btnConvention;
  TLabel* lbl_ResetConventionPassword;
  TLabel* lblIdentity;
  TTimer* tmrLogin;

 protected:
  void DoShow() override;
  void DoClose(TCloseAction& action) override;
  void Dispatch(TMessage& message) override;

 private:
  // --- layout (LoginViewer.cpp)
  TLabel* NewLink(TWinControl* parent, const char* name, const QString& caption, int left, int top);
  TKelEdit* NewEdit(TWinControl* parent, const char* name, const QString& placeholder, int maxLength, int top);
  void PlaceholderEnter(TKelEdit* edit);
  void PlaceholderExit(TKelEdit* edit);
  void ShowPlaceholder(TKelEdit* edit);
  void ShowText(TKelEdit* edit, const QString& text);
  QString Placeholder(TKelEdit* edit) const;
  void ModeClick(int x, int y);
  void OpenWebPage(const QString& page, const QString& emptyMessage);
  void SetBusy(bool busy);
  void ShowTipsOnce();
  // --- the QR code (LoginViewerQR.cpp)
  bool StaticLogin();
  void EnterQRCodeLogin();
  void LeaveQRCodeLogin();
  void OnQRCodeLoginEvent(WPARAM event, LPARAM data);
  void QRCodeAcquireSucc(const QByteArray* picture);
  void ShowQRCodeFailure();
  // --- the local login (LoginViewerLocal.cpp)
  void CheckLock();
  void StartLock();
  void EndLock();
  void SaveLock();

  IntfPtr<IIdentityParam> FStaticParam;
  IntfPtr<IIdentityParam> FQRParam;
  IIdentityParam* FCurrentParam = nullptr;
  IntfPtr<TQRCodeLogin> FQRCodeLogin;
  int FRemaining = 300;
  int FAttempts = 5;
  uint8_t FLoginState = 0;
  bool FTipsShown = false;
  QHash<TKelEdit*, QString> FPlaceholders;
};
