/*
 * Keeps a month's insurance items per person and judges how far they are filled in. A summary
 * holds a list of items and compares their BQKCJE sum with the deduction total it was built with;
 * the summary list combines the results of its summaries. The manager reads and writes some values
 * by the field names registered here, so a name changed here must change there too. The person
 * object is looked up by FNSRID.
 */
#include "YKYJSYBXItems.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

#include <QSet>

// --- Items

BREVIK_PROPERTIES(TKel_YKYJ_BXItem) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("SDYF", &Self::FSDYF);
  Field("NSRID", &Self::FNSRID);
  Field("NDBF", &Self::FNDBF);
  Field("YDBF", &Self::FYDBF);
  Field("BQKCJE", &Self::FBQKCJE);
}

BREVIK_PROPERTIES(TKel_YKYJ_SYJKBXItem) {
  Field("SYSBM", &Self::FSYSBM);
  Field("BDSXRQ", &Self::FBDSXRQ);
  Field("SSQQ", &Self::FSSQQ);
  Field("SSQZ", &Self::FSSQZ);
}

BREVIK_PROPERTIES(TKel_YKYJ_SYYLBXItem) {
  Field("SYYLZHBH", &Self::FSYYLZHBH);
  Field("SBKCYF_Q", &Self::FSBKCYF_Q);
  Field("SBKCYF_Z", &Self::FSBKCYF_Z);
  Field("BSJYM", &Self::FBSJYM);
}

// The person held for the old id is dropped on a change, so that GetNsr does not answer with the
// previous one.
void TKel_YKYJ_BXItem::SetNSRID(const QString& value) {
  if (value == FNSRID) return;
  FNSRID = value;
  FPerson.Forget();
}

IntfPtr<INsrItem> TKel_YKYJ_BXItem::GetNsr() { return FPerson.Get(FNSRID); }

void TKel_YKYJ_BXItem::SetNsr(INsrItem* person) {
  FPerson.Set(person);
  if (person) FNSRID = person->GetNSRID();
}

// The source's person, when it has one, is taken over along with the values.
void TKel_YKYJ_BXItem::Assign(IKel_YKYJ_BXItem* source) {
  if (!source) return;
  AssignFrom(source);
  if (const IntfPtr<INsrItem> person = source->GetNsr()) SetNsr(person.get());
}

// --- Summary

BREVIK_PROPERTIES(TKel_YKYJ_BXSummary) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("SDYF", &Self::FSDYF);
  Field("NSRID", &Self::FNSRID);
  Field("Total", &Self::FTotal);
  Field("Income", &Self::FIncome);
}

TKel_YKYJ_BXSummary::TKel_YKYJ_BXSummary(IKel_YKYJ_BXItem* (*newItem)())
    : FNewItem(newItem), FItems(new TKel_YKYJ_BXItems()) {}

TKel_YKYJ_BXSummary::TKel_YKYJ_BXSummary(IKel_YKYJ_BXItem* (*newItem)(), int32_t agent, const QString& month,
                                         const QString& nsrId, Currency total, Currency income)
    : FNewItem(newItem),
      FKJYWRID(agent),
      FSDYF(month),
      FNSRID(nsrId),
      FTotal(total),
      FIncome(income),
      FItems(new TKel_YKYJ_BXItems()) {}

IntfPtr<INsrItem> TKel_YKYJ_BXSummary::GetNsr() { return FPerson.Get(FNSRID); }

Currency TKel_YKYJ_BXSummary::ItemTotal() {
  Currency total;
  for (int i = 0; i < FItems->GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_BXItem> item = FItems->GetBXItem(i)) total += item->GetBQKCJE();
  return total;
}

// 1 without items, 2 when the items add up to FTotal, 3 when they do not. With a total of 200,
// items of 120 and 80 give 2 and a single 120 gives 3.
int32_t TKel_YKYJ_BXSummary::GetFillState() {
  if (FItems->GetCount() == 0) return 1;
  return ItemTotal() == FTotal ? 2 : 3;
}

// The source must be another object, because the own items are cleared before the source's are
// read. Items are copied one by one, so later edits on one side do not reach the other.
void TKel_YKYJ_BXSummary::Assign(IKel_YKYJ_BXSummary* source) {
  if (!source) return;
  AssignFrom(source);
  FPerson.Set(source->GetNsr().get());
  FItems->Clear();
  const IntfPtr<IKel_YKYJ_BXItems> items = source->GetItems();
  for (int i = 0; items && i < items->GetCount(); ++i) {
    const IntfPtr<IKel_YKYJ_BXItem> copy(FNewItem());
    copy->Assign(items->GetBXItem(i).get());
    FItems->AddBXItem(copy.get());
  }
}

// --- Summary list

int32_t TKel_YKYJ_BXSummarys::GetPersonCount() {
  // A set counts a person once, however many summaries carry the id.
  QSet<QString> persons;
  for (int i = 0; i < GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_BXSummary> summary = GetSummary(i)) persons.insert(summary->GetNSRID());
  return static_cast<int32_t>(persons.size());
}

Currency TKel_YKYJ_BXSummarys::GetTotalAmount() {
  Currency total;
  for (int i = 0; i < GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_BXSummary> summary = GetSummary(i)) total += summary->GetTotal();
  return total;
}

// 4 for an empty list. A state shared by all summaries is given as it is, and any mixture is 3:
// states 2 and 2 give 2, states 1 and 2 give 3.
int32_t TKel_YKYJ_BXSummarys::GetFillState() {
  if (GetCount() == 0) return 4;
  QSet<int32_t> states;
  for (int i = 0; i < GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_BXSummary> summary = GetSummary(i)) states.insert(summary->GetFillState());
  return states.size() == 1 && !states.contains(3) ? *states.begin() : 3;
}
