/*
 * Keeps tax items in a vector of separately allocated entries, each pairing an item with a stored
 * key, and answers look-ups by key and taxpayer from two hashes of positions. Delete, Insert and
 * Exchange only mark the hashes stale; the next such look-up on an indexed list rebuilds them,
 * while an append to fresh hashes updates them in place. Look-ups by income item scan the entries
 * instead. Sorting reads the property values once, then moves entries and values together.
 * Additions and deletions reach the optional handler; replacements and exchanges do not.
 */
#include "TaxItems.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"

#include <cmath>

namespace {

const QString kClassName = QStringLiteral("TKel_FJM_TaxItems");

// Dereferences the item, so callers test for null first.
QString KeyOf(IKel_FJM_TaxItem* item) {
  QString key;
  item->GetUniqueKey(key);
  return key;
}

// Null passes through as null, so an empty entry can be stored; an object without the tax-item
// interface throws before the list is touched.
IntfPtr<IKel_FJM_TaxItem> AsTaxItem(IInterface* item) {
  IntfPtr<IKel_FJM_TaxItem> taxItem = Supports<IKel_FJM_TaxItem>(item);
  if (item && !taxItem) throw EIntfCastError(QStringLiteral("Interface not supported"));
  return taxItem;
}

// How the values of the sort property compare.
enum class TSortKind { Integer, Float, Money, Text, EmployeeNumber, Unordered };

TSortKind SortKindOf(int32_t dataType, const QString& propName) {
  switch (dataType) {
    case pdtInteger:
    case pdtInt64:
      return TSortKind::Integer;
    case pdtFloat:
      return TSortKind::Float;
    case pdtCurrency:
      return TSortKind::Money;
    case pdtText:
      // The property GH holds text but is ordered by CompareGH of the host's base functions, not
      // as plain text.
      return propName.compare(QLatin1String("GH"), Qt::CaseInsensitive) == 0 ? TSortKind::EmployeeNumber
                                                                             : TSortKind::Text;
    default:
      return TSortKind::Unordered;
  }
}

// The value of the sort property of one entry, read once before sorting.
struct TSortValue {
  int64_t Integer = 0;
  double Float = 0;
  Currency Money;
  QString Text;
};

// Fills just the member that belongs to the kind; the others keep their zero or empty defaults,
// which compare never looks at for that kind.
TSortValue ReadSortValue(IKel_FJM_TaxItem* item, const QString& propName, TSortKind kind) {
  TSortValue value;
  const TObject* object = item->GetObject();
  const TPropInfo* prop = object ? object->ClassInfo().FindProperty(propName) : nullptr;
  if (!prop || !prop->IsReadable()) return value;  // reads as 0 or empty text
  switch (kind) {
    case TSortKind::Integer:
      value.Integer = prop->GetOrd(*object);
      break;
    case TSortKind::Float:
      value.Float = prop->GetFloat(*object);
      break;
    case TSortKind::Money:
      value.Money = prop->GetCurr(*object);
      break;
    case TSortKind::Text:
    case TSortKind::EmployeeNumber:
      value.Text = item->GetValue(propName);
      break;
    case TSortKind::Unordered:
      break;
  }
  return value;
}

template <class T>
int ThreeWay(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// The qualified call avoids virtual dispatch during destruction; the handler still hears of each
// entry that was left.
TKel_FJM_TaxItems::~TKel_FJM_TaxItems() { TKel_FJM_TaxItems::Clear(); }

TKel_FJM_TaxItems::TEntry& TKel_FJM_TaxItems::EntryAt(int index) {
  if (index < 0 || index >= GetCount()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return *FEntries[static_cast<std::size_t>(index)];
}

void TKel_FJM_TaxItems::Notify(TEntry* entry, TListNotification action) {
  if (FOnNotify) FOnNotify(entry, action);
}

void TKel_FJM_TaxItems::GetItem(int index, IntfPtr<IInterface>& item) {
  // Cleared first, so the caller gets null for an index outside the list rather than its old
  // reference.
  item = nullptr;
  if (index >= 0 && index < GetCount()) item = IntfPtr<IInterface>(EntryAt(index).Item);
}

void TKel_FJM_TaxItems::GetTaxItem(int index, IntfPtr<IKel_FJM_TaxItem>& item) {
  item = nullptr;
  if (index >= 0 && index < GetCount()) item = EntryAt(index).Item;
}

void TKel_FJM_TaxItems::SetItem(int index, IInterface* item) { SetTaxItem(index, AsTaxItem(item).get()); }

void TKel_FJM_TaxItems::SetTaxItem(int index, IKel_FJM_TaxItem* item) {
  // Takes a reference to the new item before the old one is let go, so storing the item already
  // held at this index cannot destroy it halfway. The old item is released on return, when the
  // entry is complete again.
  const IntfPtr<IKel_FJM_TaxItem> incoming(item);
  IntfPtr<IKel_FJM_TaxItem> previous = std::move(EntryAt(index).Item);
  EntryAt(index).Item = incoming;
}

// Entries leave the list from the last to the first.
void TKel_FJM_TaxItems::Clear() {
  FStale = true;
  FKeyIndex.clear();
  FNsrIdIndex.clear();
  while (!FEntries.empty()) {
    // The entry is out of the list before the handler runs but lives until the end of the pass, so
    // the handler can read it while the count is already one lower.
    const std::unique_ptr<TEntry> entry = std::move(FEntries.back());
    FEntries.pop_back();
    Notify(entry.get(), TListNotification::lnDeleted);
  }
}

void TKel_FJM_TaxItems::Delete(int index) {
  // Called for its range check alone: a bad index throws before anything has changed.
  EntryAt(index);
  const std::unique_ptr<TEntry> entry = std::move(FEntries[static_cast<std::size_t>(index)]);
  FEntries.erase(FEntries.begin() + index);
  FStale = true;
  Notify(entry.get(), TListNotification::lnDeleted);
}

void TKel_FJM_TaxItems::Exchange(int index1, int index2) {
  EntryAt(index1);
  EntryAt(index2);
  // Swaps the owning pointers, so the entries themselves stay at their addresses; only their
  // positions change.
  std::swap(FEntries[static_cast<std::size_t>(index1)], FEntries[static_cast<std::size_t>(index2)]);
  FStale = true;
}

int TKel_FJM_TaxItems::Add(IInterface* item) { return AddTaxItem(AsTaxItem(item).get()); }

int TKel_FJM_TaxItems::AddTaxItem(IKel_FJM_TaxItem* item) {
  const QString key = item ? KeyOf(item) : QString();
  FEntries.push_back(std::make_unique<TEntry>(TEntry{key.toUtf8(), IntfPtr<IKel_FJM_TaxItem>(item)}));
  const int position = GetCount() - 1;
  // An append shifts no other position, so fresh indices can take the new entry directly. Stale
  // ones are left alone, which keeps a bulk load from paying for an index before the first
  // look-up.
  if (FIndexed && item && !FStale) {
    FKeyIndex.insert(key.toUpper(), position);
    FNsrIdIndex.insert(item->GetNSRID().toUpper(), position);
  }
  Notify(FEntries.back().get(), TListNotification::lnAdded);
  return position;
}

void TKel_FJM_TaxItems::Insert(int index, IKel_FJM_TaxItem* item) {
  // An index equal to the count is allowed and appends: with 3 entries, 0 to 3 are accepted.
  if (index < 0 || index > GetCount()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  QString key;
  if (FIndexed) {
    key = item ? KeyOf(item) : QString();
    // The look-up may rebuild the indices first. A duplicate key leaves the list unchanged and
    // sends no notification.
    if (IndexOfKey(key) >= 0) return;
  }
  FEntries.insert(FEntries.begin() + index,
                  std::make_unique<TEntry>(TEntry{key.toUtf8(), IntfPtr<IKel_FJM_TaxItem>(item)}));
  FStale = true;
  Notify(FEntries[static_cast<std::size_t>(index)].get(), TListNotification::lnAdded);
}

int TKel_FJM_TaxItems::Remove(IKel_FJM_TaxItem* item) {
  const int position = IndexOf(item);
  if (position >= 0) Delete(position);
  return position;
}

int TKel_FJM_TaxItems::IndexOf(IKel_FJM_TaxItem* item) {
  // Compares the underlying objects, since one object may be reached through different interface
  // pointers. A null item finds the first entry without one.
  const TObject* object = item ? item->GetObject() : nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    IKel_FJM_TaxItem* entry = FEntries[static_cast<std::size_t>(i)]->Item.get();
    if (entry ? entry->GetObject() == object : !item) return i;
  }
  return -1;
}

void TKel_FJM_TaxItems::RebuildIndex() {
  if (!FStale || !FIndexed) return;
  FKeyIndex.clear();
  FNsrIdIndex.clear();
  for (int i = 0; i < GetCount(); ++i) {
    const TEntry& entry = *FEntries[static_cast<std::size_t>(i)];
    // The stored key is used, not the item's present one, whereas the taxpayer identifier below is
    // read from the item anew. Inserting over an equal key replaces its position, so for the same
    // key at 2 and 5 the result is 5.
    FKeyIndex.insert(QString::fromUtf8(entry.Key).toUpper(), i);
    if (entry.Item) FNsrIdIndex.insert(entry.Item->GetNSRID().toUpper(), i);
  }
  FStale = false;
}

int TKel_FJM_TaxItems::IndexOfKey(const QString& key) {
  if (!FIndexed) return -1;
  RebuildIndex();
  return FKeyIndex.value(key.toUpper(), -1);
}

int TKel_FJM_TaxItems::IndexOfNSRID(const QString& nsrId) {
  RebuildIndex();
  return FNsrIdIndex.value(nsrId.toUpper(), -1);
}

int TKel_FJM_TaxItems::NthMatch(int n, const std::function<bool(IKel_FJM_TaxItem*)>& matches) {
  int found = 0;
  for (int i = 0; i < GetCount(); ++i) {
    IKel_FJM_TaxItem* item = FEntries[static_cast<std::size_t>(i)]->Item.get();
    // The counter moves on matches only, and after the comparison: with n = 1 the first match
    // compares 0 and goes on, the second compares 1 and is returned. Entries without an item are
    // skipped.
    if (item && matches(item) && found++ == n) return i;
  }
  return -1;
}

int TKel_FJM_TaxItems::IndexOfSDXM(const QString& sdxm, int n) {
  return NthMatch(n, [&](IKel_FJM_TaxItem* item) { return item->GetSDXM().compare(sdxm, Qt::CaseInsensitive) == 0; });
}

int TKel_FJM_TaxItems::IndexOfNsrSDXM(const QString& sdxm, const QString& nsrId, int n) {
  return NthMatch(n, [&](IKel_FJM_TaxItem* item) {
    return item->GetSDXM().compare(sdxm, Qt::CaseInsensitive) == 0 &&
           item->GetNSRID().compare(nsrId, Qt::CaseInsensitive) == 0;
  });
}

// A quicksort over the positions, exchanging entries as it goes; the values
// of the property are read once beforehand and travel with their entries.
int TKel_FJM_TaxItems::SortBy(const QString& propName, const QString& propName2, bool ascending, bool /*flag*/) {
  const TLogScope scope(kClassName + QStringLiteral(".SortBy"));
  // Marked even when the checks below refuse the sort; the cost is one rebuild at the next
  // look-up.
  FStale = true;
  return Guarded(scope, nullptr, -1, [&] {
    const QString name = propName.trimmed();
    const QString name2 = propName2.trimmed();
    if (name.isEmpty() || FEntries.empty()) return -1;
    IKel_FJM_TaxItem* first = FEntries.front()->Item.get();
    if (!first || !first->HasProperty(name)) return -1;
    if (!name2.isEmpty() && !first->HasProperty(name2)) return -1;

    // The first entry's property type decides how all entries compare, which is why an empty first
    // entry ends the sort above.
    const TSortKind kind = SortKindOf(first->GetPropDataTypeByName(name), name);
    std::vector<TSortValue> values;
    values.reserve(FEntries.size());
    for (const auto& entry : FEntries)
      values.push_back(entry->Item ? ReadSortValue(entry->Item.get(), name, kind) : TSortValue());
    const IntfPtr<IBaseFuncs> baseFuncs = kind == TSortKind::EmployeeNumber ? GetBaseFuncs() : nullptr;

    // -1, 0 or 1 as the value compares with the pivot in the sort's order; -2 when they do not compare.
    const auto compare = [&](const TSortValue& a, const TSortValue& pivot) {
      int order = 0;
      switch (kind) {
        case TSortKind::Integer:
          order = ThreeWay(a.Integer, pivot.Integer);
          break;
        case TSortKind::Float:
          if (std::isnan(a.Float) || std::isnan(pivot.Float)) return -2;
          order = ThreeWay(a.Float, pivot.Float);
          break;
        case TSortKind::Money:
          order = ThreeWay(a.Money, pivot.Money);
          break;
        case TSortKind::Text:
          // Reduced to -1, 0 or 1 because a text comparison may return other magnitudes, and -2 is
          // reserved here for values that do not compare.
          order = ThreeWay(a.Text.compare(pivot.Text, Qt::CaseInsensitive), 0);
          break;
        case TSortKind::EmployeeNumber:
          order = ThreeWay(baseFuncs->CompareGH(a.Text, pivot.Text), 0);
          break;
        case TSortKind::Unordered:
          // Counted as below, such values send the left scan to the end of the partition, where
          // both scans meet and nothing is exchanged. The list keeps its order and the sort still
          // returns 0.
          return -2;
      }
      return ascending ? order : -order;
    };
    const auto exchange = [&](int i, int j) {
      // Both swaps are needed: the scans read only the values, so a value parted from its entry
      // would put the entry in the wrong place.
      Exchange(i, j);
      std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
    };
    // The scans are bounded by the partition: values that do not compare
    // (-2, counted as below) would otherwise carry them past its end.
    const std::function<void(int, int)> quickSort = [&](int low, int high) {
      while (low < high) {
        int i = low;
        int j = high;
        // A copy, because exchange may move another value into the pivot's slot. Ascending 3, 1, 2
        // takes pivot 1 and becomes 1, 3, 2; the right part then takes pivot 3 and gives 1, 2, 3.
        const TSortValue pivot = values[static_cast<std::size_t>((low + high) / 2)];
        do {
          while (i < high && compare(values[static_cast<std::size_t>(i)], pivot) < 0) ++i;
          while (j > low && compare(values[static_cast<std::size_t>(j)], pivot) > 0) --j;
          // Equal values are exchanged too, so entries with the same value may change their
          // relative order.
          if (i <= j) {
            if (i != j) exchange(i, j);
            ++i;
            --j;
          }
        } while (i <= j);
        if (low < j) quickSort(low, j);
        // The right part is handled by the loop, the left one by recursion.
        low = i;
      }
    };
    quickSort(0, GetCount() - 1);
    return 0;
  });
}
