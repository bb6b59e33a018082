// The records of the equity-transfer schedules: their published properties,
// the schedule's person link, the typed lists, copies and equality.

#include "GQZRRecords.h"

#include "Common/Framework/BusinessContext.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

#include <QSet>

// SameProperties walks these published values by index, so a value that is added to the class but
// not listed here goes unnoticed by IsEqual.
BREVIK_PROPERTIES(TFJM_GQZR_TRANSFEROR_Item) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("SDYF", &Self::FSDYF);
  Field("NSRID", &Self::FNSRID);
  Field("GQZRWYID", &Self::FGQZRWYID);
  Field("ZRHTBH", &Self::FZRHTBH);
  Field("GQZRFE", &Self::FGQZRFE);
  Field("ZRGQZQYZGFBZ", &Self::FZRGQZQYZGFBZ);
  Field("GQZRHTXYJG", &Self::FGQZRHTXYJG);
  Field("GQYZ", &Self::FGQYZ);
  Field("XGHLSF", &Self::FXGHLSF);
  Field("YHS", &Self::FYHS);
  Field("SFFQDYNS", &Self::FSFFQDYNS);
  Field("BABH", &Self::FBABH);
  Field("BZ", &Self::FBZ);
}

// Nothing here limits SRFLX or YGQCRFGX to known codes; both are published as plain numbers.
BREVIK_PROPERTIES(TFJM_GQZR_TRANSFEREE_Item) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("SDYF", &Self::FSDYF);
  Field("NSRID", &Self::FNSRID);
  Field("GQZRWYID", &Self::FGQZRWYID);
  Field("ZRHTBH", &Self::FZRHTBH);
  Field("SRFLX", &Self::FSRFLX);
  Field("KJYWRBM", &Self::FKJYWRBM);
  Field("KJYWRMC", &Self::FKJYWRMC);
  Field("YHS", &Self::FYHS);
  Field("YGQCRFGX", &Self::FYGQCRFGX);
  Field("BZ", &Self::FBZ);
}

// The two lists are not published, which is why IsEqual and CopyFrom deal with them in a step of
// their own. Tag is published, so two schedules that differ in Tag alone count as unequal.
BREVIK_PROPERTIES(TFJM_GQZR_Item) {
  Field("GQZRWYID", &Self::FGQZRWYID);
  Field("KJYWRID", &Self::FKJYWRID);
  Field("SDYF", &Self::FSDYF);
  // The schedule holds no NSRID text of its own: reading asks the linked person, and writing looks
  // a person up through SetNSRID. The five read-only values below come from the same person and
  // change with that link.
  Property("NSRID", &Self::NSRIDText, &Self::SetNSRID);
  ReadOnly("GH", &Self::GHText);
  ReadOnly("XM", &Self::XMText);
  ReadOnly("ZZLX", &Self::ZZLXText);
  ReadOnly("ZZHM", &Self::ZZHMText);
  ReadOnly("NSRSBH", &Self::NSRSBHText);
  Field("GQZRGRSDSSBLX", &Self::FGQZRGRSDSSBLX);
  Field("BTZQYKJYWRBM", &Self::FBTZQYKJYWRBM);
  Field("BTZQYMC", &Self::FBTZQYMC);
  Field("BTZQYDJXH", &Self::FBTZQYDJXH);
  Field("BTZQYZCZB", &Self::FBTZQYZCZB);
  Field("GQZRSJ", &Self::FGQZRSJ);
  Field("ZRSQYZMJZCJE", &Self::FZRSQYZMJZCJE);
  Field("SSZB", &Self::FSSZB);
  Field("ZBGJ", &Self::FZBGJ);
  Field("YYGJ", &Self::FYYGJ);
  Field("WFPLR", &Self::FWFPLR);
  Field("QTZCJE", &Self::FQTZCJE);
  Field("YYGDZCDQYZRSJZCGYJZ", &Self::FYYGDZCDQYZRSJZCGYJZ);
  Field("Tag", &Self::FTag);
}

namespace {

// The published properties of two records, position by position as text,
// exactly: a corrected letter case is a change to be saved.
bool SameProperties(IBusinessObject& a, IBusinessObject& b) {
  // Pairing by index works because both records are expected to publish the same values in the
  // same order; the count test keeps the loop from reading past the end of the shorter one.
  const int32_t count = a.GetPropCount();
  if (b.GetPropCount() != count) return false;
  for (int32_t i = 0; i < count; ++i)
    if (a.GetPropValue(i) != b.GetPropValue(i)) return false;
  return true;
}

// A null other is unequal rather than an error, and an object compared with itself is equal
// without its properties being read.
template <class I>
bool RecordsEqual(I* self, I* other) {
  if (!other) return false;
  if (other == self) return true;
  return SameProperties(*self, *other);
}

// A schedule's list against another's: a missing list equals a missing or empty one.
template <class L>
bool ListsEqual(const IntfPtr<L>& mine, const IntfPtr<L>& theirs) {
  // Example: a null list against one with no entries is equal, but a null list against one with a
  // single entry is not. Past this line both pointers are set.
  if (!mine || !theirs) return (!mine || mine->GetCount() == 0) && (!theirs || theirs->GetCount() == 0);
  return mine->IsEqual(theirs.get());
}

}  // namespace

// --- Terms and transferees

bool TFJM_GQZR_TRANSFEROR_Item::IsEqual(IFJM_GQZR_TRANSFEROR_Item* other) {
  return RecordsEqual<IFJM_GQZR_TRANSFEROR_Item>(this, other);
}

bool TFJM_GQZR_TRANSFEREE_Item::IsEqual(IFJM_GQZR_TRANSFEREE_Item* other) {
  return RecordsEqual<IFJM_GQZR_TRANSFEREE_Item>(this, other);
}

// The caller's pointer is replaced at once by a new list, so without a match it ends as an empty
// list, not null. The matching entries themselves are handed to Add; no copies are made here. The
// comparison counts letter case.
template <class T, class I, class Intf>
void TFJM_GQZR_RecordItems<T, I, Intf>::GetItemsByGQZRWYID(const QString& gqzrwyid, IntfPtr<Intf>& items) {
  items = new TFJM_GQZR_RecordItems();
  for (int i = 0; i < this->GetCount(); ++i)
    if (const IntfPtr<I> item = GetItem(i); item && item->GetGQZRWYID() == gqzrwyid) items->Add(item.get());
}

// Order matters: entries A, B against B, A are unequal. An entry of this list that GetItem gives
// as null also makes the lists unequal, whatever the other holds there.
template <class T, class I, class Intf>
bool TFJM_GQZR_RecordItems<T, I, Intf>::IsEqual(Intf* other) {
  if (!other) return false;
  if (other == static_cast<Intf*>(this)) return true;
  if (other->GetCount() != this->GetCount()) return false;
  for (int i = 0; i < this->GetCount(); ++i) {
    const IntfPtr<I> mine = GetItem(i);
    if (!mine || !mine->IsEqual(other->GetItem(i).get())) return false;
  }
  return true;
}

// A list copied onto itself stays as it is.
template <class T, class I, class Intf>
void TFJM_GQZR_RecordItems<T, I, Intf>::AssignItems(Intf* source) {
  // Without this test the Clear below would empty the source before it is read.
  if (source == static_cast<Intf*>(this)) return;
  this->Clear();
  // A null source ends the loop at once and leaves this list empty, as it has already been
  // cleared.
  for (int i = 0; source && i < source->GetCount(); ++i) {
    const IntfPtr<I> from = source->GetItem(i);
    if (!from) continue;
    const IntfPtr<T> copy(new T());
    // Each entry gets a new object of the concrete type T, so a later change to an entry of one
    // list does not reach the other.
    copy->AssignFrom(from.get());
    Add(copy.get());
  }
}

// The template's bodies live in this source file, so other files can link to them only through
// these instantiations. A further kind of record list needs its own line here.
template class TFJM_GQZR_RecordItems<TFJM_GQZR_TRANSFEROR_Item, IFJM_GQZR_TRANSFEROR_Item, IFJM_GQZR_TRANSFEROR_Items>;
template class TFJM_GQZR_RecordItems<TFJM_GQZR_TRANSFEREE_Item, IFJM_GQZR_TRANSFEREE_Item, IFJM_GQZR_TRANSFEREE_Items>;

// --- Schedules

TFJM_GQZR_Item::TFJM_GQZR_Item()
    : FKJYWRID(CurrentAgentId()),
      FTransferors(new TFJM_GQZR_TRANSFEROR_Items()),
      FTransferees(new TFJM_GQZR_TRANSFEREE_Items()) {}

// The value itself is not kept. The old link is dropped first, so when the store or its person
// list is missing the schedule ends without a person and GetNSRID gives an empty text.
void TFJM_GQZR_Item::SetNSRID(const QString& value) {
  FNsrItem = nullptr;
  const IntfPtr<ITaxNsrManager> store = TaxNsrManager();
  if (!store) return;
  const IntfPtr<INsrItems> persons = store->GetKeyedNsrItems();
  FNsrItem = persons ? persons->GetNsrItem(persons->IndexOfNSRID(value)) : nullptr;
}

// The published values are compared first, and the lists only when those agree.
bool TFJM_GQZR_Item::IsEqual(IFJM_GQZR_Item* other) {
  if (!RecordsEqual<IFJM_GQZR_Item>(this, other)) return false;
  // RecordsEqual is also true for the object itself; stopping here spares comparing its lists with
  // themselves.
  if (other == this) return true;
  IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
  IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
  other->GetTransferorItems(terms);
  other->GetTransfereeItems(transferees);
  return ListsEqual(FTransferors, terms) && ListsEqual(FTransferees, transferees);
}

void TFJM_GQZR_Item::CopyFrom(IFJM_GQZR_Item* source) {
  if (!source || source == this) return;
  // The base version is named outright because the virtual AssignFrom would come straight back to
  // CopyFrom and never end.
  TBusinessObject::AssignFrom(source);
  IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
  IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
  source->GetTransferorItems(terms);
  source->GetTransfereeItems(transferees);
  // SetTransferorItems and SetTransfereeItems accept null, so a list may be missing here and must
  // exist before AssignItems is called on it.
  if (!FTransferors) FTransferors = new TFJM_GQZR_TRANSFEROR_Items();
  if (!FTransferees) FTransferees = new TFJM_GQZR_TRANSFEREE_Items();
  // The existing list objects are refilled, not exchanged, so whoever holds one of them sees the
  // new entries. If both schedules share one list, AssignItems leaves it untouched.
  FTransferors->AssignItems(terms.get());
  FTransferees->AssignItems(transferees.get());
}

void TFJM_GQZR_Item::AssignFrom(IBusinessObject* source) {
  if (const IntfPtr<IFJM_GQZR_Item> schedule = Supports<IFJM_GQZR_Item>(source)) {
    CopyFrom(schedule.get());
    return;
  }
  TBusinessObject::AssignFrom(source);
}

// The copy has lists and entries of its own, since CopyFrom fills the new schedule's lists with
// new objects.
void TFJM_GQZR_Item::Clone(IntfPtr<IFJM_GQZR_Item>& copy) {
  const IntfPtr<TFJM_GQZR_Item> made(new TFJM_GQZR_Item());
  made->CopyFrom(this);
  copy = made.get();
}

// --- The month's schedules

int32_t TFJM_GQZR_Items::GetFillState() {
  // Gives 4 without schedules, 1 when none has terms, 2 when all have them and 3 for a mixture.
  // Transferees play no part. Example: of three schedules one lacks terms, so withoutTerms is 1,
  // neither 3 nor 0, and the result is 3.
  const int count = GetCount();
  if (count == 0) return 4;
  int withoutTerms = 0;
  for (int i = 0; i < count; ++i) {
    const IntfPtr<IFJM_GQZR_Item> schedule = GetItem(i);
    IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
    if (schedule) schedule->GetTransferorItems(terms);
    // A null schedule leaves terms null and so counts as one without terms.
    if (!terms || terms->GetCount() == 0) ++withoutTerms;
  }
  if (withoutTerms == count) return 1;
  return withoutTerms == 0 ? 2 : 3;
}

int TFJM_GQZR_Items::Add(IFJM_GQZR_Item* item) {
  FPersonCountStale = true;
  return TItems::Add(item);
}

void TFJM_GQZR_Items::FindByGQZRWYID(const QString& gqzrwyid, IntfPtr<IFJM_GQZR_Item>& item) {
  item = GetItem(IndexOfGQZRWYID(gqzrwyid));
}

// Gives the first match, letter case counting, or -1 when there is none.
int TFJM_GQZR_Items::IndexOfGQZRWYID(const QString& gqzrwyid) {
  for (int i = 0; i < GetCount(); ++i)
    if (const IntfPtr<IFJM_GQZR_Item> schedule = GetItem(i); schedule && schedule->GetGQZRWYID() == gqzrwyid) return i;
  return -1;
}

// Counts distinct persons, not schedules, and keeps the result until the list changes. Letter case
// is ignored: schedules with "a1", "A1" and "b2" make two persons.
int TFJM_GQZR_Items::GetPersonCount() {
  if (FPersonCountStale) {
    QSet<QString> persons;
    for (int i = 0; i < GetCount(); ++i)
      if (const IntfPtr<IFJM_GQZR_Item> schedule = GetItem(i)) persons.insert(schedule->GetNSRID().toUpper());
    FPersonCount = static_cast<int>(persons.size());
    FPersonCountStale = false;
  }
  return FPersonCount;
}

void TFJM_GQZR_Items::SetItem(int index, IFJM_GQZR_Item* item) {
  FPersonCountStale = true;
  TItems::SetItem(index, item);
}

void TFJM_GQZR_Items::Clear() {
  FPersonCountStale = true;
  TItems::Clear();
}

// The count cannot simply be lowered by one, as the removed schedule's person may have others in
// the list.
void TFJM_GQZR_Items::Delete(int index) {
  FPersonCountStale = true;
  TItems::Delete(index);
}
