#pragma once

// The company information settings page: the current company's registered
// data, read only, and its department code for per-department declaration,
// which the page saves through the company manager.

#include "SettingsPages.h"

class TKelComboBox;

class Tfrm_CompanyInfo : public Tfrm_CustomEx {
 public:
  explicit Tfrm_CompanyInfo(TComponent* owner);

  void btnSaveClick(TObject* sender);

  // The components.
  TKelSpeedButton* btnSave;
  TKelEdit* edtKJYWRBM;
  TKelEdit* edtKJYWRMC;
  TKelEdit* edtZGSWJG;
  TKelEdit* edtCWFZR;
  TKelEdit* edtFDDBR;
  TKelEdit* edtTrade;
  TKelEdit* edtForm;
  TKelEdit* edtAddr;
  TKelEdit* edtPostCode;
  TKelEdit* edtTelphone;
  TKelEdit* edtEmail;
  TKelComboBox* cbbIsListed;
  TKelEdit* edtTotalCapitalStock;
  TLabel* lblBMBH;
  TKelEdit* edtBMBH;

 private:
  void FillFields();
};

// Embeds the page in the parent window (the settings pages' export shape).
KEL_SETTINGS_PAGE_API void ShowCompanyInfo(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t,
                                           int32_t, int32_t);
