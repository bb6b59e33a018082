/*
 * Checks the reduction and treaty items of a declaration: how they judge whether they are filled
 * in, how they are copied, found and summed, and how their lists behave at the edges. Small
 * builders make matters, summaries and treaty items with the few values a case needs, and tables
 * of cases run them through one check. Tests that need a dictionary answer, such as the code of
 * author's remuneration or a treaty's name, run on HostedTest; the others work on the objects
 * alone. The last test covers the filters of the query condition.
 */
#include <functional>
#include <utility>
#include <vector>

#include "Business/NonResident/Declare/f_Kel_FJM_JMXXItemImpl.h"
#include "HostedTest.h"
#include "Platform/Exceptions.h"

namespace {

// Income item and matter code that together form the special case in SummaryStates.
const QString kAuthor = QString::fromUtf16(kTestGCSDCode);
const QString kOther = QString::fromUtf16(kJMSXAuthorOther);

IntfPtr<IKel_FJM_JMItem> NewMatter(const QString& jmsx, Currency jmje) {
  const IntfPtr<IKel_FJM_JMItem> item(new TKel_FJM_JMItem());
  item->SetJMSX(jmsx);
  item->SetJMJE(jmje);
  return item;
}

// A summary of person P1 with matters of the given matter codes and amounts.
IntfPtr<IKel_FJM_JMSummary> NewSummary(const QString& sdxm, Currency jmje,
                                       const std::vector<std::pair<QString, Currency>>& matters,
                                       const QString& nsrid = QStringLiteral("P1"), int32_t jmfs = 0) {
  const IntfPtr<IKel_FJM_JMSummary> summary(new TKel_FJM_JMSummary());
  summary->SetNSRID(nsrid);
  summary->SetSDXM(sdxm);
  summary->SetJMFS(jmfs);
  summary->SetJMJE(jmje);
  // The summary's amount and the amounts of its matters are set independently, so a case can make
  // them agree or differ.
  for (const auto& [jmsx, amount] : matters) summary->GetJMItems()->Add(NewMatter(jmsx, amount).get());
  return summary;
}

// The person may be null; the identifier is then empty and the item has no country. The treaty
// fields stay unset, so the item starts in the empty state until FillTreaty is called.
IntfPtr<IKel_FJM_SSXDItem> NewTreaty(const QString& fldbid, Currency jmse, const IntfPtr<INsrItem>& person) {
  const IntfPtr<IKel_FJM_SSXDItem> item(new TKel_FJM_SSXDItem());
  item->SetKJYWRID(7);
  item->SetNSRID(person ? person->GetNSRID() : QString());
  item->SetNsrItem(person.get());
  item->SetFLDBID(fldbid);
  item->SetSDXM(QStringLiteral("0401"));
  item->SetSDYF(QStringLiteral("201901"));
  item->SetJMSE(jmse);
  return item;
}

// Sets the five fields that the filled state asks for; XDNR is a parameter so that sums can tell
// items apart by it.
void FillTreaty(IKel_FJM_SSXDItem* item, const QString& xdnr) {
  item->SetXDNR(xdnr);
  item->SetSSXDDM(QString::fromUtf16(kTestTreatyCode));
  item->SetSSXDTK(QStringLiteral("第十二条"));
  item->SetSSXDJMSXDM(QStringLiteral("SX01"));
  item->SetSSXDJMXZDM(QStringLiteral("XZ01"));
}

}  // namespace

// --- Reduction matters and summaries

TEST_F(HostedTest, SummaryStates) {
  struct Case {
    const char* what;
    QString sdxm;
    Currency jmje;
    std::vector<std::pair<QString, Currency>> matters;
    int32_t state;
  };
  // Without matters the state is empty, even where 0 would cover 0. Otherwise the matters must add
  // up to the amount exactly: 60 + 40 covers 100, but 100 against 100.01 and 101 against 100 are
  // both incomplete. For author's remuneration the catch-all matter is not enough by itself and
  // needs another one beside it; for other income items it is.
  const Case cases[] = {
      {"no matters, nothing to cover", QStringLiteral("0401"), Currency(0), {}, JMState_Empty},
      {"no matters, an amount to cover", QStringLiteral("0401"), Currency(100), {}, JMState_Empty},
      {"matters cover the amount",
       QStringLiteral("0401"),
       Currency(100),
       {{QStringLiteral("SX01"), Currency(60)}, {QStringLiteral("SX02"), Currency(40)}},
       JMState_Filled},
      {"matters fall short by a cent",
       QStringLiteral("0401"),
       Currency::Parse(u"100.01"),
       {{QStringLiteral("SX01"), Currency(100)}},
       JMState_Incomplete},
      {"matters exceed the amount",
       QStringLiteral("0401"),
       Currency(100),
       {{QStringLiteral("SX01"), Currency(101)}},
       JMState_Incomplete},
      {"author's remuneration by the catch-all matter alone",
       kAuthor,
       Currency(100),
       {{kOther, Currency(100)}},
       JMState_Incomplete},
      {"author's remuneration, catch-all and another matter",
       kAuthor,
       Currency(100),
       {{kOther, Currency(50)}, {QStringLiteral("SX01"), Currency(50)}},
       JMState_Filled},
      {"the catch-all matter of another income item",
       QStringLiteral("0401"),
       Currency(100),
       {{kOther, Currency(100)}},
       JMState_Filled},
  };
  for (const Case& c : cases) EXPECT_EQ(NewSummary(c.sdxm, c.jmje, c.matters)->GetState(), c.state) << c.what;
}

TEST_F(HostedTest, SummaryListStatesCountsAndSums) {
  const IntfPtr<IKel_FJM_JMSummarys> list(new TKel_FJM_JMSummarys());
  // A list without summaries has a state of its own, distinct from a list whose summaries are
  // empty.
  EXPECT_EQ(list->GetState(), JMState_NoEntries);

  const auto empty = NewSummary(QStringLiteral("0401"), Currency(100), {});
  const auto filled = NewSummary(QStringLiteral("0402"), Currency(30), {{QStringLiteral("SX01"), Currency(30)}});
  // Incomplete: 20 of the 50 are covered.
  const auto partly = NewSummary(QStringLiteral("0403"), Currency(50), {{QStringLiteral("SX01"), Currency(20)}});
  struct Case {
    std::vector<IKel_FJM_JMSummary*> entries;
    int32_t state;
    int32_t filledCount;
    Currency itemsJMJE;
  };
  // A list is empty or filled when its summaries all are, and incomplete in the mixed cases. The
  // filled count takes in the partly covered summary, so it counts summaries that have matters,
  // not those in the filled state. The sum is that of the matters: 30 for the filled one plus 20
  // for the partly covered one gives 50, not 80.
  const Case cases[] = {
      {{empty.get(), empty.get()}, JMState_Empty, 0, Currency(0)},
      {{filled.get(), filled.get()}, JMState_Filled, 2, Currency(60)},
      {{empty.get(), filled.get()}, JMState_Incomplete, 1, Currency(30)},
      {{partly.get()}, JMState_Incomplete, 1, Currency(20)},
      {{empty.get(), filled.get(), partly.get()}, JMState_Incomplete, 2, Currency(50)},
  };
  for (const Case& c : cases) {
    // One list serves all cases, so it is emptied before the next entries go in.
    list->Clear();
    for (IKel_FJM_JMSummary* summary : c.entries) list->Add(summary);
    EXPECT_EQ(list->GetState(), c.state) << c.entries.size();
    EXPECT_EQ(list->GetFilledCount(), c.filledCount);
    EXPECT_EQ(list->GetItemsJMJE(), c.itemsJMJE);
  }
}

TEST(JMSummarys, FindComparesPersonItemAndWayExactly) {
  const IntfPtr<IKel_FJM_JMSummarys> list(new TKel_FJM_JMSummarys());
  IntfPtr<IKel_FJM_JMSummary> found;
  list->Find(QStringLiteral("P1"), QStringLiteral("0401"), 0, found);
  EXPECT_FALSE(found);

  const auto p1Reduction = NewSummary(QStringLiteral("0401"), Currency(1), {}, QStringLiteral("P1"), 0);
  const auto p1TaxFree = NewSummary(QStringLiteral("0401"), Currency(2), {}, QStringLiteral("P1"), 1);
  // Same person, item and way as the first; a search has to return the one added earlier.
  const auto p1Again = NewSummary(QStringLiteral("0401"), Currency(3), {}, QStringLiteral("P1"), 0);
  const auto lower = NewSummary(QStringLiteral("0401"), Currency(4), {}, QStringLiteral("p2"), 0);
  for (const auto& s : {p1Reduction, p1TaxFree, p1Again, lower}) list->Add(s.get());

  struct Case {
    const char* nsrid;
    const char* sdxm;
    int32_t jmfs;
    IKel_FJM_JMSummary* expected;
  };
  // Identifiers are compared as they stand: P1 and p1 are different persons, and a trailing blank
  // is not trimmed.
  const Case cases[] = {
      {"P1", "0401", 0, p1Reduction.get()},  // the first of two equal ones
      {"P1", "0401", 1, p1TaxFree.get()},   {"P1", "0402", 0, nullptr},     {"p1", "0401", 0, nullptr},
      {"P2", "0401", 0, nullptr},           {"p2", "0401", 0, lower.get()}, {"P1 ", "0401", 0, nullptr},
  };
  for (const Case& c : cases) {
    // The same variable is passed each time, still holding the result of the case before. A miss
    // therefore has to set it to null; the search for 0402 would otherwise return the tax-free
    // summary found just before.
    list->Find(QLatin1String(c.nsrid), QLatin1String(c.sdxm), c.jmfs, found);
    EXPECT_EQ(found.get(), c.expected) << c.nsrid << " " << c.sdxm << " " << c.jmfs;
  }
}

TEST(JMSummary, CopiesAreDeepAndTakeThePerson) {
  const IntfPtr<INsrItem> person = NewPerson(QStringLiteral("P1"), QStringLiteral("156"));
  const auto source = NewSummary(QStringLiteral("0401"), Currency(100),
                                 {{QStringLiteral("SX01"), Currency(60)}, {QStringLiteral("SX02"), Currency(40)}});
  source->SetNsrItem(person.get());
  // The first matter gets the person as well, to show that the copy reaches down to the matters.
  source->GetJMItems()->GetItem(0)->SetNsrItem(person.get());

  const IntfPtr<IKel_FJM_JMSummary> copy(new TKel_FJM_JMSummary());
  copy->Assign(source.get());
  EXPECT_EQ(copy->GetNsrItem(), person);
  EXPECT_EQ(copy->GetNSRID(), QStringLiteral("P1"));
  EXPECT_EQ(copy->GetJMJE(), Currency(100));
  ASSERT_EQ(copy->GetJMItems()->GetCount(), 2);
  // Matters are new objects in the copy, while the person is shared by reference.
  EXPECT_NE(copy->GetJMItems()->GetItem(0), source->GetJMItems()->GetItem(0));
  EXPECT_EQ(copy->GetJMItems()->GetItem(0)->GetNsrItem(), person);
  EXPECT_EQ(copy->GetJMItems()->GetItem(1)->GetJMSX(), QStringLiteral("SX02"));
  // The source now adds up to 1 + 40 = 41, and the copy keeps its 60 + 40 = 100.
  source->GetJMItems()->GetItem(0)->SetJMJE(Currency(1));
  EXPECT_EQ(copy->GetItemsJMJE(), Currency(100));

  // A list copies its summaries the same way.
  const IntfPtr<IKel_FJM_JMSummarys> list(new TKel_FJM_JMSummarys());
  list->Add(source.get());
  const IntfPtr<IKel_FJM_JMSummarys> listCopy(new TKel_FJM_JMSummarys());
  // The target starts with an entry, so a count of one afterwards shows that the copy replaces the
  // contents instead of appending.
  listCopy->Add(copy.get());
  listCopy->AssignItems(list.get());
  ASSERT_EQ(listCopy->GetCount(), 1);
  EXPECT_NE(listCopy->GetItem(0), source);
  // Copied after the change above, hence 41.
  EXPECT_EQ(listCopy->GetItem(0)->GetItemsJMJE(), Currency(41));
}

TEST(JMSummary, CopyingOntoItselfKeepsEveryEntry) {
  const auto summary = NewSummary(QStringLiteral("0401"), Currency(10), {{QStringLiteral("SX01"), Currency(10)}});
  // A copy that clears its target before reading the source would lose the entries here, since
  // both are the same object. The summary, its matter list and the list of summaries each have to
  // withstand this.
  summary->Assign(summary.get());
  summary->GetJMItems()->AssignItems(summary->GetJMItems().get());
  EXPECT_EQ(summary->GetJMItems()->GetCount(), 1);

  const IntfPtr<IKel_FJM_JMSummarys> list(new TKel_FJM_JMSummarys());
  list->Add(summary.get());
  list->AssignItems(list.get());
  EXPECT_EQ(list->GetCount(), 1);
}

TEST(JMSummary, OwnsItsMatterList) {
  IntfPtr<IKel_FJM_JMItems> kept;
  {
    const auto summary = NewSummary(QStringLiteral("0401"), Currency(10), {{QStringLiteral("SX01"), Currency(10)}});
    kept = summary->GetJMItems();
    // Setting null does not leave the summary without a list: it has an empty one afterwards, so
    // callers can use GetJMItems without a check.
    summary->SetJMItems(nullptr);
    EXPECT_TRUE(summary->GetJMItems());
    EXPECT_EQ(summary->GetState(), JMState_Empty);
    // Put back so that the summary holds this list when it is destroyed at the end of the block.
    summary->SetJMItems(kept.get());
  }
  // The reference held here keeps the list object alive but not its entries, so code that needs
  // them longer than the summary has to copy them.
  EXPECT_EQ(kept->GetCount(), 0);  // emptied as the summary went
}

TEST(JMItem, AssignTakesThePropertiesAndThePerson) {
  const IntfPtr<INsrItem> person = NewPerson(QStringLiteral("P1"));
  // Four decimals, the full precision of a currency value, so rounding on the way would show.
  const auto source = NewMatter(QStringLiteral("SX01"), Currency::Parse(u"12.3456"));
  source->SetNsrItem(person.get());
  source->SetTag(QStringLiteral("row 3"));
  source->SetSJLY(2);
  const IntfPtr<IKel_FJM_JMItem> copy(new TKel_FJM_JMItem());
  copy->Assign(source.get());
  EXPECT_EQ(copy->GetNsrItem(), person);
  EXPECT_EQ(copy->GetJMJE(), Currency::Parse(u"12.3456"));
  EXPECT_EQ(copy->GetTag(), QStringLiteral("row 3"));
  EXPECT_EQ(copy->GetSJLY(), 2);
  EXPECT_EQ(copy->GetPropCount(), 10);
}

// --- Treaty matters

TEST(SSXDItem, FillStateNeedsTheIncomeTypeAndTheFourTreatyFields) {
  // Has agent, income item and month but none of the treaty fields, which counts as empty.
  const auto item = NewTreaty(QStringLiteral("R1"), Currency(0), nullptr);
  EXPECT_EQ(item->GetTXZT(), JMState_Empty);
  FillTreaty(item.get(), QStringLiteral("01"));
  EXPECT_EQ(item->GetTXZT(), JMState_Filled);
  // The state can also be read by name as text, where filled is 2.
  EXPECT_EQ(item->GetValue(QStringLiteral("TXZT")), QStringLiteral("2"));
  // Held as member pointers so that one loop can blank each required field in turn.
  const std::vector<void (IKel_FJM_SSXDItem::*)(const QString&)> setters = {
      &IKel_FJM_SSXDItem::SetXDNR, &IKel_FJM_SSXDItem::SetSSXDDM, &IKel_FJM_SSXDItem::SetSSXDTK,
      &IKel_FJM_SSXDItem::SetSSXDJMSXDM, &IKel_FJM_SSXDItem::SetSSXDJMXZDM};
  for (std::size_t i = 0; i < setters.size(); ++i) {
    // Filled again on each round, so that just the one field blanked next is missing. A single gap
    // already makes the item empty; nothing here reports it as incomplete.
    FillTreaty(item.get(), QStringLiteral("01"));
    (item.get()->*setters[i])(QString());
    EXPECT_EQ(item->GetTXZT(), JMState_Empty) << i;
  }
}

TEST_F(HostedTest, TreatyNameFollowsTheDictionaryAndCountryThePerson) {
  const auto item = NewTreaty(QStringLiteral("R1"), Currency(0), nullptr);
  EXPECT_TRUE(item->GetXDGJDM().isEmpty());
  // The country is read from the person, not stored by the item. The test keeps no reference to
  // this person, so the item has to hold one.
  item->SetNsrItem(NewPerson(QStringLiteral("P1"), QStringLiteral("702")).get());
  EXPECT_EQ(item->GetValue(QStringLiteral("XDGJDM")), QStringLiteral("702"));

  // Writing the treaty name has no effect, whether by setter or by property name: it is looked up
  // from the treaty code, and without a code it stays empty.
  item->SetSSXDMCJTK(QStringLiteral("written"));
  item->SetValue(QStringLiteral("SSXDMCJTK"), QStringLiteral("written too"));
  EXPECT_TRUE(item->GetSSXDMCJTK().isEmpty());
  item->SetSSXDDM(QString::fromUtf16(kTestTreatyCode));
  EXPECT_EQ(item->GetSSXDMCJTK(), QString::fromUtf16(kTestTreatyName));
  EXPECT_EQ(item->GetValue(QStringLiteral("SSXDMCJTK")), QString::fromUtf16(kTestTreatyName));
}

TEST_F(HostedTest, TreatyCopyKeepsItsOwnReducedTax) {
  const IntfPtr<INsrItem> ownPerson = NewPerson(QStringLiteral("P1"), QStringLiteral("156"));
  // A second object with the same identifier, to tell sameness of person from sameness of object.
  const IntfPtr<INsrItem> samePerson = NewPerson(QStringLiteral("P1"), QStringLiteral("156"));
  const IntfPtr<INsrItem> otherPerson = NewPerson(QStringLiteral("P2"), QStringLiteral("702"));

  struct Case {
    const char* what;
    IntfPtr<INsrItem> target, source, expected;
  };
  // The person of the target is kept when the identifiers agree, so references others hold to it
  // stay valid. In the other cases the target takes what the source has, including null.
  const Case cases[] = {
      {"the same person stays the target's", ownPerson, samePerson, ownPerson},
      {"another person is taken", ownPerson, otherPerson, otherPerson},
      {"a target without a person takes one", nullptr, samePerson, samePerson},
      {"a source without a person leaves none", ownPerson, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const auto target = NewTreaty(QStringLiteral("R1"), Currency::Parse(u"11.11"), c.target);
    const auto source = NewTreaty(QStringLiteral("R2"), Currency::Parse(u"99.99"), c.source);
    FillTreaty(source.get(), QStringLiteral("02"));
    target->AssignFrom(source.get());
    // The reduced tax is the one value that must not come over; row, treaty fields and state are
    // those of the source.
    EXPECT_EQ(target->GetJMSE(), Currency::Parse(u"11.11")) << c.what;
    EXPECT_EQ(target->GetFLDBID(), QStringLiteral("R2")) << c.what;
    EXPECT_EQ(target->GetXDNR(), QStringLiteral("02")) << c.what;
    EXPECT_EQ(target->GetTXZT(), JMState_Filled) << c.what;
    EXPECT_EQ(target->GetNsrItem(), c.expected) << c.what;
  }
}

TEST_F(HostedTest, SumByTreatyNameAndCodes) {
  const IntfPtr<IKel_FJM_SSXDItems> list(new TKel_FJM_SSXDItems());
  const auto a =
      NewTreaty(QStringLiteral("R1"), Currency::Parse(u"10.5"), NewPerson(QStringLiteral("P1"), QStringLiteral("156")));
  const auto b = NewTreaty(QStringLiteral("R2"), Currency(20), NewPerson(QStringLiteral("P2"), QStringLiteral("702")));
  const auto c = NewTreaty(QStringLiteral("R3"), Currency(30), nullptr);
  FillTreaty(a.get(), QStringLiteral("01"));
  FillTreaty(b.get(), QStringLiteral("02"));
  // Has the same XDNR as the first item but neither person nor treaty code, so a filter on country
  // or treaty name leaves it out.
  c->SetXDNR(QStringLiteral("01"));
  for (const auto& item : {a, b, c}) list->Add(item.get());
  // A list may hold null entries, and the sums have to pass over them.
  list->Add(nullptr);

  struct Case {
    const char* xdnr;
    const char* country;
    QString name;
    int count;
    Currency total;
  };
  const QString treaty = QString::fromUtf16(kTestTreatyName);
  // An empty filter lets everything through, and the filters given must all match. Without filters
  // the sum is 10.5 + 20 + 30 = 60.5; 01 leaves the first and third with 40.5; the treaty name
  // leaves the first and second with 30.5.
  const Case cases[] = {
      {"", "", QString(), 3, Currency::Parse(u"60.5")},
      {"01", "", QString(), 2, Currency::Parse(u"40.5")},
      {"", "702", QString(), 1, Currency(20)},
      {"", "", treaty, 2, Currency::Parse(u"30.5")},
      {"01", "156", treaty, 1, Currency::Parse(u"10.5")},
      {"03", "", QString(), 0, Currency(0)},
  };
  for (const Case& k : cases) {
    // Values no sum can give, so the case without a match shows that count and total are set to
    // zero and not just left alone.
    int count = -1;
    Currency total = Currency(-1);
    list->SumByTreatyName(QLatin1String(k.xdnr), QLatin1String(k.country), k.name, count, total);
    EXPECT_EQ(count, k.count) << k.xdnr << "/" << k.country;
    EXPECT_EQ(total, k.total) << k.xdnr << "/" << k.country;
  }

  int count = 0;
  Currency total;
  // The codes come in the order in which FillTreaty sets them. Treaty and fourth code are shared
  // by the first two items: 10.5 + 20 = 30.5.
  list->SumByTreatyCodes(QString(), QString::fromUtf16(kTestTreatyCode), QString(), QStringLiteral("SX01"), QString(),
                         count, total);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(total, Currency::Parse(u"30.5"));
  // The last code is shared as well, so the first filter narrows the result to the second item.
  list->SumByTreatyCodes(QStringLiteral("02"), QString(), QString(), QString(), QStringLiteral("XZ01"), count, total);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(total, Currency(20));
}

TEST(SSXDItems, IndexOfMatchesPersonAgentItemMonthAndRow) {
  const IntfPtr<IKel_FJM_SSXDItems> list(new TKel_FJM_SSXDItems());
  EXPECT_EQ(list->GetState(), JMState_NoEntries);
  // Takes up index 0, which moves the first real item to 1.
  list->Add(nullptr);
  const auto first = NewTreaty(QStringLiteral("R1"), Currency(1), NewPerson(QStringLiteral("P1")));
  // Same row as the item before; the missing person is what keeps the two apart.
  const auto personless = NewTreaty(QStringLiteral("R1"), Currency(2), nullptr);
  list->Add(first.get());
  list->Add(personless.get());
  EXPECT_FALSE(list->GetItem(0));

  // Another object of the same person (by identifier) and row.
  const auto probe = NewTreaty(QStringLiteral("R1"), Currency(9), NewPerson(QStringLiteral("P1")));
  // Found by its values although it is another object; the amount, 9 against 1, plays no part.
  EXPECT_EQ(list->IndexOf(probe.get()), 1);
  EXPECT_EQ(list->IndexOf(personless.get()), 2);
  // The row identifier is compared with letter case.
  probe->SetFLDBID(QStringLiteral("r1"));
  EXPECT_EQ(list->IndexOf(probe.get()), -1);
  probe->SetFLDBID(QStringLiteral("R1"));
  probe->SetKJYWRID(8);
  EXPECT_EQ(list->IndexOf(probe.get()), -1);
  // Null is not searched for, even though the list has a null entry at index 0.
  EXPECT_EQ(list->IndexOf(nullptr), -1);

  list->Remove(personless.get());
  EXPECT_EQ(list->Count(), 2);
  // The probe still has agent 8, so it equals no entry, and removing it must neither fail nor take
  // out a similar one.
  list->Remove(probe.get());  // nothing equal: nothing removed
  EXPECT_EQ(list->Count(), 2);
}

TEST(SSXDItems, StatesEditingAndIndexErrors) {
  const IntfPtr<IKel_FJM_SSXDItems> list(new TKel_FJM_SSXDItems());
  const auto empty = NewTreaty(QStringLiteral("R1"), Currency(1), nullptr);
  const auto filled = NewTreaty(QStringLiteral("R2"), Currency(2), nullptr);
  FillTreaty(filled.get(), QStringLiteral("01"));

  list->Add(empty.get());
  EXPECT_EQ(list->GetState(), JMState_Empty);
  list->SetItem(0, filled.get());
  EXPECT_EQ(list->GetState(), JMState_Filled);
  // The index may equal the count, which appends.
  list->Insert(empty.get(), 1);  // at the end
  EXPECT_EQ(list->GetState(), JMState_Incomplete);
  list->Insert(filled.get(), 0);
  // The list is filled, filled, empty at this point and becomes that sequence twice, six entries.
  // The number to append has to be fixed beforehand, or the loop would chase its own growing end.
  list->AddItems(list.get());  // appended to itself: doubled once
  ASSERT_EQ(list->Count(), 6);
  EXPECT_EQ(list->GetItem(0), filled);
  EXPECT_EQ(list->GetItem(2), empty);
  EXPECT_EQ(list->GetItem(5), empty);
  list->Delete(5);
  EXPECT_EQ(list->Count(), 5);

  // With five entries the last valid index is 4, so 5 fails for reading, replacing and deleting.
  // Inserting allows 5 as the end and fails from 6. A failed call must leave the list unchanged.
  for (const auto& edit : std::vector<std::function<void()>>{
           [&] { list->GetItem(5); }, [&] { list->GetItem(-1); }, [&] { list->SetItem(5, empty.get()); },
           [&] { list->Delete(5); }, [&] { list->Insert(empty.get(), 6); }}) {
    EXPECT_THROW(edit(), EListError);
    EXPECT_EQ(list->Count(), 5);
  }
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  // Just the test's own reference is left: additions, replacement, deletion, the failed calls and
  // clearing have to balance their references.
  EXPECT_EQ(empty->GetRefCount(), 1);
}

TEST(JMQueryCondition, AddsItsFiltersAfterTheBaseOnes) {
  const IntfPtr<IKel_FJM_JMQueryCondition> condition(new TKel_FJM_JMQueryCondition());
  // Counted on a fresh base condition instead of written as a number, so the test goes on holding
  // when the base gets another filter.
  const int32_t base = IntfPtr<IQueryCondition>(new TQueryCondition())->GetPropCount();
  ASSERT_EQ(condition->GetPropCount(), base + 5);
  const char* const added[] = {"KJYWRID", "SDYF", "JMDM", "JMFS", "TXZT"};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(condition->GetPropName(base + i), QLatin1String(added[i]));
    // Unset filters read as 0 for numbers and as empty for texts.
    EXPECT_TRUE(condition->GetPropValue(base + i) == u"0" || condition->GetPropValue(base + i).isEmpty());
  }
  EXPECT_EQ(condition->GetNSRZT(), -1);  // the base's defaults hold
  // Set by name and read by getter, then the other way round, to show that both reach the same
  // value.
  condition->SetValue(QStringLiteral("TXZT"), QStringLiteral("2"));
  condition->SetJMDM(QStringLiteral("JM01"));
  EXPECT_EQ(condition->GetTXZT(), 2);
  EXPECT_EQ(condition->GetValue(QStringLiteral("JMDM")), QStringLiteral("JM01"));
}
