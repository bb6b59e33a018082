/*
 * Copies, compares and totals the matters behind the reduction and tax-treaty schedules. Matters
 * sit in summaries and summaries in a list; fill states and sums are worked out from the bottom up
 * on each call, with nothing cached, so a changed matter shows at once in the state of its summary
 * and of the whole list. Treaty matters follow the same pattern one level flatter, in a list of
 * their own that raises on bad indexes. Copying goes down the same levels: list entries become new
 * objects, while persons are shared.
 */
#include "f_Kel_FJM_JMXXItemImpl.h"

#include <algorithm>

#include "Common/Framework/CodeDictGetters.h"
#include "Platform/Exceptions.h"

// The person object is not registered here, so copying by property cannot carry it; AssignFrom
// takes it over separately.
BREVIK_PROPERTIES(TKel_FJM_JMItem) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("NSRID", &Self::FNSRID);
  Field("SDYF", &Self::FSDYF);
  Field("SDXM", &Self::FSDXM);
  Field("JMSX", &Self::FJMSX);
  Field("JMXZ", &Self::FJMXZ);
  Field("JMJE", &Self::FJMJE);
  Field("SJLY", &Self::FSJLY);
  Field("JMFS", &Self::FJMFS);
  Field("Tag", &Self::FTag);
}

// Neither the person nor the matter list is registered, which is why AssignFrom handles both after
// the inherited copy.
BREVIK_PROPERTIES(TKel_FJM_JMSummary) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("NSRID", &Self::FNSRID);
  Field("SDYF", &Self::FSDYF);
  Field("SDXM", &Self::FSDXM);
  Field("JMJE", &Self::FJMJE);
  Field("JMFS", &Self::FJMFS);
}

// XDGJDM, SSXDMCJTK and TXZT are computed on reading: from the person, from the dictionary and
// from five text fields. None of them has storage that could go stale.
BREVIK_PROPERTIES(TKel_FJM_SSXDItem) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("NSRID", &Self::FNSRID);
  Field("FLDBID", &Self::FFLDBID);
  Field("SDXM", &Self::FSDXM);
  Field("SDYF", &Self::FSDYF);
  Field("XDNR", &Self::FXDNR);
  ReadOnly("XDGJDM", &Self::CountryCode);
  Property("SSXDMCJTK", &Self::TreatyName, &Self::SetSSXDMCJTK);
  Field("JMSE", &Self::FJMSE);
  Field("SSXDDM", &Self::FSSXDDM);
  Field("SSXDTK", &Self::FSSXDTK);
  Field("SSXDJMSXDM", &Self::FSSXDJMSXDM);
  Field("SSXDJMXZDM", &Self::FSSXDJMXZDM);
  ReadOnly("TXZT", &Self::FillState);
}

BREVIK_PROPERTIES(TKel_FJM_JMQueryCondition) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("SDYF", &Self::FSDYF);
  Field("JMDM", &Self::FJMDM);
  Field("JMFS", &Self::FJMFS);
  Field("TXZT", &Self::FTXZT);
}

namespace {

// The store's identifier of a person; a missing person has the empty one.
QString PersonId(const IntfPtr<INsrItem>& person) { return person ? person->GetNSRID() : QString(); }

// The person of a source object of the interface I; none for another kind of object.
template <class I>
IntfPtr<INsrItem> PersonOf(IBusinessObject* source) {
  // The query fails quietly for an object of another class, so a copy from such a source ends up
  // without a person instead of failing.
  const IntfPtr<I> item = Supports<I>(source);
  return item ? item->GetNsrItem() : nullptr;
}

// The state of a list from the states of its entries.
class TStateTally {
 public:
  // Both flags can only fall. Filled followed by Empty clears both, and so does a single
  // Incomplete entry; either way State answers Incomplete.
  void Add(int32_t state) {
    FAllEmpty = FAllEmpty && state == JMState_Empty;
    FAllFilled = FAllFilled && state == JMState_Filled;
    FAny = true;
  }
  int32_t State() const {
    // This test must come first: with nothing added both flags are still true, and a list without
    // entries would pass for Empty.
    if (!FAny) return JMState_NoEntries;
    if (FAllEmpty) return JMState_Empty;
    if (FAllFilled) return JMState_Filled;
    return JMState_Incomplete;
  }

 private:
  bool FAny = false;
  bool FAllEmpty = true;
  bool FAllFilled = true;
};

// Replaces the entries of a list by new objects of class T, each a copy of an
// entry of the source (entries of another kind are passed over). A list
// copied onto itself stays as it is: emptying it first would lose everything.
template <class T, class I>
void AssignCopies(IItems& target, IItems* source) {
  if (source == &target) return;
  target.Clear();
  if (!source) return;
  for (int i = 0; i < source->GetCount(); ++i) {
    const IntfPtr<I> from = ItemAs<I>(*source, i);
    if (!from) continue;
    const IntfPtr<T> copy(new T());
    // For summaries this call leads back here for their matters, so the copy shares no matter with
    // its source.
    copy->AssignFrom(from.get());
    target.Add(copy.get());
  }
}

// Empty text when the dictionary is not loaded.
QString AuthorRemunerationCode() {
  const IntfPtr<ISDXMCodeDict> dict = GetSDXMCodeDict();
  return dict ? dict->GetGCSDCode() : QString();
}

QString TreatyNameAndArticle(const QString& ssxddm) {
  const IntfPtr<IJMXXCodeDict> dict = GetJMXXCodeDict();
  return dict ? dict->GetSSXDMCJTK(ssxddm) : QString();
}

}  // namespace

// --- Reduction matters

void TKel_FJM_JMItem::AssignFrom(IBusinessObject* source) {
  // Compares the objects behind the interfaces, since one object can be reached through interface
  // pointers with different addresses.
  if (!source || source->GetObject() == this) return;
  TBusinessObject::AssignFrom(source);
  FNsrItem = PersonOf<IKel_FJM_JMItem>(source);
}

IntfPtr<IKel_FJM_JMItem> TKel_FJM_JMItems::GetItem(int index) { return ItemAs<IKel_FJM_JMItem>(*this, index); }

void TKel_FJM_JMItems::AssignItems(IKel_FJM_JMItems* source) {
  AssignCopies<TKel_FJM_JMItem, IKel_FJM_JMItem>(*this, source);
}

// --- Reduction summaries

TKel_FJM_JMSummary::TKel_FJM_JMSummary() : FJMItems(new TKel_FJM_JMItems()) {}

// Empties the list object itself, so anyone still holding a list obtained from GetJMItems or
// passed to SetJMItems sees it empty afterwards.
TKel_FJM_JMSummary::~TKel_FJM_JMSummary() { FJMItems->Clear(); }

// Takes the given list itself, not a copy. The replacement for null keeps FJMItems non-null, and
// the other methods rely on that when they use it unchecked.
void TKel_FJM_JMSummary::SetJMItems(IKel_FJM_JMItems* items) {
  FJMItems = items ? IntfPtr<IKel_FJM_JMItems>(items) : IntfPtr<IKel_FJM_JMItems>(new TKel_FJM_JMItems());
}

Currency TKel_FJM_JMSummary::GetItemsJMJE() {
  Currency sum;
  for (int i = 0; i < FJMItems->GetCount(); ++i)
    if (const IntfPtr<IKel_FJM_JMItem> item = FJMItems->GetItem(i)) sum = sum + item->GetJMJE();
  return sum;
}

// Author's remuneration cannot be reduced by the catch-all matter alone.
int32_t TKel_FJM_JMSummary::GetState() {
  const int count = FJMItems->GetCount();
  // Checked before the amounts: an amount of 500 with no matters is Empty, not Incomplete.
  if (count == 0) return JMState_Empty;
  // The sums must agree exactly. For an amount of 500, matters of 300 and 200 pass, while 300
  // alone, or 300 and 250, give Incomplete.
  if (FJMJE != GetItemsJMJE()) return JMState_Incomplete;
  if (count == 1) {
    const IntfPtr<IKel_FJM_JMItem> only = FJMItems->GetItem(0);
    if (only && only->GetJMSX() == QStringView(kJMSXAuthorOther)) {
      const QString authorCode = AuthorRemunerationCode();
      // The empty code is ruled out because it would equal an income item not yet set. Without a
      // loaded dictionary this rule is therefore skipped and the summary counts as Filled.
      if (!authorCode.isEmpty() && FSDXM == authorCode) return JMState_Incomplete;
    }
  }
  return JMState_Filled;
}

void TKel_FJM_JMSummary::AssignFrom(IBusinessObject* source) {
  if (!source || source->GetObject() == this) return;
  TBusinessObject::AssignFrom(source);
  const IntfPtr<IKel_FJM_JMSummary> summary = Supports<IKel_FJM_JMSummary>(source);
  FNsrItem = summary ? summary->GetNsrItem() : nullptr;
  const IntfPtr<IKel_FJM_JMItems> items = summary ? summary->GetJMItems() : nullptr;
  // When both summaries hold the same list there is nothing to copy. A source that is no summary
  // yields a null list, which empties this one.
  if (items != FJMItems) FJMItems->AssignItems(items.get());
}

IntfPtr<IKel_FJM_JMSummary> TKel_FJM_JMSummarys::GetItem(int index) { return ItemAs<IKel_FJM_JMSummary>(*this, index); }

int32_t TKel_FJM_JMSummarys::GetState() {
  TStateTally tally;
  for (int i = 0; i < GetCount(); ++i)
    if (const IntfPtr<IKel_FJM_JMSummary> summary = GetItem(i)) tally.Add(summary->GetState());
  return tally.State();
}

// Counts by the presence of matters, not by state: summaries with 2, 0 and 1 matters give 2, even
// if the amounts of one disagree and it is Incomplete.
int32_t TKel_FJM_JMSummarys::GetFilledCount() {
  int32_t filled = 0;
  for (int i = 0; i < GetCount(); ++i) {
    const IntfPtr<IKel_FJM_JMSummary> summary = GetItem(i);
    if (summary && summary->GetJMItems()->GetCount() > 0) ++filled;
  }
  return filled;
}

Currency TKel_FJM_JMSummarys::GetItemsJMJE() {
  Currency sum;
  for (int i = 0; i < GetCount(); ++i) {
    const IntfPtr<IKel_FJM_JMSummary> summary = GetItem(i);
    if (summary && summary->GetJMItems()->GetCount() > 0) sum = sum + summary->GetItemsJMJE();
  }
  return sum;
}

void TKel_FJM_JMSummarys::Find(const QString& nsrid, const QString& sdxm, int32_t jmfs,
                               IntfPtr<IKel_FJM_JMSummary>& summary) {
  // Cleared first, so that after a failed search the caller does not keep a summary from an
  // earlier one.
  summary = nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    IntfPtr<IKel_FJM_JMSummary> candidate = GetItem(i);
    if (candidate && candidate->GetNSRID() == nsrid && candidate->GetSDXM() == sdxm && candidate->GetJMFS() == jmfs) {
      summary = std::move(candidate);
      return;
    }
  }
}

// The copies are made as the reduction manager makes a new summary.
void TKel_FJM_JMSummarys::AssignItems(IKel_FJM_JMSummarys* source) {
  AssignCopies<TKel_FJM_JMSummary, IKel_FJM_JMSummary>(*this, source);
}

// --- Treaty matters

QString TKel_FJM_SSXDItem::CountryCode() const { return FNsrItem ? FNsrItem->GetGJ() : QString(); }

QString TKel_FJM_SSXDItem::TreatyName() const { return TreatyNameAndArticle(FSSXDDM); }

// All or nothing: with four of the five texts present the matter is still Empty. Incomplete arises
// only for the list, when filled and empty matters mix.
int32_t TKel_FJM_SSXDItem::FillState() const {
  const bool filled =
      !FXDNR.isEmpty() && !FSSXDDM.isEmpty() && !FSSXDTK.isEmpty() && !FSSXDJMSXDM.isEmpty() && !FSSXDJMXZDM.isEmpty();
  return filled ? JMState_Filled : JMState_Empty;
}

void TKel_FJM_SSXDItem::AssignFrom(IBusinessObject* source) {
  if (!source || source->GetObject() == this) return;
  // JMSE is a registered property, so the inherited copy may overwrite it; the value is set aside
  // here and put back at the end.
  const Currency ownJMSE = FJMSE;
  TBusinessObject::AssignFrom(source);
  const IntfPtr<INsrItem> sourcePerson = PersonOf<IKel_FJM_SSXDItem>(source);
  // Persons are compared by identifier, not by object. If both are the same person under two
  // objects, the target stays with its own; a different or missing source person replaces it.
  if (!FNsrItem || PersonId(FNsrItem) != PersonId(sourcePerson)) FNsrItem = sourcePerson;
  FJMSE = ownJMSE;
}

// The count is passed in because the limit differs: with 3 entries, reading accepts 0 to 2 but
// Insert accepts 0 to 3. Callers check before they touch the vector, so a raised error leaves the
// list as it was.
void TKel_FJM_SSXDItems::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

IntfPtr<IKel_FJM_SSXDItem> TKel_FJM_SSXDItems::GetItem(int index) {
  CheckIndex(index, Count());
  return FItems[static_cast<std::size_t>(index)];
}

void TKel_FJM_SSXDItems::SetItem(int index, IKel_FJM_SSXDItem* item) {
  CheckIndex(index, Count());
  FItems[static_cast<std::size_t>(index)] = item;
}

int TKel_FJM_SSXDItems::Add(IKel_FJM_SSXDItem* item) {
  FItems.emplace_back(item);
  return Count() - 1;
}

// The entries are shared with the source, not copied, so a later change to a matter shows in both
// lists.
void TKel_FJM_SSXDItems::AddItems(IKel_FJM_SSXDItems* source) {
  if (!source) return;
  const int count = source->Count();  // a list appended to itself is doubled once
  FItems.reserve(FItems.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) FItems.push_back(source->GetItem(i));
}

void TKel_FJM_SSXDItems::Insert(IKel_FJM_SSXDItem* item, int index) {
  CheckIndex(index, Count() + 1);
  FItems.emplace(FItems.begin() + index, item);
}

// Looks for an equal key, not the same object, so a different object with the same five values is
// found. NSRID and the amounts play no part, and two matters without a person agree on the empty
// identifier.
int TKel_FJM_SSXDItems::IndexOf(IKel_FJM_SSXDItem* item) {
  if (!item) return -1;
  const QString personId = PersonId(item->GetNsrItem());
  const int32_t kjywrid = item->GetKJYWRID();
  const QString sdxm = item->GetSDXM();
  const QString sdyf = item->GetSDYF();
  const QString fldbid = item->GetFLDBID();
  for (int i = 0; i < Count(); ++i) {
    IKel_FJM_SSXDItem* entry = FItems[static_cast<std::size_t>(i)].get();
    if (entry && entry->GetKJYWRID() == kjywrid && entry->GetSDXM() == sdxm && entry->GetSDYF() == sdyf &&
        entry->GetFLDBID() == fldbid && PersonId(entry->GetNsrItem()) == personId)
      return i;
  }
  return -1;
}

void TKel_FJM_SSXDItems::Delete(int index) {
  CheckIndex(index, Count());
  // Moving the entry out delays its release to the end of the method; erase then shifts the later
  // entries down by one index.
  const IntfPtr<IKel_FJM_SSXDItem> leaving = std::move(FItems[static_cast<std::size_t>(index)]);
  FItems.erase(FItems.begin() + index);
}  // the entry goes only once the list is consistent

// May delete another object than the one passed, if an earlier entry has the same key. At most one
// entry goes, and no match is no error.
void TKel_FJM_SSXDItems::Remove(IKel_FJM_SSXDItem* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
}

void TKel_FJM_SSXDItems::Clear() {
  std::vector<IntfPtr<IKel_FJM_SSXDItem>> leaving;
  // The entries are released when the local vector ends, by which time the list already reads as
  // empty to any code their release runs.
  leaving.swap(FItems);
}

namespace {

// An empty filter matches every value.
bool Matches(const QString& filter, const QString& value) { return filter.isEmpty() || filter == value; }

}  // namespace

// All three filters must hold together. Given matters of 100 and 50 for one country and 30 for
// another, filtering by the first country alone gives count 2 and total 150.
void TKel_FJM_SSXDItems::SumByTreatyName(const QString& xdnr, const QString& countryCode, const QString& ssxdmcjtk,
                                         int& count, Currency& total) {
  count = 0;
  total = Currency();
  for (const IntfPtr<IKel_FJM_SSXDItem>& item : FItems) {
    if (!item || !Matches(xdnr, item->GetXDNR()) || !Matches(countryCode, item->GetXDGJDM())) continue;
    // Written out because Matches would need the name as an argument, and so fetch it even for an
    // empty filter.
    if (!ssxdmcjtk.isEmpty() && item->GetSSXDMCJTK() != ssxdmcjtk) continue;  // a dictionary look-up only when asked
    ++count;
    total = total + item->GetJMSE();
  }
}

// Compares stored codes only, so unlike SumByTreatyName it needs neither the person nor the
// dictionary.
void TKel_FJM_SSXDItems::SumByTreatyCodes(const QString& xdnr, const QString& ssxddm, const QString& ssxdtk,
                                          const QString& ssxdjmsxdm, const QString& ssxdjmxzdm, int& count,
                                          Currency& total) {
  count = 0;
  total = Currency();
  for (const IntfPtr<IKel_FJM_SSXDItem>& item : FItems) {
    if (!item || !Matches(xdnr, item->GetXDNR()) || !Matches(ssxddm, item->GetSSXDDM()) ||
        !Matches(ssxdtk, item->GetSSXDTK()) || !Matches(ssxdjmsxdm, item->GetSSXDJMSXDM()) ||
        !Matches(ssxdjmxzdm, item->GetSSXDJMXZDM()))
      continue;
    ++count;
    total = total + item->GetJMSE();
  }
}

// Empty entries are passed over, so a list holding nothing else reports NoEntries although its
// Count is above zero.
int32_t TKel_FJM_SSXDItems::GetState() {
  TStateTally tally;
  for (const IntfPtr<IKel_FJM_SSXDItem>& item : FItems)
    if (item) tally.Add(item->GetTXZT());
  return tally.State();
}
