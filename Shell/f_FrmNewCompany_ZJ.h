#pragma once

// The new-company dialog of region 33: by the online-tax system's user name
// and password.

#include "NewCompanyDialog.h"

class Tfrm_NewCompany_ZJ : public TNewCompanyDialog {
 public:
  explicit Tfrm_NewCompany_ZJ(TComponent* owner) : TNewCompanyDialog(owner, rvZJ) {}

 protected:
  // Remembers the user name for the company.
  void AfterRegiste(IKjywrInfo* company, const TRegisteInput& input, IDKDJRegisteInfo& info) override;
};
