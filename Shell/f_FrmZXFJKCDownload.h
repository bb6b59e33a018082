#pragma once

// The special-deduction download page: after the notice is confirmed and the
// certificate checked, every person's special additional deductions are
// fetched from the tax office through the resident deduction manager.

#include "SettingsPages.h"

#include "Platform/UI/VandlePanel.h"

class TKelCheckBox;

class TFrm_ZXFJKCDownload : public Tfrm_CustomEx {
 public:
  explicit TFrm_ZXFJKCDownload(TComponent* owner);

  // The resident pages keep the page's own look.
  void ApplySkin() override {}
  void chkEnterClick(TObject* sender);
  void btnEnterClick(TObject* sender);

  // The components.
  TVandlePanel* pnlMain;
  TLabel* lb[14] = {};
  TKelCheckBox* chkEnter;
  TKelSpeedButton* btnEnter;

 protected:
  void DoShow() override;
};

KEL_SETTINGS_PAGE_API void ShowDownLoadZXFJKC(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t,
                                              int32_t, int32_t, int32_t);
