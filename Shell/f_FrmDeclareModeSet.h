#pragma once

// The declaration mode page: network or media declaration for the current
// company, a field of the company record saved through the company manager
// with an update from the servers; a failed save puts the record back.

#include "SettingsPages.h"

#include "Platform/IntfPtr.h"
#include "Platform/UI/VandlePanel.h"

class ICZYManager;
class TKelRadioButton;

class Tfrm_DeclareModeSet : public Tfrm_CustomEx {
 public:
  explicit Tfrm_DeclareModeSet(TComponent* owner);
  ~Tfrm_DeclareModeSet() override;

  void DoSave();
  void btnSaveClick(TObject*) { DoSave(); }
  void rbNetDeclareClick(TObject* sender);
  void rbMediaDeclareClick(TObject* sender);

  // The components.
  TKelSpeedButton* btnSave;
  TLabel* lbl1;
  TVandlePanel* pnlMedia;
  TLabel* lblMedia;
  TVandlePanel* pnlNet;
  TLabel* lblNet;
  TKelRadioButton* rbMediaDeclare;
  TKelRadioButton* rbNetDeclare;

 protected:
  void DoShow() override;

 private:
  // The payment function of the menu for the payment mode.
  void ApplyMenuRule();
  bool FShown = false;
  IntfPtr<ICZYManager> FOperators;
};

KEL_SETTINGS_PAGE_API void ShowDeclareModeSet(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t,
                                              int32_t, int32_t, int32_t);
