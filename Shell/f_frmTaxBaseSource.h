#pragma once

// The tax-base source page: where the resident computation takes the
// cumulative values of the earlier months from, the tax office or the local
// files; a change for a month past January that is not declared checks the
// certificate and fetches the earlier months at once, and puts the source
// back when that fails.

#include "SettingsPages.h"

class TKelRadioButton;

class Tfrm_TaxBaseSource : public Tfrm_CustomEx {
 public:
  explicit Tfrm_TaxBaseSource(TComponent* owner);

  // The resident pages keep the page's own look.
  void ApplySkin() override {}
  void btnConfirmClick(TObject* sender);

  // The components.
  TLabel* lbl6;
  TKelRadioButton* rbNet;
  TKelRadioButton* rbLocal;
  TLabel* lbl1;
  TLabel* lbl2;
  TLabel* lbl3;
  TLabel* lbl4;
  TLabel* lbl5;
  TKelSpeedButton* btnConfirm;

 protected:
  void DoShow() override;

 private:
  // False when the month needs the change checked and that failed.
  bool TakeNewSource(bool fromTaxBureau);
  void ShowSource(bool fromTaxBureau);
};

KEL_SETTINGS_PAGE_API void ShowTaxBaseSetting(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t,
                                              int32_t, int32_t, int32_t);
