/*
 * Takes the name to remember from the registration result, not from the typed input.
 */
#include "f_FrmNewCompany_SBMM.h"

#include "RegisteExtraSteps.h"

void Tfrm_NewCompany_SBMM::AfterRegiste(IKjywrInfo* company, const TRegisteInput&, IDKDJRegisteInfo& info) {
  RememberNetTaxUserName(company, info.GetKJYWRBM());
}
