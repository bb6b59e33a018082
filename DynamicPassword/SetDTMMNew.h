#pragma once

// The dynamic-password dialog ("设置动态密码"): the user requests a one-time
// dynamic password from the tax office, types it with the agent's
// online-filing password, and both are checked before the plug-in encrypts
// a declaration file. LogCert shows it unless the certificate manager holds
// an access token already.

#include "CONTROLS/vxControls/KelEdit.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/VandlePanel.h"

#include <cstdint>

class TFormShadow;
class TKelSpeedButton;
class TPNGImageButtonEx;

class Tfrm_SetDTMMNew : public TForm {
 public:
  explicit Tfrm_SetDTMMNew(TComponent* owner);

  void FormCreate(TObject* sender);
  void FormDestroy(TObject* sender);
  void FormShow(TObject* sender);
  void btnGetDtmmClick(TObject* sender);
  void btnOKClick(TObject* sender);
  void btnCancel1Click(TObject* sender);
  void sbtn_CloseClick(TObject* sender);
  void TimerTimer(TObject* sender);
  void pnl_TitileMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

  TVandlePanel* pnl_Titile;
  TLabel* lblTitle;
  TVandlePanel* pnlTitleRight;
  TPNGImageButtonEx* btnArea_Close;
  TLabel* lblNsrsbhCaption;
  TLabel* lblNsrsbh;
  TLabel* lblQYNAMECaption;
  TLabel* lblQYNAME;
  TLabel* lblNetPassWordCaption;
  TKelEdit* edtNetPassWord;
  TLabel* lblDtmmCaption;
  TKelEdit* edtDtmm;
  TKelSpeedButton* btnGetDtmm;
  TLabel* lblHit;
  TPNGImageButtonEx* btnOK;
  TPNGImageButtonEx* btnCancel1;
  TTimer* Timer;

 private:
  // The countdown rule: the button's caption and state from the time left.
  void ApplyCountdown(bool starting);
  // Empties both password edits, so that nothing typed outlives the dialog.
  void ClearSecrets();

  TFormShadow* FShadow = nullptr;
  int32_t FCountdownSeconds = 60;
  uint32_t FLastRequestTick = 0;
  bool FCodeRequested = false;
};

// The first hint, shown while the agent's filing password is the initial one,
// and the second (the label's design text).
extern const QString kDtmmInitialPasswordHint;
extern const QString kDtmmTaxBureauPasswordHint;

// True without a dialog while the certificate manager holds an access token;
// otherwise shows the dialog and answers whether it closed with OK.
bool LogCert();
