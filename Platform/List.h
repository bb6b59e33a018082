#pragma once

// The class library's list of untyped pointers. Descendants hear of every
// addition and removal through Notify.

#include "PlatformExport.h"

#include <vector>

enum class TListNotification { lnAdded, lnExtracted, lnDeleted };

class PLATFORM_API TList {
 public:
  TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  // Does not notify: a descendant's Notify cannot run once it is destroyed.
  virtual ~TList();

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raise EListError "List index out of bounds (index)" outside 0 .. Count - 1.
  void* Get(int index) const;
  void Put(int index, void* item);
  int Add(void* item);
  void Delete(int index);
  void Exchange(int index1, int index2);
  // Removes the first occurrence of item; returns it, or null when absent.
  void* Extract(void* item);
  int IndexOf(const void* item) const;
  // Deletes every entry from the last to the first.
  void Clear();

 protected:
  virtual void Notify(void* item, TListNotification action);

 private:
  void CheckIndex(int index) const;
  std::vector<void*> FItems;
};
