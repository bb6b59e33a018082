#pragma once

// The new-company dialog of the standard registration: the taxpayer number
// twice, and the name in media mode.

#include "NewCompanyDialog.h"

class Tfrm_NewCompany_STD : public TNewCompanyDialog {
 public:
  explicit Tfrm_NewCompany_STD(TComponent* owner) : TNewCompanyDialog(owner, rvSTD) {}
};
