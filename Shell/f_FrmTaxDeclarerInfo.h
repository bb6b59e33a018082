#pragma once

// The tax officer settings page: the operator record of the current
// company, saved through the operator manager and handed to the platform.

#include "SettingsPages.h"

class TKelComboBox;

class Tfrm_TaxDeclarerInfoMgr : public Tfrm_CustomEx {
 public:
  explicit Tfrm_TaxDeclarerInfoMgr(TComponent* owner);

  void btnSaveClick(TObject* sender);

  // The components.
  TKelSpeedButton* btnSave;
  TKelEdit* edtName;
  TKelEdit* edtMobilePhone;
  TKelEdit* edtTelePhone;
  TKelComboBox* cbbJob;
  TKelEdit* edtAddress;

 private:
  void LoadOperator();
  // Whether a field's value differs from the stored one, letter case aside.
  static bool DiffersFromStored(const QString& value, const QString& stored);
};

KEL_SETTINGS_PAGE_API void ShowTaxorInfo(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t,
                                         int32_t, int32_t);
