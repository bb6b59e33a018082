/*
 * Takes the name from the typed account, without surrounding white space.
 */
#include "f_FrmNewCompany_ZJ.h"

#include "RegisteExtraSteps.h"

void Tfrm_NewCompany_ZJ::AfterRegiste(IKjywrInfo* company, const TRegisteInput& input, IDKDJRegisteInfo&) {
  RememberNetTaxUserName(company, input.Account.trimmed());
}
