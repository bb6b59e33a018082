#pragma once

// The rules of the column settings dialog over its working list of column
// settings: the order by position number, which items may be shown, hidden,
// summed or moved, and the show-all and sum-all boxes. The dialog's tree and
// buttons only call these and repaint.

#include "Common/Framework/f_ColumnSetMgrIntf.h"

namespace ColumnSetList {

// Ascending by XH by insertion: an item goes in front of every earlier item
// whose XH is greater or equal, so equal numbers end in reverse load order.
void SortByXH(IColumnSetItems* items);
// A fixed item can never be summed.
void MakeFixedUnsummable(IColumnSetItems* items);
bool AnySummable(IColumnSetItems* items);
// Every item shown.
bool AllVisible(IColumnSetItems* items);
// Every visible, summable, non-fixed item summed.
bool AllSummed(IColumnSetItems* items);

// Each answers whether the list changed.
// Shows or hides the item; never a fixed one, nor a required one that shows.
// An item hidden stops being summed.
bool ToggleVisible(IColumnSetItems* items, int index);
// Sums or stops summing a shown, summable, non-fixed item.
bool ToggleSum(IColumnSetItems* items, int index);
bool ShowAll(IColumnSetItems* items, bool show);
bool SumAll(IColumnSetItems* items, bool sum);
// Swaps the item's XH with its neighbour's (step -1 up, +1 down) and sorts
// again; nothing at an end or when either is fixed. The index is then the
// item's new place.
bool Move(IColumnSetItems* items, int& index, int step);

}  // namespace ColumnSetList
