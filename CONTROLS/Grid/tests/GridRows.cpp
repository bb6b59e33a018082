/*
 * Publishes the members of both row classes under text names, by which grid columns read them;
 * Fixed can only be read.
 */
#include "GridRows.h"

BREVIK_PROPERTIES(TGridPerson) { Field("XM", &Self::FXM); }

BREVIK_PROPERTIES(TGridItem) {
  Field("Count", &Self::FCount);
  Field("Flag", &Self::FFlag);
  Field("Day", &Self::FDay);
  Field("Stamp", &Self::FStamp);
  Field("SRE", &Self::FSRE);
  Field("Rate", &Self::FRate);
  Field("XM", &Self::FXM);
  Field("YesNo", &Self::FYesNo);
  Field("Nsr", &Self::FNsr);
  ReadOnly("Fixed", &Self::ReadOnlyValue);
}
