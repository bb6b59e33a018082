// The platform manager's certificate type: one value per company, kept as
// "cryptType" in the section of the current company's taxpayer number of
// the sub-application configuration, where the certificate manager reads it.

#include "PlatformManager.h"

#include "GlobalVars.h"
#include "HostClasses.h"
#include "SubAppInfo.h"

#include "Common/Framework/KjywrInfoIntf.h"

namespace {

const QString kCryptKey = QStringLiteral("cryptType");

// The current company's taxpayer number; empty without one.
QString CompanySection() {
  const IntfPtr<IKjywrInfo> company = THostSingleton<TGlobalVars>::Instance()->GetCurrentKjywr();
  return company ? company->GetNSRSBH().trimmed() : QString();
}

}  // namespace

QString TPlatformManager::GetCryptType(const QString& appCode) {
  const QString section = CompanySection();
  if (appCode.isEmpty() || section.isEmpty()) return QString();
  return TSubAppInfo().ReadUserConfigText(section, kCryptKey, QString()).trimmed();
}

void TPlatformManager::SetCryptType(const QString& appCode, const QString& cryptType) {
  const QString section = CompanySection();
  if (appCode.isEmpty() || section.isEmpty()) return;
  TSubAppInfo().WriteConfigText(section, kCryptKey, cryptType);
}
