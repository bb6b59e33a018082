// The platform manager's start parameters: the host program's "key=value"
// arguments, kept in the factory's variable "StartParams" as a parameter
// text.

#include "PlatformManager.h"

#include "BaseFuncs.h"

#include "Common/Framework/f_ServiceIntf.h"

namespace {

IntfPtr<IVariables> Variables() {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  IntfPtr<IVariables> variables;
  if (factory) factory->GetVariables(variables);
  return variables;
}

}  // namespace

QString TPlatformManager::GetStartParams() {
  const IntfPtr<IVariables> variables = Variables();
  return variables ? variables->GetValue(QString::fromUtf16(kStartParamsVariable)) : QString();
}

QString TPlatformManager::GetStartParam(const QString& key) {
  return THostSingleton<TBaseFuncs>::Instance()->GetParamValue(GetStartParams(), key);
}
