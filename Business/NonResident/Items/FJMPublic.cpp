/*
 * Answers the current income and withholding months from the host's current period, through one
 * shared instance.
 */
#include "FJMPublic.h"

#include "Common/Framework/GlobalVarsGetters.h"

void TFJMPublic::GetSDYF(QString& month) const { month = GetCurrentPeriod()->GetIncomeMonth(); }

void TFJMPublic::GetKJYF(QString& month) const { month = GetCurrentPeriod()->GetWithholdingMonth(); }

TFJMPublic& FJMPublic() {
  static TFJMPublic instance;
  return instance;
}
