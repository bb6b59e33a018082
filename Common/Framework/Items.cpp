#include "Items.h"

#include <memory>
#include <unordered_set>
#include <vector>

void TInternalList::Notify(void* item, TListNotification action) {
  TList::Notify(item, action);
  if (OnNotify) OnNotify(item, action);
}

TItems::~TItems() { TItems::Clear(); }

void TItems::GetItem(int index, IntfPtr<IInterface>& item) {
  item = nullptr;
  if (index >= 0 && index < FList.Count()) item = Cell(index)->Item;
}

void TItems::SetItem(int index, IInterface* item) {
  const IntfPtr<IInterface> incoming(item);  // a new object is not lost when the index is refused
  TItemCell* cell = Cell(index);
  IntfPtr<IInterface> previous = std::move(cell->Item);
  cell->Item = item;
}  // the previous reference goes only once the new one is in place

// The list is emptied before the references go, so that an entry whose
// destruction reaches back into this list finds it consistent.
void TItems::Clear() {
  std::vector<TItemCell*> cells;
  cells.reserve(static_cast<std::size_t>(FList.Count()));
  for (int i = 0; i < FList.Count(); ++i) cells.push_back(Cell(i));
  try {
    FList.Clear();
  } catch (...) {
    // A change handler failed: free only the cells that left the list.
    std::unordered_set<TItemCell*> kept;
    for (int i = 0; i < FList.Count(); ++i) kept.insert(Cell(i));
    for (TItemCell* cell : cells)
      if (!kept.count(cell)) delete cell;
    throw;
  }
  for (TItemCell* cell : cells) delete cell;
}

void TItems::Delete(int index) {
  const std::unique_ptr<TItemCell> cell(Cell(index));
  FList.Delete(index);
}

int TItems::Add(IInterface* item) {
  auto* cell = new TItemCell{item};
  try {
    return FList.Add(cell);
  } catch (...) {
    if (FList.IndexOf(cell) < 0) delete cell;  // else the list owns it; only its handler failed
    throw;
  }
}
