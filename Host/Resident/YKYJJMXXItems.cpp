/*
 * Keeps relief items and their summaries in memory, finds the person behind an id on demand,
 * copies both kinds of object and judges how complete they are. A summary sets the amount of a tax
 * item against the items that explain it; its fill state comes from comparing the two, and the
 * list condenses the states of its summaries into one. The id and the person kept beside it are
 * shared state, so the setters have to change them together.
 */
#include "YKYJJMXXItems.h"

#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"

#include <QSet>

// --- Relief item

BREVIK_PROPERTIES(TKel_YKYJ_JMItem) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("SDYF", &Self::FSDYF);
  Field("NSRID", &Self::FNSRID);
  Field("SDXM", &Self::FSDXM);
  Field("JMLX", &Self::FJMLX);
  Field("JMSX", &Self::FJMSX);
  Field("JMXZ", &Self::FJMXZ);
  Field("JMJE", &Self::FJMJE);
  Field("Marker", &Self::FMarker);
}

void TKel_YKYJ_JMItem::SetNSRID(const QString& value) {
  // An unchanged id keeps the person already found; a new one must drop it, or GetNsr would go on
  // giving the old person.
  if (value == FNSRID) return;
  FNSRID = value;
  FPerson.Forget();
}

IntfPtr<INsrItem> TKel_YKYJ_JMItem::GetNsr() { return FPerson.Get(FNSRID); }

void TKel_YKYJ_JMItem::SetNsr(INsrItem* person) {
  // A null person leaves the id as it is.
  FPerson.Set(person);
  if (person) FNSRID = person->GetNSRID();
}

void TKel_YKYJ_JMItem::Assign(IKel_YKYJ_JMItem* source) {
  if (!source) return;
  AssignFrom(source);
  if (const IntfPtr<INsrItem> person = source->GetNsr()) SetNsr(person.get());
}

// --- Summary

BREVIK_PROPERTIES(TKel_YKYJ_JMSummary) {
  Field("KJYWRID", &Self::FKJYWRID);
  Field("SDYF", &Self::FSDYF);
  Field("NSRID", &Self::FNSRID);
  Field("SDXM", &Self::FSDXM);
  Field("JMLX", &Self::FJMLX);
  // There is no setter for it: the manager restores the amount through this property name after a
  // copy, so the name must stay.
  Field("Total", &Self::FTotal);
}

TKel_YKYJ_JMSummary::TKel_YKYJ_JMSummary() : FItems(new TKel_YKYJ_JMItems()) {}

TKel_YKYJ_JMSummary::TKel_YKYJ_JMSummary(int32_t agent, const QString& month, const QString& nsrId, const QString& sdxm,
                                         int32_t kind, Currency total)
    : FKJYWRID(agent),
      FSDYF(month),
      FNSRID(nsrId),
      FSDXM(sdxm),
      FJMLX(kind),
      FTotal(total),
      FItems(new TKel_YKYJ_JMItems()) {}

QString TKel_YKYJ_JMSummary::KeyOf(const QString& nsrId, const QString& sdxm, int32_t kind) {
  // The separators keep keys apart that would otherwise run together: "1" and "23" give
  // "1|23|...", "12" and "3" give "12|3|...".
  return nsrId + QLatin1Char('|') + sdxm + QLatin1Char('|') + QString::number(kind);
}

IntfPtr<INsrItem> TKel_YKYJ_JMSummary::GetNsr() { return FPerson.Get(FNSRID); }

Currency TKel_YKYJ_JMSummary::ItemTotal() {
  Currency total;
  for (int i = 0; i < FItems->GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_JMItem> item = FItems->GetJMItem(i)) total += item->GetJMJE();
  return total;
}

int32_t TKel_YKYJ_JMSummary::GetFillState() {
  // 1 is not filled, 2 is complete, 3 is inconsistent. For a total of 100.00, items of 60.00 and
  // 40.00 give 2, while 60.00 and 30.00 give 3.
  if (FItems->GetCount() == 0) return 1;
  return ItemTotal() == FTotal ? 2 : 3;
}

void TKel_YKYJ_JMSummary::Assign(IKel_YKYJ_JMSummary* source) {
  if (!source) return;
  AssignFrom(source);
  FPerson.Set(source->GetNsr().get());
  // The source must be another summary, because the own items are cleared before the source's are
  // read. The items are copied one by one, so later edits do not reach the source.
  FItems->Clear();
  const IntfPtr<IKel_YKYJ_JMItems> items = source->GetItems();
  for (int i = 0; items && i < items->GetCount(); ++i) {
    const IntfPtr<IKel_YKYJ_JMItem> copy(new TKel_YKYJ_JMItem());
    copy->Assign(items->GetJMItem(i).get());
    FItems->AddJMItem(copy.get());
  }
}

// --- Summary list

int32_t TKel_YKYJ_JMSummarys::GetPersonCount() {
  // A set, so a person with several income items or both relief kinds counts once.
  QSet<QString> persons;
  for (int i = 0; i < GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_JMSummary> summary = GetSummary(i)) persons.insert(summary->GetNSRID());
  return static_cast<int32_t>(persons.size());
}

int32_t TKel_YKYJ_JMSummarys::GetFillState() {
  // 4 marks a list without summaries, which is distinct from unfilled ones.
  if (GetCount() == 0) return 4;
  QSet<int32_t> states;
  for (int i = 0; i < GetCount(); ++i)
    if (const IntfPtr<IKel_YKYJ_JMSummary> summary = GetSummary(i)) states.insert(summary->GetFillState());
  // One common state of 1 or 2 is passed on; a mix such as 1 and 2 reads as 3, partly filled.
  return states.size() == 1 && !states.contains(3) ? *states.begin() : 3;
}
