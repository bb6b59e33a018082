// The list of tax items: look-ups by key and taxpayer, and sorting.

#include "ItemsTestSupport.h"

#include "Platform/Exceptions.h"

#include <random>

namespace {

// Each test gets its own empty list, and its items are filled from "name=value" texts parted by
// semicolons, so a test spells out only the properties it depends on.
class TaxItems : public ItemsTest {
 protected:
  IntfPtr<IKel_FJM_TaxItem> Item(const QString& values) {
    const IntfPtr<IKel_FJM_TaxItem> item = NewItem(QStringLiteral("TaxItem"), false);
    SetValues(item.get(), values);
    return item;
  }

  // The values of a property in list order.
  QStringList Column(const QString& name) {
    // Reading back through GetTaxItem position by position makes the result show the order of the
    // list itself, which is what the sorting tests compare.
    QStringList values;
    for (int i = 0; i < list->GetCount(); ++i) {
      IntfPtr<IKel_FJM_TaxItem> item;
      list->GetTaxItem(i, item);
      values << ExactValue(item.get(), name);
    }
    return values;
  }

  IntfPtr<TKel_FJM_TaxItems> list{new TKel_FJM_TaxItems()};
};

}  // namespace

TEST_F(TaxItems, KeysAndTaxpayersAreFoundWithoutRegardToCase) {
  const IntfPtr<IKel_FJM_TaxItem> a = Item(QStringLiteral("KJYWRID=12;NSRID=A1;SDYF=201901;SDXM=S1"));
  const IntfPtr<IKel_FJM_TaxItem> twin = Item(QStringLiteral("KJYWRID=12;NSRID=A1;SDYF=201901;SDXM=S1;SRE=2"));
  const IntfPtr<IKel_FJM_TaxItem> b = Item(QStringLiteral("KJYWRID=12;NSRID=b2;SDYF=201901;SDXM=s1"));
  EXPECT_EQ(list->AddTaxItem(a.get()), 0);
  // The twin differs from the first item only in SRE, so both have the key 12_A1_201901_S1.
  // AddTaxItem accepts such a duplicate, while the Insert further down is refused for the same
  // key.
  EXPECT_EQ(list->AddTaxItem(twin.get()), 1);
  EXPECT_EQ(list->Add(b.get()), 2);

  // The key joins KJYWRID, NSRID, SDYF and SDXM with underscores.
  EXPECT_EQ(list->IndexOfKey(QStringLiteral("12_a1_201901_s1")), 1) << "the entry added last";
  EXPECT_EQ(list->IndexOfKey(QStringLiteral("12_X_201901_S1")), -1);
  EXPECT_EQ(list->IndexOfNSRID(QStringLiteral("B2")), 2);
  list->Insert(0, Item(QStringLiteral("KJYWRID=12;NSRID=A1;SDYF=201901;SDXM=S1")).get());
  EXPECT_EQ(list->GetCount(), 3) << "a key already held is refused";

  // The last argument is the position the search starts from: from 2 it meets "s1" of the third
  // item, and from 3, past the end, it finds nothing.
  EXPECT_EQ(list->IndexOfSDXM(QStringLiteral("S1"), 2), 2);
  EXPECT_EQ(list->IndexOfSDXM(QStringLiteral("S1"), 3), -1);
  // Starting at 1 passes over the first item, which would match as well, and gives the twin.
  EXPECT_EQ(list->IndexOfNsrSDXM(QStringLiteral("s1"), QStringLiteral("a1"), 1), 1);
  EXPECT_EQ(list->IndexOf(twin.get()), 1);

  // Removing shifts the positions; the indices follow at the next look-up.
  EXPECT_EQ(list->Remove(a.get()), 0);
  // Remove gives the position the item had, or -1 once it is no longer in the list.
  EXPECT_EQ(list->Remove(a.get()), -1);
  // With the first item gone the twin moves from 1 to 0 and the "b2" item from 2 to 1.
  EXPECT_EQ(list->IndexOfNSRID(QStringLiteral("b2")), 1);
  EXPECT_EQ(list->IndexOfKey(QStringLiteral("12_A1_201901_S1")), 0);

  // An unindexed list takes any item and finds none by key.
  list->SetIndexed(false);
  // The twin still in the list has the same key, so an indexed list would have refused this item.
  list->Insert(0, a.get());
  EXPECT_EQ(list->GetCount(), 3);
  EXPECT_EQ(list->IndexOfKey(QStringLiteral("12_A1_201901_S1")), -1);

  list->Clear();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->IndexOfNSRID(QStringLiteral("b2")), -1);
}

TEST_F(TaxItems, TheNotificationHandlerHearsAdditionsAndRemovals) {
  QStringList heard;
  list->SetOnNotify([&](void*, TListNotification action) {
    heard << (action == TListNotification::lnAdded ? QStringLiteral("added") : QStringLiteral("deleted"));
  });
  list->AddTaxItem(Item(QStringLiteral("NSRID=1")).get());
  list->AddTaxItem(Item(QStringLiteral("NSRID=2")).get());
  list->Delete(0);
  // Clear reports the one entry still held, which makes the second "deleted" after the one from
  // Delete.
  list->Clear();
  EXPECT_EQ(heard, (QStringList{QStringLiteral("added"), QStringLiteral("added"), QStringLiteral("deleted"),
                                QStringLiteral("deleted")}));
  // Deleting by a position that does not exist throws, unlike Remove, which answers -1 for an item
  // it cannot find.
  EXPECT_THROW(list->Delete(0), EListError);
}

TEST_F(TaxItems, SortByNumbersTextAndEmployeeNumbers) {
  // The values are chosen so that a wrong comparison shows: as text "99.5" would come after
  // "20000" and "10" before "2", and with regard to case "Dave" would come before "bob".
  const char* rows[] = {"SRE=1000;XM=bob;GH=10;NSRID=1", "SRE=100.5;XM=Alice;GH=9;NSRID=2",
                        "SRE=20000;XM=carol;GH=100;NSRID=3", "SRE=99.5;XM=Dave;GH=2;NSRID=4"};
  for (const char* row : rows) list->AddTaxItem(Item(QString::fromLatin1(row)).get());

  // The blanks around the name are ignored.
  EXPECT_EQ(list->SortBy(QStringLiteral(" SRE "), QString(), true, false), 0);
  EXPECT_EQ(Column(QStringLiteral("SRE")), (QStringList{"99.5", "100.5", "1000", "20000"}));
  EXPECT_EQ(list->SortBy(QStringLiteral("SRE"), QString(), false, false), 0);
  EXPECT_EQ(Column(QStringLiteral("SRE")), (QStringList{"20000", "1000", "100.5", "99.5"}));
  EXPECT_EQ(list->SortBy(QStringLiteral("XM"), QStringLiteral("SRE"), true, false), 0);
  EXPECT_EQ(Column(QStringLiteral("XM")), (QStringList{"Alice", "bob", "carol", "Dave"}));
  EXPECT_EQ(list->SortBy(QStringLiteral("GH"), QString(), true, false), 0);
  EXPECT_EQ(Column(QStringLiteral("GH")), (QStringList{"2", "9", "10", "100"}));
  // Taxpayer 3 has GH 100, the highest, and so stands last.
  EXPECT_EQ(list->IndexOfNSRID(QStringLiteral("3")), 3) << "the indices follow the sort";

  // Nothing is sorted for an unknown property, a second one that is unknown, or an empty name.
  for (const auto& [name, name2] : {std::pair{"YNSX", ""}, std::pair{"SRE", "NONE"}, std::pair{" ", ""}}) {
    EXPECT_EQ(list->SortBy(QString::fromLatin1(name), QString::fromLatin1(name2), true, false), -1) << name;
    EXPECT_EQ(Column(QStringLiteral("GH")), (QStringList{"2", "9", "10", "100"}));
  }
  // Values that do not compare (dates) leave every entry in the list.
  EXPECT_EQ(list->SortBy(QStringLiteral("QSRQ"), QString(), true, false), 0);
  EXPECT_EQ(list->GetCount(), 4);
  IntfPtr<TKel_FJM_TaxItems> empty(new TKel_FJM_TaxItems());
  // An empty list answers -1 even for a property that can be sorted by.
  EXPECT_EQ(empty->SortBy(QStringLiteral("SRE"), QString(), true, false), -1);
}

TEST_F(TaxItems, ALongListSorts) {
  // The fixed seed gives the same amounts on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> cents(0, 10000000);
  for (int i = 0; i < 20000; ++i)
    list->AddTaxItem(Item(QStringLiteral("NSRID=%1;SRE=%2").arg(i).arg(cents(random) / 100.0, 0, 'f', 2)).get());
  ASSERT_EQ(list->SortBy(QStringLiteral("SRE"), QString(), true, false), 0);
  // Starting from the lowest amount lets the first entry pass the same check as the others.
  Currency previous = Currency::Min();
  for (int i = 0; i < list->GetCount(); ++i) {
    IntfPtr<IKel_FJM_TaxItem> item;
    list->GetTaxItem(i, item);
    // Equal neighbours are allowed, since amounts drawn at random may repeat.
    ASSERT_LE(previous, item->GetSRE()) << i;
    previous = item->GetSRE();
  }
}
