/*
 * Publishes the fields of the filter under property names and sets their neutral values. The
 * constructor and a caller's Reset run the same code, so among the fields here a new condition and
 * a reset one can differ in LBBH alone.
 */
#include "QueryCondition.h"

// The four byte filters have no entry here, so they are reached through their accessors alone.
BREVIK_PROPERTIES(TQueryCondition) {
  Field("GH", &Self::FGH);
  Field("GH_Q", &Self::FGH_Q);
  Field("GH_Z", &Self::FGH_Z);
  Field("XM", &Self::FXM);
  Field("ZZLX", &Self::FZZLX);
  Field("ZZHM", &Self::FZZHM);
  Field("GJ", &Self::FGJ);
  Field("PreciseQuery", &Self::FPreciseQuery);
  Field("NSRZT", &Self::FNSRZT);
  Field("SFGY", &Self::FSFGY);
  Field("XB", &Self::FXB);
  Field("AGE_Q", &Self::FAGE_Q);
  Field("AGE_Z", &Self::FAGE_Z);
  Field("Tag", &Self::FTag);
  Field("LBBH", &Self::FLBBH);
  Field("GXSJ_Q", &Self::FGXSJ_Q);
  Field("GXSJ_Z", &Self::FGXSJ_Z);
  Field("NSRSBH", &Self::FNSRSBH);
  Field("RZZT", &Self::FRZZT);
  Field("SBZT", &Self::FSBZT);
}

TQueryCondition::TQueryCondition() { TQueryCondition::Reset(); }

// LBBH is not touched.
void TQueryCondition::Reset() {
  FGH.clear();
  FGH_Q.clear();
  FGH_Z.clear();
  FXM.clear();
  FZZLX.clear();
  FZZHM.clear();
  FGJ.clear();
  FPreciseQuery = false;
  FNSRZT = -1;
  FSFGY = -1;
  FXB = -1;
  FAGE_Q = 0;
  FAGE_Z = 300;
  FTag.clear();
  FGXSJ_Q.clear();
  FGXSJ_Z.clear();
  FNSRSBH.clear();
  FRZZT = QStringLiteral("-1");
  FSBZT = QStringLiteral("-1");
  FByteFilters.fill(255);
}
