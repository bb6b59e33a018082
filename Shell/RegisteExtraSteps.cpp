/*
 * Writes the settings that follow a registration: per-company entries in the user's configuration,
 * keyed by the company's id, and the crypt type, which goes both to the platform and to the
 * current company's section.
 */
#include "RegisteExtraSteps.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"

void RememberNetTaxUserName(IKjywrInfo* company, const QString& userName) {
  GetUserConfig()->WriteValue(QStringLiteral("NetTaxSystemUserName"), QString::number(company->GetKJYWRID()), userName);
}

void SetRegionCryptType(TRegisteMode mode) {
  const QString cryptType = mode == rmPassword ? QStringLiteral("0006") : QStringLiteral("0013");
  const IntfPtr<ISubAppInfo> subApp = GetSubAppInfo();
  GetPlatform()->SetCryptType(subApp->GetAppCode(), cryptType);
  subApp->WriteConfigText(GetCurrentKjywr()->GetNSRSBH(), QStringLiteral("cryptType"), cryptType);
  // Media mode shares "0013" with the network mode but leaves the certificate manager as it is.
  if (mode == rmNetwork) SHCAManager()->ResetCA();
}

void RememberRegionCertificate(IKjywrInfo* company) {
  // The id is part of the key: company 12 gets "SHCARember12".
  GetUserConfig()->WriteValue(QStringLiteral("SysConfig"),
                              QStringLiteral("SHCARember") + QString::number(company->GetKJYWRID()),
                              QStringLiteral("1"));
}
