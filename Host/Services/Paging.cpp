/*
 * Copies one page of a bound list into a second list. Bind and SetPageSize end in GoToPage(1),
 * which does the copying; the page count follows the list's current size.
 */
#include "Paging.h"

#include "HostClasses.h"

#include "Common/Framework/HostObjects.h"

#include <algorithm>

int TPageInfo::GetPageCount() {
  const int records = GetRecordCount();
  if (FPageSize < 1 || records == 0) return 1;
  // Rounds up: 21 records at 10 a page give 20 / 10 + 1 = 3, and 20 records give 2.
  return (records - 1) / FPageSize + 1;
}

bool TPageInfo::GoToPage(int page) {
  if (!FAllItems || page < 1 || page > GetPageCount()) return false;
  FCurrentPage = page;
  const int records = GetRecordCount();
  const int first = FPageSize < 1 ? 0 : (page - 1) * FPageSize;
  const int last = FPageSize < 1 ? records : std::min(records, first + FPageSize);
  FPageItems->Clear();
  IntfPtr<IInterface> item;
  for (int i = first; i < last; ++i) {
    FAllItems->GetItem(i, item);
    FPageItems->Add(item.get());
  }
  return true;
}

int TPageInfo::Bind(IItems* allItems, IItems* pageItems, int pageSize) {
  // Compared as IInterface, for object identity: a list in both roles would be cleared by GoToPage
  // before it is read.
  if (!allItems || !pageItems || Supports<IInterface>(allItems) == Supports<IInterface>(pageItems)) return -1;
  FAllItems = allItems;
  FPageItems = pageItems;
  FPageSize = pageSize;
  GoToPage(1);
  return 0;
}

void TPageInfo::SetPageSize(int pageSize) {
  FPageSize = pageSize;
  GoToPage(1);
}

void RegisterPagingClasses() {
  RegisterHostClass(kPageInfoClass, BREVIK_CLASS_REF(TPageInfo));
  RegisterHostClass(kPagedItemsClass, BREVIK_CLASS_REF(TPagedItems));
}
