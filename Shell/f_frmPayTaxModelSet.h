#pragma once

// The payment mode page: payment by tripartite agreement ("SFXY") or by a
// bank-side voucher ("YHD"), kept as the company's user setting
// "PayTaxModel", with the payment functions of the host's menu shown or
// hidden to match.

#include "SettingsPages.h"

#include "Platform/UI/VandlePanel.h"

class TKelRadioButton;

// The company's payment mode; "SFXY" when none (or a blank one) is stored.
QString PayTaxModel();

class Tfrm_PayTaxModelSet : public Tfrm_CustomEx {
 public:
  explicit Tfrm_PayTaxModelSet(TComponent* owner);

  void tbtSaveClick(TObject* sender);
  void rbSFXYClick(TObject* sender);
  void rbYHDClick(TObject* sender);
  const QString& Model() const { return FModel; }

  // The components.
  TKelSpeedButton* tbtSave;
  TLabel* lbl1;
  TVandlePanel* pnlYHD;
  TVandlePanel* pnlSFXY;
  TKelRadioButton* rbYHD;
  TKelRadioButton* rbSFXY;

 protected:
  void DoShow() override;

 private:
  QString FModel;
};

KEL_SETTINGS_PAGE_API void ShowPayTaxModeSet(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t,
                                             int32_t, int32_t);
