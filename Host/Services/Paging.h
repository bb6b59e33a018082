/*
 * Declares a class that steps through a list page by page and one that carries a list together
 * with a file name and kind. The stepping methods go through GoToPage, so a refused page leaves
 * the current one and its items in place. Bind comes first: until then the record count is 0 and
 * GoToPage refuses.
 */
#pragma once

// The host's paging of loaded lists, and the item package of exports and imports.

#include "Common/Framework/PageInfo.h"
#include "Platform/InterfacedObject.h"

class TPageInfo final : public TInterfaced<TInterfacedObject, IPageInfo> {
 public:
  void GetAllItems(IntfPtr<IItems>& items) override { items = FAllItems; }
  void GetPageItems(IntfPtr<IItems>& items) override { items = FPageItems; }
  bool GoToPage(int page) override;
  int Bind(IItems* allItems, IItems* pageItems, int pageSize) override;
  int GetRecordCount() override { return FAllItems ? FAllItems->GetCount() : 0; }
  int GetPageCount() override;
  int GetPageSize() override { return FPageSize; }
  void SetPageSize(int pageSize) override;
  int GetCurrentPage() override { return FCurrentPage; }
  bool FirstPage() override { return GoToPage(1); }
  // On page 1 this asks for page 0, which GoToPage refuses.
  bool PriorPage() override { return GoToPage(FCurrentPage - 1); }
  bool NextPage() override { return GoToPage(FCurrentPage + 1); }
  bool LastPage() override { return GoToPage(GetPageCount()); }
  bool IsFirstPage() override { return FCurrentPage <= 1; }
  // Tests ">=" because the list may have shrunk since the page was filled.
  bool IsLastPage() override { return FCurrentPage >= GetPageCount(); }

 private:
  IntfPtr<IItems> FAllItems;
  IntfPtr<IItems> FPageItems;
  // Below 1 there is no paging: one page holds the whole list.
  int FPageSize = 0;
  int FCurrentPage = 1;
};

class TPagedItems final : public TInterfaced<TInterfacedObject, IPagedItems> {
 public:
  void GetItems(IntfPtr<IItems>& items) override { items = FItems; }
  void SetItems(IItems* items) override { FItems = items; }
  QString GetFileName() override { return FFileName; }
  void SetFileName(const QString& fileName) override { FFileName = fileName; }
  int GetFileKind() override { return FFileKind; }
  void SetFileKind(int kind) override { FFileKind = kind; }

 private:
  IntfPtr<IItems> FItems;
  QString FFileName;
  int FFileKind = kTextFileKind;
};

// Enters the paging classes into the host class table.
void RegisterPagingClasses();
