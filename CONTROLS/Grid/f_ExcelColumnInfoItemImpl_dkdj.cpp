/*
 * Publishes the fields of a column item under fixed names and gives typed access to the list by
 * index.
 */
#include "f_ExcelColumnInfoItemImpl_dkdj.h"

// An index outside the list gives null and never reaches ItemAs.
void TExcelColumnInfoItems::GetItem(int index, IntfPtr<IExcelColumnInfoItem>& item) {
  item = index >= 0 && index < GetCount() ? ItemAs<IExcelColumnInfoItem>(*this, index) : nullptr;
}

BREVIK_PROPERTIES(TExcelColumnInfoItem) {
  Field("ExcelCaption", &Self::FExcelCaption);
  Field("Caption", &Self::FCaption);
  Field("XTSBX", &Self::FXTSBX);
  Field("ColumnIndex", &Self::FColumnIndex);
  Field("ZDM", &Self::FZDM);
  Field("ColumnState", &Self::FColumnState);
  Field("JSGS", &Self::FJSGS);
  Field("ImageState", &Self::FImageState);
  Field("ColumnStyle", &Self::FColumnStyle);
  Field("ColumnValueType", &Self::FColumnValueType);
}
