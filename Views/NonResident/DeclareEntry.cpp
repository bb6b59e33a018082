/*
 * Publishes the row's fields under string names for the framework to reach; FChildren is left out.
 */
#include "DeclareEntry.h"

BREVIK_PROPERTIES(TDeclareEntry) {
  Field("Code", &Self::FCode);
  Field("SDXM", &Self::FSDXM);
  Field("NSRS", &Self::FNSRS);
  Field("SRE", &Self::FSRE);
  Field("YINGKJSE", &Self::FYINGKJSE);
  Field("YKJSE", &Self::FYKJSE);
  Field("YBTSE", &Self::FYBTSE);
  Field("CanDeclare", &Self::FCanDeclare);
  Field("IsMain", &Self::FIsMain);
}
