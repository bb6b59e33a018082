/*
 * Publishes the fields of the record and the query condition by name, so that loading and export
 * can reach them by text, and resolves a record's person on the first request.
 */
#include "YKYJZBXItems.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

BREVIK_PROPERTIES(TKel_YKYJ_ZBXItem) {
  Field("ID", &Self::FID);
  Field("NSRID", &Self::FNSRID);
  Field("XM", &Self::FXM);
  Field("ZZLX", &Self::FZZLX);
  Field("ZZHM", &Self::FZZHM);
  Field("SYSBM", &Self::FSYSBM);
  Field("NDBF", &Self::FNDBF);
  Field("NDKDKBF", &Self::FNDKDKBF);
  Field("YDBF", &Self::FYDBF);
  Field("YDKDKBF", &Self::FYDKDKBF);
  Field("BDSXRQ", &Self::FBDSXRQ);
  Field("DKZT", &Self::FDKZT);
  Field("SJXGSJ", &Self::FSJXGSJ);
}

IntfPtr<INsrItem> TKel_YKYJ_ZBXItem::GetNsr() {
  if (!FNsrLooked && !FNSRID.isEmpty()) {
    // Set before the lookup, so a person not found is not searched for again at each call.
    FNsrLooked = true;
    if (const IntfPtr<ITaxNsrManager> store = TaxNsrManager()) store->FindNsrItem(FNSRID, FNsr);
  }
  return FNsr;
}

BREVIK_PROPERTIES(TKel_YKYJ_ZBXQueryCondition) {
  Field("XM", &Self::FXM);
  Field("Filter1", &Self::FFilter1);
  Field("Filter2", &Self::FFilter2);
}
