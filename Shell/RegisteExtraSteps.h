#pragma once

// What a registration does after the company manager registered the
// company, shared by the wizard's base-information pages and the
// new-company dialogs: the online-tax user name remembered for the
// company, and the region-31 certificate type of the company.

#include "RegisteVariants.h"

// Writes the name under the company's id into "NetTaxSystemUserName".
void RememberNetTaxUserName(IKjywrInfo* company, const QString& userName);
// The crypt type of the mode ("0013" certificate and media, "0006" the
// declaration password) for the sub-application and in the company's
// section, the certificate reset in certificate mode; the current company
// must be the registered one.
void SetRegionCryptType(TRegisteMode mode);
// "SHCARember" + the company's id = "1" in the user's "SysConfig".
void RememberRegionCertificate(IKjywrInfo* company);
