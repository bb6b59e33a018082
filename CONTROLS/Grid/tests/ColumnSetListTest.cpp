// The column settings' rules on a small list: order, what a fixed or a
// required item refuses, sums that follow visibility, and moving.

#include "CONTROLS/Grid/ColumnSetList.h"

#include <gtest/gtest.h>

namespace {

// Tests the ColumnSetList rules without a host or a dialog, on items that simply store what they
// are given. Make turns a short spec table into a TList of TItem objects, the ColumnSetList
// functions change that list through its interfaces, and Order and At read back the sequence and
// single items. The tests share no state, since each builds its own list.
class TItem final : public TInterfaced<TBusinessObject, IColumnSetItem> {
 public:
  void SetCaption(const QString& value) override { FCaption = value; }
  void SetFieldName(const QString& value) override { FField = value; }
  void SetIsSum(int32_t value) override { FSum = value; }
  void SetIsVisible(bool value) override { FVisible = value; }
  void SetXH(int32_t value) override { FXH = value; }
  // Export and sort direction are stubs: the setters drop the value and the getters return a
  // constant, so no result here can depend on them.
  void SetIsExport(bool) override {}
  void SetIsFix(bool value) override { FFix = value; }
  QString GetCaption() override { return FCaption; }
  QString GetFieldName() override { return FField; }
  int32_t GetIsSum() override { return FSum; }
  bool GetIsVisible() override { return FVisible; }
  int32_t GetXH() override { return FXH; }
  bool GetIsExport() override { return false; }
  bool GetIsFix() override { return FFix; }
  TColSortDirection GetSortDirection() override { return sdNull; }
  void SetSortDirection(TColSortDirection) override {}
  void SetbMust(bool value) override { FMust = value; }
  bool GetbMust() override { return FMust; }

 private:
  QString FCaption, FField;
  // FSum is -1 for an item that can't be summed, 0 for off and 1 for on.
  int32_t FSum = 0, FXH = 0;
  bool FVisible = true, FFix = false, FMust = false;
};

class TList final : public TInterfaced<TItems, IColumnSetItems> {
 public:
  IntfPtr<IColumnSetItem> GetColumnSetItem(int index) override {
    // An index of -1 or GetCount() gives null instead of reaching the item cast.
    if (index < 0 || index >= GetCount()) return nullptr;
    return ItemAs<IColumnSetItem>(*this, index);
  }
  void SetColumnSetItem(int index, IColumnSetItem* item) override { SetItem(index, item); }
  // Lookup by field name isn't supported by this list and finds nothing.
  IntfPtr<IColumnSetItem> GetItemByFieldName(const QString&) override { return nullptr; }
  void ClearSortDirection() override {}
};

// Filled by position, so a spec that sets must has to give visible, sum and fix as well.
struct TSpec {
  const char* field;
  int xh;
  bool visible = true;
  int sum = 0;
  bool fix = false;
  bool must = false;
};

// Keeps the items in the order written and takes the numbers as they are, unsorted and with
// duplicates, which the sorting test relies on.
IntfPtr<IColumnSetItems> Make(std::initializer_list<TSpec> specs) {
  IntfPtr<IColumnSetItems> list(new TList());
  for (const TSpec& s : specs) {
    IntfPtr<IColumnSetItem> item(new TItem());
    item->SetFieldName(QString::fromLatin1(s.field));
    item->SetXH(s.xh);
    item->SetIsVisible(s.visible);
    item->SetIsSum(s.sum);
    item->SetIsFix(s.fix);
    item->SetbMust(s.must);
    list->Add(item.get());
  }
  return list;
}

// Joins the field names in list order, so one string comparison checks the whole sequence.
QString Order(IColumnSetItems* items) {
  QStringList fields;
  for (int i = 0; i < items->GetCount(); ++i) fields << items->GetColumnSetItem(i)->GetFieldName();
  return fields.join(u',');
}

IntfPtr<IColumnSetItem> At(IColumnSetItems* items, int index) { return items->GetColumnSetItem(index); }

}  // namespace

TEST(ColumnSetList, SortsByNumberWithEqualNumbersReversed) {
  const IntfPtr<IColumnSetItems> items = Make({{"C", 3}, {"A", 1}, {"B1", 2}, {"B2", 2}, {"D", 4}});
  ColumnSetList::SortByXH(items.get());
  // B1 and B2 both carry 2 and come out swapped. A stable sort would keep B1 first and fail here.
  EXPECT_EQ(Order(items.get()), QStringLiteral("A,B2,B1,C,D"));
}

TEST(ColumnSetList, AFixedItemCannotBeHiddenSummedOrMoved) {
  const IntfPtr<IColumnSetItems> items = Make({{"A", 1}, {"FIX", 2, true, 0, true}, {"B", 3}});
  // Has to run first: the spec gave FIX a sum of 0, and this call turns it into -1.
  ColumnSetList::MakeFixedUnsummable(items.get());
  EXPECT_EQ(At(items.get(), 1)->GetIsSum(), -1);
  EXPECT_FALSE(ColumnSetList::ToggleVisible(items.get(), 1));
  EXPECT_FALSE(ColumnSetList::ToggleSum(items.get(), 1));
  // The four ways to disturb FIX at index 1: moving it up or down, moving A down onto it, or
  // moving B up onto it.
  for (const auto& [index, step] : {std::pair{1, -1}, std::pair{1, 1}, std::pair{0, 1}, std::pair{2, -1}}) {
    // Move takes the index by reference and updates it on success, so it needs a variable of its
    // own; a refused move must leave it alone.
    int at = index;
    EXPECT_FALSE(ColumnSetList::Move(items.get(), at, step)) << index << " " << step;
    EXPECT_EQ(at, index);
  }
  EXPECT_EQ(Order(items.get()), QStringLiteral("A,FIX,B"));
  EXPECT_TRUE(At(items.get(), 1)->GetIsVisible());
}

TEST(ColumnSetList, ARequiredItemStaysShown) {
  const IntfPtr<IColumnSetItems> items = Make({{"MUST", 1, true, 0, false, true}, {"A", 2}});
  EXPECT_FALSE(ColumnSetList::ToggleVisible(items.get(), 0));
  // Hiding all skips MUST but reaches A, and that one hidden item is enough to make AllVisible
  // false.
  ColumnSetList::ShowAll(items.get(), false);
  EXPECT_TRUE(At(items.get(), 0)->GetIsVisible());
  EXPECT_FALSE(At(items.get(), 1)->GetIsVisible());
  EXPECT_FALSE(ColumnSetList::AllVisible(items.get()));
  ColumnSetList::ShowAll(items.get(), true);
  EXPECT_TRUE(ColumnSetList::AllVisible(items.get()));
}

TEST(ColumnSetList, SumsFollowVisibility) {
  const IntfPtr<IColumnSetItems> items = Make({{"A", 1, true, 1}, {"B", 2, true, 0}, {"TEXT", 3, true, -1}});
  EXPECT_TRUE(ColumnSetList::ToggleVisible(items.get(), 0));
  EXPECT_EQ(At(items.get(), 0)->GetIsSum(), 0) << "hiding a summed item clears its sum";
  EXPECT_FALSE(ColumnSetList::ToggleSum(items.get(), 0)) << "a hidden item is not summed";
  EXPECT_FALSE(ColumnSetList::ToggleSum(items.get(), 2)) << "nor an unsummable one";
  // B is visible and summable but still 0.
  EXPECT_FALSE(ColumnSetList::AllSummed(items.get()));
  // Only B changes, from 0 to 1: A is hidden and TEXT is at -1. AllSummed then holds, because it
  // leaves out those two as well.
  ColumnSetList::SumAll(items.get(), true);
  EXPECT_EQ(At(items.get(), 0)->GetIsSum(), 0);
  EXPECT_EQ(At(items.get(), 1)->GetIsSum(), 1);
  EXPECT_EQ(At(items.get(), 2)->GetIsSum(), -1);
  EXPECT_TRUE(ColumnSetList::AllSummed(items.get()));
  ColumnSetList::SumAll(items.get(), false);
  EXPECT_EQ(At(items.get(), 1)->GetIsSum(), 0);
  // Every sum is off now, yet 0 still counts as summable; only -1 doesn't.
  EXPECT_TRUE(ColumnSetList::AnySummable(items.get()));
  EXPECT_FALSE(ColumnSetList::AnySummable(Make({{"X", 1, true, -1}}).get()));
}

TEST(ColumnSetList, MovingSwapsNumbersAndFollowsTheItem) {
  const IntfPtr<IColumnSetItems> items = Make({{"A", 1}, {"B", 2}, {"C", 3}});
  int at = 2;
  // C moves above B and they exchange numbers, so C takes 2 and B takes 3. The numbers stay
  // ascending in list order, and at follows C to index 1.
  ASSERT_TRUE(ColumnSetList::Move(items.get(), at, -1));
  EXPECT_EQ(at, 1);
  EXPECT_EQ(Order(items.get()), QStringLiteral("A,C,B"));
  EXPECT_EQ(At(items.get(), 1)->GetXH(), 2);
  // The assignment yields at itself, so Move still gets a variable it could update.
  EXPECT_FALSE(ColumnSetList::Move(items.get(), at = 0, -1)) << "nothing above the first";
}
