#pragma once

// The new-company dialog of the registration by the declaration password.

#include "NewCompanyDialog.h"

class Tfrm_NewCompany_SBMM : public TNewCompanyDialog {
 public:
  explicit Tfrm_NewCompany_SBMM(TComponent* owner) : TNewCompanyDialog(owner, rvSBMM) {}

 protected:
  // Remembers the registered number as the company's online-tax user name.
  void AfterRegiste(IKjywrInfo* company, const TRegisteInput& input, IDKDJRegisteInfo& info) override;
};
