/*
 * Each function asks the host for its current agent or period at call time and keeps no copy.
 */
#include "BusinessContext.h"

#include "GlobalVarsGetters.h"
#include "KjywrInfoIntf.h"

int32_t CurrentAgentId() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  return agent ? agent->GetKJYWRID() : 0;
}

QString CurrentIncomeMonth() { return GetCurrentPeriod()->GetIncomeMonth(); }

QString CurrentWithholdingMonth() { return GetCurrentPeriod()->GetWithholdingMonth(); }
