// The platform manager's start parameters: the host program's "key=value"
// arguments, kept in the factory's variable "StartParams" as a parameter
// text.

#include "PlatformManager.h"

#include "BaseFuncs.h"

#include "Common/Framework/FactoryVariables.h"
#include "Common/Framework/f_ServiceIntf.h"

QString TPlatformManager::GetStartParams() {
  const IntfPtr<IVariables> variables = FactoryVariables();
  return variables ? variables->GetValue(QString::fromUtf16(kStartParamsVariable)) : QString();
}

QString TPlatformManager::GetStartParam(const QString& key) {
  return THostSingleton<TBaseFuncs>::Instance()->GetParamValue(GetStartParams(), key);
}
