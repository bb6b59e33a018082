#pragma once

// The ordered list of counted interface references behind every typed list
// of business objects.

#include "Platform/InterfacedObject.h"
#include "Platform/IntfPtr.h"
#include "Platform/List.h"

#include <functional>

// The change handler of a list: told of every added, extracted and deleted
// cell. After a removal the cell no longer exists and only identifies the entry.
using TItemsNotifyEvent = std::function<void(void* cell, TListNotification action)>;

// One entry of a TItems: the reference the list owns.
struct TItemCell {
  IntfPtr<IInterface> Item;
};

// The pointer list of TItems, which passes its notifications on to a handler.
class TInternalList final : public TList {
 public:
  TItemsNotifyEvent OnNotify;

 protected:
  void Notify(void* item, TListNotification action) override;
};

class IItems : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{0D9245BA-BE8E-4BD3-A675-9062D92C523F}")
  // The entry at index, or none outside 0 .. count - 1.
  virtual void GetItem(int index, IntfPtr<IInterface>& item) = 0;
  virtual int GetCount() = 0;
  virtual TItemsNotifyEvent GetOnNotify() = 0;
  virtual void SetOnNotify(const TItemsNotifyEvent& handler) = 0;
  // SetItem, Delete and Exchange raise EListError "List index out of bounds
  // (index)" outside 0 .. count - 1 and leave the list unchanged.
  virtual void SetItem(int index, IInterface* item) = 0;
  // The list object itself.
  virtual TObject* GetObject() = 0;
  // Releases every entry and empties the list.
  virtual void Clear() = 0;
  virtual void Delete(int index) = 0;
  virtual void Exchange(int index1, int index2) = 0;
  // Appends a counted reference (a null one is kept as such); returns its index.
  virtual int Add(IInterface* item) = 0;
};

class TItems : public TInterfaced<TInterfacedObject, IItems> {
 public:
  TItems() = default;
  ~TItems() override;

  void GetItem(int index, IntfPtr<IInterface>& item) override;
  int GetCount() final { return FList.Count(); }
  TItemsNotifyEvent GetOnNotify() override { return FList.OnNotify; }
  void SetOnNotify(const TItemsNotifyEvent& handler) override { FList.OnNotify = handler; }
  void SetItem(int index, IInterface* item) override;
  TObject* GetObject() final { return this; }
  void Clear() override;
  void Delete(int index) override;
  void Exchange(int index1, int index2) override { FList.Exchange(index1, index2); }
  int Add(IInterface* item) final;

 protected:
  // The cell at index; raises EListError outside the list.
  TItemCell* Cell(int index) const { return static_cast<TItemCell*>(FList.Get(index)); }

 private:
  TInternalList FList;
};

// The entry at index as the interface I; none outside the list, and none for
// an entry that does not offer I.
template <class I>
IntfPtr<I> ItemAs(IItems& items, int index) {
  IntfPtr<IInterface> item;
  items.GetItem(index, item);
  return item.As<I>();
}
