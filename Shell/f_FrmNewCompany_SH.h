#pragma once

// The new-company dialog of region 31: by the certificate, the declaration
// password or for media declaration; the number follows the online account.

#include "NewCompanyDialog.h"

class Tfrm_NewCompany_SH : public TNewCompanyDialog {
 public:
  explicit Tfrm_NewCompany_SH(TComponent* owner) : TNewCompanyDialog(owner, rvSH) {}

 protected:
  // The certificate type of the new company, set while it is current; the
  // current company is put back whatever happens.
  void AfterRegiste(IKjywrInfo* company, const TRegisteInput& input, IDKDJRegisteInfo& info) override;
};
