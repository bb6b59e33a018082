/*
 * Checks that the item list owns its entries by reference count, refuses bad indexes and stays
 * usable while entries are being destroyed. Small probe objects are put in the list; each carries
 * a number to recognise it by and can count or react to its own destruction. The tests read
 * entries back through the interface query and compare destruction counts after each change.
 */
#include "Common/Framework/Items.h"

#include "Platform/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class IProbe : public virtual IInterface {
 public:
  // The query in IdAt finds the probe by this GUID, so it must differ from that of any other
  // interface.
  BREVIK_INTERFACE(IInterface, "{3C1E5A77-0B2D-4C8E-9F61-2D7A4B9E0C15}")
  virtual int Id() = 0;
};

class TProbe final : public TInterfaced<TInterfacedObject, IProbe> {
 public:
  explicit TProbe(int id, int* destroyed = nullptr, std::function<void()> onDestroy = {})
      : FId(id), FDestroyed(destroyed), FOnDestroy(std::move(onDestroy)) {}
  // The count goes up before the callback runs. The callback may call back into the list that is
  // releasing this object.
  ~TProbe() override {
    if (FDestroyed) ++*FDestroyed;
    if (FOnDestroy) FOnDestroy();
  }
  int Id() override { return FId; }

 private:
  int FId;
  int* FDestroyed;
  std::function<void()> FOnDestroy;
};

// Gives -1 for an empty entry, for an index outside the list and for an object that is not a
// probe, so probes in these tests use positive numbers.
int IdAt(IItems* items, int index) {
  IntfPtr<IInterface> item;
  items->GetItem(index, item);
  const IntfPtr<IProbe> probe = item.As<IProbe>();
  return probe ? probe->Id() : -1;
}

// Only the list's own exception becomes text; any other type passes through and fails the test.
std::string ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const EListError& e) {
    return e.Message().toStdString();
  }
  return "no error";
}

}  // namespace

TEST(Items, GetItemOutsideTheListGivesNone) {
  IntfPtr<IItems> items(new TItems());
  items->Add(new TProbe(1));
  // The pointer starts out filled, so a GetItem that merely left it alone would be noticed. With
  // one entry, -1 and 1 are the nearest indexes outside.
  IntfPtr<IInterface> item(new TProbe(9));
  for (const int index : {-1, 1}) {
    items->GetItem(index, item);
    EXPECT_FALSE(item) << index;
  }
}

TEST(Items, EntriesAreCountedReferences) {
  int destroyed = 0;
  IntfPtr<IItems> items(new TItems());
  {
    // The local pointer ends with the block, after which the two entries alone keep the probe
    // alive.
    IntfPtr<IProbe> twice(new TProbe(1, &destroyed));
    EXPECT_EQ(items->Add(twice.get()), 0);
    EXPECT_EQ(items->Add(twice.get()), 1);
    EXPECT_EQ(items->Add(nullptr), 2);  // kept as an empty entry
  }
  EXPECT_EQ(destroyed, 0);
  items->Clear();
  EXPECT_EQ(destroyed, 1) << "Clear releases both references";
  EXPECT_EQ(items->GetCount(), 0);

  items->Add(new TProbe(2, &destroyed));
  items->Delete(0);
  EXPECT_EQ(destroyed, 2) << "deleting the only reference destroys the object";

  items->Add(new TProbe(3, &destroyed));
  // Replacing an entry releases the old one: probe 3 goes, while probe 4 lives until the list
  // itself is released.
  items->SetItem(0, new TProbe(4, &destroyed));
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(IdAt(items.get(), 0), 4);
  items = nullptr;
  EXPECT_EQ(destroyed, 4) << "the list releases its entries when it goes";
}

TEST(Items, ExchangeAndOutOfBoundsIndexes) {
  IntfPtr<IItems> items(new TItems());
  items->Add(new TProbe(1));
  items->Add(new TProbe(2));
  items->Exchange(0, 1);
  EXPECT_EQ(IdAt(items.get(), 0), 2);
  EXPECT_EQ(IdAt(items.get(), 1), 1);

  EXPECT_EQ(ErrorOf([&] { items->Delete(5); }), "List index out of bounds (5)");
  EXPECT_EQ(ErrorOf([&] { items->SetItem(-1, new TProbe(3)); }), "List index out of bounds (-1)");
  // The message names the index at fault, here 2, which equals the count and is therefore the
  // first one too high.
  EXPECT_EQ(ErrorOf([&] { items->Exchange(0, 2); }), "List index out of bounds (2)");
  // The three refused calls must leave the count and the exchanged order as they were.
  ASSERT_EQ(items->GetCount(), 2);
  EXPECT_EQ(IdAt(items.get(), 0), 2);
  EXPECT_EQ(IdAt(items.get(), 1), 1);
}

TEST(Items, TheChangeHandlerHearsOfAdditionsAndRemovals) {
  IntfPtr<IItems> items(new TItems());
  std::string heard;
  // The handler receives the cell, not the item. On an addition the cell is already filled, so the
  // probe's number can be read from it.
  items->SetOnNotify([&heard](void* cell, TListNotification action) {
    if (action == TListNotification::lnAdded)
      heard += '+' + std::to_string(static_cast<TItemCell*>(cell)->Item.As<IProbe>()->Id());
    if (action == TListNotification::lnDeleted) heard += '-';
  });
  EXPECT_TRUE(items->GetOnNotify());
  items->Add(new TProbe(1));
  items->Add(new TProbe(2));
  items->Add(new TProbe(3));
  items->Delete(1);
  items->Clear();
  // Three additions, one minus for Delete and one for each of the two entries left at Clear.
  EXPECT_EQ(heard, "+1+2+3---");
}

TEST(Items, AnEntryWhoseDestructionReachesBackFindsTheListConsistent) {
  IntfPtr<IItems> items(new TItems());
  int countSeen = -1;
  // The callback asks for the count in the middle of Clear. Seeing 0 means the list was emptied
  // before its entries were released.
  items->Add(new TProbe(1, nullptr, [&] { countSeen = items->GetCount(); }));
  items->Add(new TProbe(2));
  items->Clear();
  EXPECT_EQ(countSeen, 0);

  // Probe 3 adds a new entry while it is being deleted. The old entry must already be out of the
  // list by then, or the addition would be lost or land beside it.
  items->Add(new TProbe(3, nullptr, [&] { items->Add(new TProbe(4)); }));
  items->Delete(0);
  ASSERT_EQ(items->GetCount(), 1);
  EXPECT_EQ(IdAt(items.get(), 0), 4);
}

TEST(Items, GetObjectIsTheListItself) {
  // The plain pointer is kept only for the comparison; the interface pointer owns the list.
  auto* list = new TItems();
  IntfPtr<IItems> items(list);
  EXPECT_EQ(items->GetObject(), list);
}
