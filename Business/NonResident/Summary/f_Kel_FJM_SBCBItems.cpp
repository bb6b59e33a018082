/*
 * Publishes the row's fields by name, copies one row into another, and gives the list typed access
 * and a search by key.
 */
#include "f_Kel_FJM_SBCBImpl.h"

#include "Common/Framework/HostObjects.h"

// The order here is the order in which GetPropName lists the names, and the names are what
// SetValue takes.
BREVIK_PROPERTIES(TKel_FJM_SBCBItem) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("SDYF", &Self::FSDYF);
  Field("KJYF", &Self::FKJYF);
  Field("SDXM", &Self::FSDXM);
  Field("SBRC", &Self::FSBRC);
  Field("SBRS", &Self::FSBRS);
  Field("SRE", &Self::FSRE);
  Field("MSSD", &Self::FMSSD);
  Field("YNSE", &Self::FYNSE);
  Field("YINGKJSE", &Self::FYINGKJSE);
  Field("YKJSE", &Self::FYKJSE);
  Field("YBTSE", &Self::FYBTSE);
}

TKel_FJM_SBCBItem::TKel_FJM_SBCBItem() { CreateErrorInfo(FErrorInfo); }

// FErrorInfo is left out, so the target keeps its own messages.
void TKel_FJM_SBCBItem::AssignSBCB(IKel_FJM_SBCBItem* source) {
  if (!source) return;
  FKJYWRID = source->GetKJYWRID();
  FSDYF = source->GetSDYF();
  FKJYF = source->GetKJYF();
  FSDXM = source->GetSDXM();
  FSBRS = source->GetSBRS();
  FSBRC = source->GetSBRC();
  FSRE = source->GetSRE();
  FYINGKJSE = source->GetYINGKJSE();
  FYKJSE = source->GetYKJSE();
  FMSSD = source->GetMSSD();
  FYBTSE = source->GetYBTSE();
  FYNSE = source->GetYNSE();
}

void TKel_FJM_SBCBItems::GetItem(int index, IntfPtr<IKel_FJM_SBCBItem>& item) {
  item = ItemAs<IKel_FJM_SBCBItem>(*this, index);
}

int TKel_FJM_SBCBItems::IndexOf(IKel_FJM_SBCBItem* item) {
  if (!item) return -1;
  IntfPtr<IKel_FJM_SBCBItem> row;
  for (int i = 0; i < GetCount(); ++i) {
    GetItem(i, row);
    // Amounts, counts and KJYF take no part in the match; a slot that yields no row is skipped.
    if (row && row->GetKJYWRID() == item->GetKJYWRID() && row->GetSDYF() == item->GetSDYF() &&
        row->GetSDXM() == item->GetSDXM())
      return i;
  }
  return -1;
}
