/*
 * Checks how tax item managers read rows from the database: the SQL a condition turns into, the
 * items made of the rows, the taxpayer filter, paging, the filter in memory and the lookup of one
 * saved row. A fixture seeds a handful of royalty rows, and its Load runs them through
 * LoadObjects. Two tables of cases drive the parameterised tests: one compares the statement and
 * the loaded ids, the other passes the loaded list on to QueryObjects. Expected ids stand in the
 * order of insertion, so a change to the seeded rows reaches both tables. A condition is created
 * by the manager, changed by the case's setter and then handed to the call.
 */
#include "ManagerTestSupport.h"

#include "Platform/DateTime.h"

#include <functional>

namespace {

// Both ids consist of the document type 901, an underscore and a document number. The filter cases
// rely on this when they look for the type or for the number alone.
const QString kGroupA = QStringLiteral("901_SSGSGDZ0000000");
const QString kGroupB = QStringLiteral("901_NCXYS0000000000");

// The royalties of February 2019: two persons of the register and the two
// group taxpayers, besides rows of another month, kind and agent.
class ManagerLoad : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // The values go into the SQL as they stand, so the quote in the name is doubled here and
    // stored once.
    AddPerson(QStringLiteral("'P001', '007', 'O''Brien', '208', 'E1234', 'USA', 1, 0, 1, 0, 0, 1, '2018-01-01'"));
    AddPerson(
        QStringLiteral("'P002', '008', '张三', '201', '110101199001011234', 'CHN', 2, 0, 0, 0, 0, 0, "
                       "'2018-01-01'"));
    // Month, kind, income and tax follow the id. These four rows are the ones a load should
    // return; the three after them each differ in one respect: the month, the kind or the agent.
    AddLabourRow(QStringLiteral("'P001', '201902', '0600', 500, 80"));
    AddLabourRow(QStringLiteral("'P002', '201902', '0600', 50, 0"));
    // Neither group gets a person in the register here, so a test on the register's columns cannot
    // match its rows. The expected clauses therefore reach them through t.NSRID.
    AddLabourRow(QStringLiteral("'%1', '201902', '0600', 300, 60").arg(kGroupA));
    AddLabourRow(QStringLiteral("'%1', '201902', '0600', 200, 40").arg(kGroupB));
    AddLabourRow(QStringLiteral("'P001', '201901', '0600', 700, 0"));
    AddLabourRow(QStringLiteral("'P001', '201902', '0400', 900, 0"));
    // Written out in full because it belongs to agent 13, while the loads select agent 12.
    Execute(
        QStringLiteral("INSERT INTO Kel_FJM_LDSDB (KJYWRID, NSRID, SDYF, SDXM) VALUES (13, 'P001', '201902', '0600')"));
  }

  IntfPtr<IKel_FJM_TaxItemManager> Royalties() {
    return Kel_FJM_TaxItemManagerTXQSYFSD().As<IKel_FJM_TaxItemManager>();
  }

  // The list starts as null and is created by LoadObjects. The check is an EXPECT because the
  // ASSERT macros return without a value and cannot be used in a function that returns one.
  IntfPtr<IKel_FJM_TaxItems> Load(IKel_FJM_TaxQueryCondition* condition, bool filterNsr = false,
                                  IKel_FJM_TaxItems* invalid = nullptr) {
    const IntfPtr<IKel_FJM_TaxItemManager> manager = Royalties();
    IntfPtr<IKel_FJM_TaxItems> items;
    EXPECT_EQ(manager->LoadObjects(items, true, filterNsr, condition, nullptr, invalid), 0)
        << manager->GetErrorInfo()->GetText().toStdString();
    return items;
  }
};

using TConditionSetter = std::function<void(IKel_FJM_TaxQueryCondition&)>;

struct TFilterCase {
  // Becomes the suffix of the test's name, so it must be unique in its table and hold only letters
  // and digits.
  const char* name;
  TConditionSetter set;
  const char* clause;  // what the filter adds to the SQL; none: nothing
  QStringList loaded;
};

// Stands above the tables because they copy it while the file's globals are initialised, which
// happens in the order of definition. The group ids come before it for the same reason.
const QStringList kAll = {QStringLiteral("P001"), QStringLiteral("P002"), kGroupA, kGroupB};

// The clauses are compared as text, so each blank and bracket counts. The last case sets a lower
// income bound of 100 and still expects P002 with its 50: the bound leaves the SQL alone and takes
// effect only in QueryObjects.
const TFilterCase kFilterCases[] = {
    {"None", [](IKel_FJM_TaxQueryCondition&) {}, nullptr, kAll},
    {"PreciseGH",
     [](IKel_FJM_TaxQueryCondition& c) {
       c.SetGH(QStringLiteral("007"));
       // The precise flag turns the search for a part into a comparison with the whole: "007"
       // finds P001 alone, whereas "00" in the next case also finds P002 with 008.
       c.SetPreciseQuery(true);
     },
     " AND n.GH='007'",
     {QStringLiteral("P001")}},
    {"PartialGH",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetGH(QStringLiteral("00")); },
     " AND n.GH LIKE '%00%' ESCAPE '\\'",
     {QStringLiteral("P001"), QStringLiteral("P002")}},
    {"NameWithAQuote",
     [](IKel_FJM_TaxQueryCondition& c) {
       // The quote has to arrive doubled in the clause, or it would end the SQL string after the
       // O.
       c.SetXM(QStringLiteral("O'Brien"));
       c.SetPreciseQuery(true);
     },
     " AND n.XM='O''Brien'",
     {QStringLiteral("P001")}},
    {"NameWithinGroupA",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetXM(QStringLiteral("上市")); },
     " AND ((n.XM LIKE '%上市%' ESCAPE '\\') OR (t.NSRID='901_SSGSGDZ0000000'))",
     {kGroupA}},
    {"NameWithinGroupB",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetXM(QStringLiteral("信用")); },
     " AND ((n.XM LIKE '%信用%' ESCAPE '\\') OR (t.NSRID='901_NCXYS0000000000'))",
     {kGroupB}},
    {"PlainName",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetXM(QStringLiteral("张")); },
     " AND n.XM LIKE '%张%' ESCAPE '\\'",
     {QStringLiteral("P002")}},
    // The wildcards of LIKE stand for themselves: "_" is no name's any character.
    {"NameWithAWildcard",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetXM(QStringLiteral("_")); },
     " AND n.XM LIKE '%\\_%' ESCAPE '\\'",
     {}},
    {"GroupDocumentType",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetZZLX(QStringLiteral("901")); },
     " AND ((n.ZZLX='901') OR (t.NSRID='901_NCXYS0000000000') OR (t.NSRID='901_SSGSGDZ0000000'))",
     {kGroupA, kGroupB}},
    {"DocumentType",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetZZLX(QStringLiteral("208")); },
     " AND n.ZZLX='208'",
     {QStringLiteral("P001")}},
    {"GroupBNumber",
     [](IKel_FJM_TaxQueryCondition& c) {
       // Given in lower case although the group's id has capitals. The register is asked for the
       // text as typed, while the group is matched by its fixed id.
       c.SetZZHM(QStringLiteral("ncxys0000000000"));
       c.SetPreciseQuery(true);
     },
     " AND ((n.ZZHM='ncxys0000000000') OR (t.NSRID='901_NCXYS0000000000'))",
     {kGroupB}},
    {"PartialNumber",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetZZHM(QStringLiteral("E12")); },
     " AND n.ZZHM LIKE '%E12%' ESCAPE '\\'",
     {QStringLiteral("P001")}},
    {"Foreigners",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetByteFilter4(1); },
     " AND n.ZZLX in ('208','210','213','233') ",
     {QStringLiteral("P001")}},
    {"NotForeigners",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetByteFilter4(0); },
     " AND ((n.ZZLX in ('201','227','299')) or (t.NSRID like '901_%'))",
     {QStringLiteral("P002"), kGroupA, kGroupB}},
    {"Country",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetGJ(QStringLiteral("USA")); },
     " AND n.GJ='USA'",
     {QStringLiteral("P001")}},
    {"Taxpayer",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetNSRID(QStringLiteral("P002")); },
     " AND t.NSRID='P002'",
     {QStringLiteral("P002")}},
    {"Period",
     [](IKel_FJM_TaxQueryCondition& c) {
       // Both bounds are inclusive and are exactly the first and last day of the month, so the
       // four rows stay.
       c.SetQSRQ(EncodeDate(2019, 2, 1));
       c.SetZZRQ(EncodeDate(2019, 2, 28));
     },
     " AND t.QSRQ>='2019-02-01'  AND t.ZZRQ<='2019-02-28' ", kAll},
    {"IncomeBoundsOnlyInMemory", [](IKel_FJM_TaxQueryCondition& c) { c.SetSRE_Q(Currency(100)); }, nullptr, kAll},
};

class ManagerLoadFilter : public ManagerLoad, public ::testing::WithParamInterface<TFilterCase> {};

}  // namespace

TEST_P(ManagerLoadFilter, TheConditionBuildsItsClauseAndSelectsItsRows) {
  const TFilterCase& c = GetParam();
  IntfPtr<IKel_FJM_TaxQueryCondition> condition;
  Royalties()->NewQueryCondition(condition);
  c.set(*condition);
  const IntfPtr<IKel_FJM_TaxItems> items = Load(condition.get());
  EXPECT_EQ(NsrIds(items.get()), c.loaded);

  // The agent's rows of the month and kind, joined with the register only for its columns.
  const QString clause = c.clause ? QString::fromUtf8(c.clause) : QString();
  // Each register column in the clauses is written with the prefix "n.", so its presence tells
  // whether the statement needs the join. A condition on t.NSRID alone does without it.
  const bool join = clause.contains(QStringLiteral("n."));
  // No case sets the month, yet the statement is bounded to it on both sides. The doubled blanks
  // belong to the text that is compared.
  const QString period = QStringLiteral(" AND t.SDYF>='201902'  AND t.SDYF<='201902' ");
  // The clause on the dates follows the month, the others come before it.
  const QString where = clause.startsWith(QStringLiteral(" AND t.NSRID"))  ? clause + period
                        : clause.startsWith(QStringLiteral(" AND t.QSRQ")) ? period + clause
                                                                           : clause + period;
  // This must follow directly on the load, as it reads the last statement. Sorting by rowid gives
  // the order of insertion that the expected ids depend on.
  EXPECT_EQ(LastLoadSQL(),
            (join ? QStringLiteral("SELECT t.* FROM Kel_FJM_LDSDB t LEFT JOIN NSRJCXXZB n ON t.KJYWRID=n.KJYWRID and "
                                   "t.NSRID=n.NSRID WHERE t.KJYWRID=12 ")
                  : QStringLiteral("SELECT t.* FROM Kel_FJM_LDSDB t  WHERE t.KJYWRID=12 ")) +
                where + QStringLiteral(" AND SDXM = '0600' order by t.rowid asc"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ManagerLoadFilter, ::testing::ValuesIn(kFilterCases),
                         [](const ::testing::TestParamInfo<TFilterCase>& param) { return param.param.name; });

TEST_F(ManagerLoad, RowsBecomeItemsWithTheirValuesAndTaxpayers) {
  // Without a condition the load is still limited to the agent, month and kind, hence four rows
  // and not seven.
  const IntfPtr<IKel_FJM_TaxItems> items = Load(nullptr);
  ASSERT_EQ(items->GetCount(), 4);
  IntfPtr<IKel_FJM_TaxItem> first;
  items->GetTaxItem(0, first);
  EXPECT_EQ(first->GetKJYWRID(), 12);
  EXPECT_EQ(first->GetSRE(), Currency(500));
  EXPECT_EQ(first->GetYBTSE(), Currency(80));
  // Not among the values the fixture passes for the row: the month after 201902, and below it the
  // first day of 201902.
  EXPECT_EQ(first->GetKJYF(), QStringLiteral("201903"));
  EXPECT_EQ(first->GetQSRQ(), EncodeDate(2019, 2, 1));
  // Fatal, because the next line goes through the pointer.
  ASSERT_TRUE(first->GetNsr());
  EXPECT_EQ(first->GetNsr()->GetXM(), QStringLiteral("O'Brien"));
}

TEST_F(ManagerLoad, TheTaxpayerFilterSetsRefusedRowsApart) {
  struct Case {
    bool groupAgent;
    QStringList kept;
    QStringList invalid;
  };
  // Group A's rows are the group's only for a listed company.
  for (const Case& c : {Case{false, {QStringLiteral("P001"), kGroupB}, {QStringLiteral("P002"), kGroupA}},
                        Case{true, {QStringLiteral("P001"), kGroupA, kGroupB}, {QStringLiteral("P002")}}}) {
    // Set before the managers of this round are obtained, so that they work for the right sort of
    // agent.
    UseAgent(c.groupAgent);
    IntfPtr<IKel_FJM_TaxItems> invalid;
    // Load takes this list as a plain pointer and cannot create it, unlike the list it returns.
    // Kept and refused rows together make up the four that were loaded.
    Royalties()->NewTaxItems(invalid);
    const IntfPtr<IKel_FJM_TaxItems> items = Load(nullptr, true, invalid.get());
    EXPECT_EQ(NsrIds(items.get()), c.kept) << c.groupAgent;
    EXPECT_EQ(NsrIds(invalid.get()), c.invalid) << c.groupAgent;
  }
}

TEST_F(ManagerLoad, PagesOfAThousandOverTwoAndAHalfThousandRows) {
  AddWageRows(2500, QStringLiteral("201902"));
  const IntfPtr<IKel_FJM_TaxItemManager> wages = Kel_FJM_TaxItemManagerWJRZCGZXJ().As<IKel_FJM_TaxItemManager>();
  ASSERT_EQ(wages->Init(), 0);
  // The load goes into the manager's own list, the one that its pages show and that ReSet empties.
  IntfPtr<IKel_FJM_TaxItems> all = wages->GetTaxItems();
  ASSERT_EQ(wages->LoadObjects(all, true, false, nullptr, nullptr, nullptr), 0)
      << wages->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(all->GetCount(), 2500);
  const IntfPtr<IPageInfo> pages = wages->GetItemList();
  EXPECT_EQ(pages->GetPageSize(), 1000);
  EXPECT_EQ(pages->GetPageCount(), 3);
  // Pages count from 1, so the third starts at index 2 * 1000 = 2000 and holds the remaining 500.
  // Its first id is P2000 because the ids count from 0.
  ASSERT_TRUE(pages->GoToPage(3));
  const IntfPtr<IKel_FJM_TaxItems> page = wages->GetPageTaxItems();
  ASSERT_EQ(page->GetCount(), 500);
  IntfPtr<IKel_FJM_TaxItem> item;
  page->GetTaxItem(0, item);
  EXPECT_EQ(item->GetNSRID(), QStringLiteral("P2000"));
  EXPECT_EQ(item->GetSRE(), Currency(3000));

  wages->ReSet();
  // Both lists are fetched again from the manager, so the check does not depend on whether ReSet
  // empties the old ones or replaces them.
  EXPECT_EQ(wages->GetTaxItems()->GetCount(), 0);
  EXPECT_EQ(wages->GetPageTaxItems()->GetCount(), 0);
}

namespace {

struct TMemoryCase {
  const char* name;
  TConditionSetter set;
  // In the order of kAll the incomes are 500, 50, 300 and 200 and the taxes 80, 0, 60 and 40. A
  // tax of up to 50 thus keeps P002 and group B.
  QStringList kept;
};

// P001 is foreign, an employee, male; P002 is none of these; group A has no
// taxpayer for this agent; group B has the group's made-up person.
const TMemoryCase kMemoryCases[] = {
    {"Unset", [](IKel_FJM_TaxQueryCondition&) {}, kAll},
    {"IncomeFrom",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetSRE_Q(Currency(100)); },
     {QStringLiteral("P001"), kGroupA, kGroupB}},
    {"IncomeBetween",
     [](IKel_FJM_TaxQueryCondition& c) {
       // Of the four incomes only group B's 200 lies between 100 and 250.
       c.SetSRE_Q(Currency(100));
       c.SetSRE_Z(Currency(250));
     },
     {kGroupB}},
    {"TaxUpTo", [](IKel_FJM_TaxQueryCondition& c) { c.SetSE_Z(Currency(50)); }, {QStringLiteral("P002"), kGroupB}},
    {"WildcardName", [](IKel_FJM_TaxQueryCondition& c) { c.SetXM(QStringLiteral("o'b")); }, {QStringLiteral("P001")}},
    {"Foreigners", [](IKel_FJM_TaxQueryCondition& c) { c.SetByteFilter4(1); }, {QStringLiteral("P001")}},
    {"NotForeigners",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetByteFilter4(0); },
     {QStringLiteral("P002"), kGroupA, kGroupB}},
    {"State",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetNSRZT(0); },
     {QStringLiteral("P001"), QStringLiteral("P002"), kGroupB}},
    {"Employees", [](IKel_FJM_TaxQueryCondition& c) { c.SetSFGY(1); }, {QStringLiteral("P001")}},
    {"Sex", [](IKel_FJM_TaxQueryCondition& c) { c.SetXB(2); }, {QStringLiteral("P002")}},
    {"NotDisabled",
     [](IKel_FJM_TaxQueryCondition& c) { c.SetByteFilter1(0); },
     {QStringLiteral("P001"), QStringLiteral("P002"), kGroupB}},
    {"Taxpayer", [](IKel_FJM_TaxQueryCondition& c) { c.SetNSRID(kGroupB); }, {kGroupB}},
    {"OtherMonth", [](IKel_FJM_TaxQueryCondition& c) { c.SetSDYF_Q(QStringLiteral("201903")); }, {}},
};

class ManagerQuery : public ManagerLoad, public ::testing::WithParamInterface<TMemoryCase> {};

}  // namespace

TEST_P(ManagerQuery, TheInMemoryFilterKeepsWhatPassesEverySetTest) {
  const TMemoryCase& c = GetParam();
  // Loaded without a condition, so whatever is absent from the result was removed by QueryObjects.
  const IntfPtr<IKel_FJM_TaxItems> source = Load(nullptr);
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Royalties();
  IntfPtr<IKel_FJM_TaxQueryCondition> condition;
  manager->NewQueryCondition(condition);
  c.set(*condition);
  // Null at first and created by the first call; the second call gets the filled list and adds to
  // it. One match becomes two, and a case without matches stays at 0.
  IntfPtr<IKel_FJM_TaxItems> kept;
  ASSERT_EQ(manager->QueryObjects(kept, source.get(), false, false, condition.get(), nullptr), 0);
  EXPECT_EQ(NsrIds(kept.get()), c.kept);
  // Matches are appended.
  ASSERT_EQ(manager->QueryObjects(kept, source.get(), false, false, condition.get(), nullptr), 0);
  EXPECT_EQ(kept->GetCount(), 2 * c.kept.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, ManagerQuery, ::testing::ValuesIn(kMemoryCases),
                         [](const ::testing::TestParamInfo<TMemoryCase>& param) { return param.param.name; });

TEST_F(ManagerLoad, TheSavedRowOfATaxpayer) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Royalties();
  IntfPtr<IKel_FJM_TaxItem> item;
  ASSERT_EQ(manager->NewTaxItem(item, QString()), 0);
  // Only the taxpayer is set; month and kind come with the new item. P001 also has 700 in another
  // month and 900 under another kind, so 500 shows that the right row was found.
  item->SetNSRID(QStringLiteral("P001"));
  bool exists = true;
  ASSERT_EQ(manager->LoadExistData(item.get(), exists), 0);
  EXPECT_TRUE(exists);
  EXPECT_EQ(item->GetSRE(), Currency(500));

  IntfPtr<IKel_FJM_TaxItem> none;
  ASSERT_EQ(manager->NewTaxItem(none, QString()), 0);
  none->SetNSRID(QStringLiteral("P009"));
  // A taxpayer without a row is no error: the call returns 0 and reports it through the flag,
  // which is still true from the lookup before and has to be cleared by the call. The item's
  // income stays 0.
  ASSERT_EQ(manager->LoadExistData(none.get(), exists), 0);
  EXPECT_FALSE(exists);
  EXPECT_EQ(none->GetSRE(), Currency(0));
}
