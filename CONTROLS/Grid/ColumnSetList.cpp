/*
 * Holds the rules for editing a list of column settings: order, visibility and summing. The
 * functions keep no state and change the items in place. XH gives the order, and an IsSum of -1
 * marks a column that cannot be summed, while 0 and 1 switch the sum off and on. The bool of an
 * editing function tells whether the edit was accepted.
 */
#include "ColumnSetList.h"

namespace ColumnSetList {

namespace {

bool Summable(IColumnSetItem* item) { return item->GetIsSum() != -1; }

// Hidden items are not summed.
void SetVisible(IColumnSetItem* item, bool visible) {
  item->SetIsVisible(visible);
  // The guard keeps the -1 mark, which a plain 0 would turn into a summable column. Showing the
  // item again does not bring its sum back.
  if (!visible && Summable(item)) item->SetIsSum(0);
}

// A required item that shows keeps showing.
bool Locked(IColumnSetItem* item) { return item->GetIsFix() || (item->GetbMust() && item->GetIsVisible()); }

}  // namespace

// Insertion sort by neighbour exchanges. An item also passes earlier ones with an equal XH, so
// ties come out reversed: 1, 2a, 2b becomes 1, 2b, 2a.
void SortByXH(IColumnSetItems* items) {
  for (int i = 1; i < items->GetCount(); ++i) {
    const int xh = items->GetColumnSetItem(i)->GetXH();
    for (int j = i; j > 0 && items->GetColumnSetItem(j - 1)->GetXH() >= xh; --j) items->Exchange(j - 1, j);
  }
}

void MakeFixedUnsummable(IColumnSetItems* items) {
  for (int i = 0; i < items->GetCount(); ++i)
    if (const IntfPtr<IColumnSetItem> item = items->GetColumnSetItem(i); item->GetIsFix()) item->SetIsSum(-1);
}

bool AnySummable(IColumnSetItems* items) {
  for (int i = 0; i < items->GetCount(); ++i)
    if (Summable(items->GetColumnSetItem(i).get())) return true;
  return false;
}

bool AllVisible(IColumnSetItems* items) {
  for (int i = 0; i < items->GetCount(); ++i)
    if (!items->GetColumnSetItem(i)->GetIsVisible()) return false;
  return true;
}

// Hidden, fixed and unsummable items do not count against the result, so a list without a
// countable item gives true.
bool AllSummed(IColumnSetItems* items) {
  for (int i = 0; i < items->GetCount(); ++i) {
    const IntfPtr<IColumnSetItem> item = items->GetColumnSetItem(i);
    if (item->GetIsVisible() && Summable(item.get()) && !item->GetIsFix() && item->GetIsSum() != 1) return false;
  }
  return true;
}

// A required item that is hidden can be switched on, but is locked from then on.
bool ToggleVisible(IColumnSetItems* items, int index) {
  const IntfPtr<IColumnSetItem> item = items->GetColumnSetItem(index);
  if (!item || Locked(item.get())) return false;
  SetVisible(item.get(), !item->GetIsVisible());
  return true;
}

bool ToggleSum(IColumnSetItems* items, int index) {
  const IntfPtr<IColumnSetItem> item = items->GetColumnSetItem(index);
  if (!item || item->GetIsFix() || !item->GetIsVisible() || !Summable(item.get())) return false;
  item->SetIsSum(item->GetIsSum() == 1 ? 0 : 1);
  return true;
}

bool ShowAll(IColumnSetItems* items, bool show) {
  for (int i = 0; i < items->GetCount(); ++i)
    if (const IntfPtr<IColumnSetItem> item = items->GetColumnSetItem(i); !Locked(item.get()))
      SetVisible(item.get(), show);
  return true;
}

// Summing skips hidden items, while clearing reaches them too. Fixed items are left out only once
// MakeFixedUnsummable has marked them.
bool SumAll(IColumnSetItems* items, bool sum) {
  for (int i = 0; i < items->GetCount(); ++i) {
    const IntfPtr<IColumnSetItem> item = items->GetColumnSetItem(i);
    if (Summable(item.get()) && (!sum || item->GetIsVisible())) item->SetIsSum(sum ? 1 : 0);
  }
  return true;
}

// Swaps the two XH values and lets the sort carry out the move: XH 1, 2 with index 0 and step 1
// become 2, 1, the sort exchanges the items, and index becomes 1 to follow the moved item. A
// refused move leaves index alone.
bool Move(IColumnSetItems* items, int& index, int step) {
  const IntfPtr<IColumnSetItem> item = items->GetColumnSetItem(index);
  const IntfPtr<IColumnSetItem> neighbour = items->GetColumnSetItem(index + step);
  if (!item || !neighbour || item->GetIsFix() || neighbour->GetIsFix()) return false;
  const int32_t xh = item->GetXH();
  item->SetXH(neighbour->GetXH());
  neighbour->SetXH(xh);
  SortByXH(items);
  index += step;
  return true;
}

}  // namespace ColumnSetList
