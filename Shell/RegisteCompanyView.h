#pragma once

// The registration of the first company when the client starts without
// one: the withholding agent's taxpayer identification number and, for a
// network declaration, its declaration password; the company manager
// downloads and saves the company.

#include "f_CustomDlgNew.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"

class TKelEdit;
class TKelSpeedButton;

class TFrmRegisteCompany : public Tfrm_CustomDlgNew, public virtual IDKDJRegisteView {
 public:
  explicit TFrmRegisteCompany(TComponent* owner);
  ~TFrmRegisteCompany() override;

  // 0 with the registered company, 1 when the user cancelled.
  int32_t ShowRegiste(IDKDJRegisteInfo* info, IntfPtr<IKjywrInfo>& company) override;
  void btnRegisteClick(TObject* sender);

  TLabel* lblNSRSBH;
  TKelEdit* edtNSRSBH;
  TLabel* lblPassword;
  TKelEdit* edtPassword;
  TKelSpeedButton* btnRegiste;
  TKelSpeedButton* btnCancel;

  // The form lives with its owner: references do not count.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

 private:
  IDKDJRegisteInfo* FInfo = nullptr;
  IntfPtr<IKjywrInfo> FCompany;
};
