/*
 * Looks columns up by index or by field name in the ordered list, resets their sort direction, and
 * names the fields under which one column's setting is published.
 */
#include "ColumnSetItems.h"

IntfPtr<IColumnSetItem> TColumnSetItems::GetColumnSetItem(int index) {
  // An index out of range gives null, so callers test the result.
  if (index < 0 || index >= GetCount()) return nullptr;
  return ItemAs<IColumnSetItem>(*this, index);
}

// Compares names exactly, case included; of duplicates the first wins.
IntfPtr<IColumnSetItem> TColumnSetItems::GetItemByFieldName(const QString& fieldName) {
  for (int i = 0; i < GetCount(); ++i) {
    IntfPtr<IColumnSetItem> item = GetColumnSetItem(i);
    if (item && item->GetFieldName() == fieldName) return item;
  }
  return nullptr;
}

void TColumnSetItems::ClearSortDirection() {
  for (int i = 0; i < GetCount(); ++i)
    if (const IntfPtr<IColumnSetItem> item = GetColumnSetItem(i)) item->SetSortDirection(sdNull);
}

BREVIK_PROPERTIES(TColumnSetItem) {
  Field("FieldName", &Self::FFieldName);
  Field("Caption", &Self::FCaption);
  Field("XH", &Self::FXH);
  Field("IsVisible", &Self::FIsVisible);
  Field("IsSum", &Self::FIsSum);
  Field("IsExport", &Self::FIsExport);
  Field("IsFix", &Self::FIsFix);
  Field("SortDirection", &Self::FSortDirection);
  Field("bMust", &Self::FbMust);
}
