/*
 * Keeps untyped pointers in a vector and reports changes through the virtual Notify. The vector is
 * altered before Notify runs, so an override that looks at the list sees the new state. Null
 * entries are stored and counted, but adding, replacing or deleting one sends no notice for it.
 */
#include "List.h"

#include "Exceptions.h"

TList::~TList() = default;

void TList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void* TList::Get(int index) const {
  CheckIndex(index);
  return FItems[static_cast<std::size_t>(index)];
}

void TList::Put(int index, void* item) {
  CheckIndex(index);
  void*& slot = FItems[static_cast<std::size_t>(index)];
  // Putting back the same pointer must not notify: a descendant that frees on lnDeleted would
  // destroy the item still in the slot.
  if (slot == item) return;
  void* previous = slot;
  slot = item;
  if (previous) Notify(previous, TListNotification::lnDeleted);
  if (item) Notify(item, TListNotification::lnAdded);
}

int TList::Add(void* item) {
  FItems.push_back(item);
  if (item) Notify(item, TListNotification::lnAdded);
  return Count() - 1;
}

void TList::Delete(int index) {
  CheckIndex(index);
  void* item = FItems[static_cast<std::size_t>(index)];
  FItems.erase(FItems.begin() + index);
  if (item) Notify(item, TListNotification::lnDeleted);
}

void TList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  // The list holds the same entries afterwards, so nothing is notified.
  std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
}

void* TList::Extract(void* item) {
  const int index = IndexOf(item);
  if (index < 0) return nullptr;
  FItems.erase(FItems.begin() + index);
  Notify(item, TListNotification::lnExtracted);
  return item;
}

int TList::IndexOf(const void* item) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == item) return static_cast<int>(i);
  return -1;
}

void TList::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
}

void TList::Notify(void*, TListNotification) {}
