/*
 * Publishes the filter's fields by name and returns them to their defaults; construction and Reset
 * both go through ResetValues, which can spare the income item.
 */
#include "TaxQueryCondition.h"

#include "NewItemMonths.h"

BREVIK_PROPERTIES(TKel_FJM_TaxQueryCondition) {
  Field("SDXM", &Self::FSDXM);
  Field("QSRQ", &Self::FQSRQ);
  Field("ZZRQ", &Self::FZZRQ);
  Field("SDYF_Q", &Self::FSDYF_Q);
  Field("SDYF_Z", &Self::FSDYF_Z);
  Field("NSRID", &Self::FNSRID);
  Field("SRE_Q", &Self::FSRE_Q);
  Field("SRE_Z", &Self::FSRE_Z);
  Field("SE_Q", &Self::FSE_Q);
  Field("SE_Z", &Self::FSE_Z);
}

TKel_FJM_TaxQueryCondition::TKel_FJM_TaxQueryCondition() { TKel_FJM_TaxQueryCondition::Reset(); }

void TKel_FJM_TaxQueryCondition::Reset() {
  TQueryCondition::Reset();
  ResetValues(true);
}

void TKel_FJM_TaxQueryCondition::ResetValues(bool clearSDXM) {
  TQueryCondition::Reset();
  if (clearSDXM) FSDXM.clear();
  FQSRQ = MinDateTime;
  FZZRQ = MinDateTime;
  FNSRID.clear();
  // Without a host to ask, the months set no filter.
  FSDYF_Q.clear();
  // A failed request must not stop construction, and the handler drops any partly filled month.
  try {
    NewItemMonths().GetSDYF(FSDYF_Q);
  } catch (...) {
    FSDYF_Q.clear();
  }
  // Equal bounds select one month, such as 201903 to 201903.
  FSDYF_Z = FSDYF_Q;
  FSRE_Q = -1;
  FSRE_Z = -1;
  FSE_Q = -1;
  FSE_Z = -1;
}
