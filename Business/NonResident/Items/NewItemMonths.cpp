/*
 * Reads the current income and withholding months from the business context, behind one shared
 * instance.
 */
#include "NewItemMonths.h"

#include "Common/Framework/BusinessContext.h"

void TNewItemMonths::GetSDYF(QString& month) const { month = CurrentIncomeMonth(); }

void TNewItemMonths::GetKJYF(QString& month) const { month = CurrentWithholdingMonth(); }

TNewItemMonths& NewItemMonths() {
  static TNewItemMonths instance;
  return instance;
}
