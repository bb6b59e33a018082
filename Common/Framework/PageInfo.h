#pragma once

// Paging of a loaded list, and the package of items handed to an export.

#include "Items.h"

#include <QString>

// Pages of a list of all loaded items, shown through a second list that
// holds the current page's items. Pages count from 1; an empty list has one
// empty page. A page size below 1 puts every item on one page.
class IPageInfo : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{C212DB2E-E0F7-48E7-8C73-B67C657D6778}")
  virtual void GetAllItems(IntfPtr<IItems>& items) = 0;
  virtual void GetPageItems(IntfPtr<IItems>& items) = 0;
  // Fills the page list with the items of a page; false, and nothing
  // changes, for a page that does not exist or while unbound.
  virtual bool GoToPage(int page) = 0;
  // Binds the paging to the two lists (which must differ) and shows the
  // first page; 0 when bound, -1 otherwise.
  virtual int Bind(IItems* allItems, IItems* pageItems, int pageSize) = 0;
  // The number of items in the list of all items, as it is now.
  virtual int GetRecordCount() = 0;
  virtual int GetPageCount() = 0;
  virtual int GetPageSize() = 0;
  // Shows the first page of the new size.
  virtual void SetPageSize(int pageSize) = 0;
  virtual int GetCurrentPage() = 0;
  virtual bool FirstPage() = 0;
  virtual bool PriorPage() = 0;
  virtual bool NextPage() = 0;
  virtual bool LastPage() = 0;
  virtual bool IsFirstPage() = 0;
  virtual bool IsLastPage() = 0;
};

// File kinds of an export or import package.
inline constexpr int kTextFileKind = 0;
inline constexpr int kExcelFileKind = 1;

class IPagedItems : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{06DAD754-41BD-4A19-B6E8-EBA7A050950F}")
  virtual void GetItems(IntfPtr<IItems>& items) = 0;
  virtual void SetItems(IItems* items) = 0;
  virtual QString GetFileName() = 0;
  virtual void SetFileName(const QString& fileName) = 0;
  virtual int GetFileKind() = 0;
  virtual void SetFileKind(int kind) = 0;
};
