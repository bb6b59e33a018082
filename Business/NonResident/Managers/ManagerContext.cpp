#include "ManagerContext.h"

#include "Business/NonResident/Items/FJMPublic.h"

#include "Common/Framework/GlobalVarsGetters.h"

QString ManagerMethod(const char* name) {
  static const QString className = QStringLiteral("TKel_FJM_TaxItemManager.");
  return className + QLatin1String(name);
}

int32_t CurrentAgentId() {
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  return agent ? agent->GetKJYWRID() : 0;
}

QString CurrentIncomeMonth() {
  QString month;
  FJMPublic().GetSDYF(month);
  return month;
}

QString CurrentWithholdingMonth() {
  QString month;
  FJMPublic().GetKJYF(month);
  return month;
}
