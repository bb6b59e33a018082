// The records of the equity-transfer schedules: their checks, equality,
// copies, the person link, the person count and the fill state.

#include "Business/NonResident/Schedules/GQZRRecords.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Host/Services/tests/HostTestSupport.h"

namespace {

// Checks the record classes directly, without the schedule manager. Term, Transferee and Schedule
// build objects that pass their checks, so a test spoils one value and any text returned comes
// from that change. Verify runs in two modes: with kFull it gathers the texts of the failing
// rules, otherwise it stops at the first. The tests on GQZRPersons also need the host's database,
// since a schedule takes its person from the store and the tables are tried with plain SQL.
const QString kFull = QStringLiteral("CHECK=ALL;");

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// A term that passes: contract, share and percentage set.
IntfPtr<TFJM_GQZR_TRANSFEROR_Item> Term(const char* contract) {
  const IntfPtr<TFJM_GQZR_TRANSFEROR_Item> term(new TFJM_GQZR_TRANSFEROR_Item());
  term->SetZRHTBH(QString::fromUtf8(contract));
  term->SetGQZRFE(Currency(10));
  term->SetZRGQZQYZGFBZ(Currency(50));
  return term;
}

IntfPtr<TFJM_GQZR_TRANSFEREE_Item> Transferee(const char* contract) {
  const IntfPtr<TFJM_GQZR_TRANSFEREE_Item> transferee(new TFJM_GQZR_TRANSFEREE_Item());
  transferee->SetZRHTBH(QString::fromUtf8(contract));
  transferee->SetKJYWRBM(QStringLiteral("91310000MA1FL1234X"));
  transferee->SetKJYWRMC(Utf8("申城贸易有限公司"));
  return transferee;
}

// A schedule that passes, with terms and transferees of the contracts.
IntfPtr<TFJM_GQZR_Item> Schedule(std::initializer_list<const char*> terms,
                                 std::initializer_list<const char*> transferees) {
  const IntfPtr<TFJM_GQZR_Item> schedule(new TFJM_GQZR_Item());
  // The code and the date are what a schedule needs besides its lists; the enterprise amounts may
  // stay zero.
  schedule->SetBTZQYKJYWRBM(QStringLiteral("91310000MA1FL5678Y"));
  schedule->SetGQZRSJ(TDateTime(45300.0));
  IntfPtr<IFJM_GQZR_TRANSFEROR_Items> termList;
  IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transfereeList;
  schedule->GetTransferorItems(termList);
  schedule->GetTransfereeItems(transfereeList);
  // The list holds its own reference, so the temporary pointer may end with the statement.
  for (const char* contract : terms) termList->Add(Term(contract).get());
  for (const char* contract : transferees) transfereeList->Add(Transferee(contract).get());
  return schedule;
}

}  // namespace

TEST(GQZRRecords, TermChecksInFullAndStopMode) {
  struct Case {
    const char* Name;
    std::function<void(TFJM_GQZR_TRANSFEROR_Item&)> Change;
    const char* Full;  // the full mode's text; empty: passes
  };
  // The cases start from a passing term. A new term breaks three rules, and full mode joins their
  // texts without a separator. The percentage may be exactly 100; raw 1000001 is 100.0001, the
  // smallest Currency step above it.
  const Case cases[] = {
      {"a new term", [](TFJM_GQZR_TRANSFEROR_Item& t) { t.SetZRHTBH({}), t.SetGQZRFE({}), t.SetZRGQZQYZGFBZ({}); },
       "转让合同编号不能为空。股权转让份额不能为空。转让股权占企业总股份比重需介于0和100%。"},
      {"a hundred percent", [](TFJM_GQZR_TRANSFEROR_Item& t) { t.SetZRGQZQYZGFBZ(Currency(100)); }, ""},
      {"above a hundred", [](TFJM_GQZR_TRANSFEROR_Item& t) { t.SetZRGQZQYZGFBZ(Currency::FromRaw(1000001)); },
       "转让股权占企业总股份比重需介于0和100%。"},
      {"negative cost", [](TFJM_GQZR_TRANSFEROR_Item& t) { t.SetGQYZ(Currency(-1)); }, "股权原值需大于等于0。"},
      {"deferred without filing", [](TFJM_GQZR_TRANSFEROR_Item& t) { t.SetSFFQDYNS(true); }, "备案编号不能为空。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const IntfPtr<TFJM_GQZR_TRANSFEROR_Item> term = Term("HT-01");
    c.Change(*term);
    QString error;
    // Verify must return true exactly when it leaves no text.
    EXPECT_EQ(term->Verify(kFull, error), QString::fromUtf8(c.Full).isEmpty());
    EXPECT_EQ(error, QString::fromUtf8(c.Full));
  }
  const IntfPtr<TFJM_GQZR_TRANSFEROR_Item> fresh(new TFJM_GQZR_TRANSFEROR_Item());
  QString error;
  // The same three values are missing as in the first case, but stop mode reports just the first.
  EXPECT_FALSE(fresh->Verify(QString(), error));
  EXPECT_EQ(error, Utf8("转让合同编号不能为空。"));
}

TEST(GQZRRecords, ScheduleChecksSectionBySection) {
  // One variable serves the whole test: each Verify has to replace the text, since the comparisons
  // are exact and a leftover would break them.
  QString error;
  EXPECT_TRUE(Schedule({"A"}, {"A"})->Verify(kFull, error)) << error.toStdString();

  const IntfPtr<TFJM_GQZR_Item> noTerms = Schedule({}, {"A"});
  EXPECT_FALSE(noTerms->Verify(kFull, error));
  // Texts about the terms stand below a heading line of their own.
  EXPECT_EQ(error, Utf8("股权出让方校验信息：\r\n出让方信息未填写。"));

  const IntfPtr<TFJM_GQZR_Item> second = Schedule({"A", "B", "C"}, {"A", "B", "C"});
  IntfPtr<IFJM_GQZR_TRANSFEROR_Items> terms;
  second->GetTransferorItems(terms);
  terms->GetItem(1)->SetGQYZ(Currency(-1));
  EXPECT_FALSE(second->Verify(kFull, error));
  // Rows are numbered from 1, so the term at index 1 is reported as row 2. The correct terms on
  // either side add nothing.
  EXPECT_EQ(error, Utf8("股权出让方校验信息：\r\n【行2】股权原值需大于等于0。"));

  // The cross-check: letter case counts, an empty contract number is passed over.
  const IntfPtr<TFJM_GQZR_Item> unmatched = Schedule({"A", "B", "a"}, {"A"});
  EXPECT_FALSE(unmatched->Verify(kFull, error));
  EXPECT_EQ(error,
            Utf8("出让方转让合同编号【B】未填写对应出让方明细。\r\n出让方转让合同编号【a】未填写对应出让方明细。\r\n"));

  const IntfPtr<TFJM_GQZR_Item> cleared = Schedule({"A"}, {"A"});
  // MinDateTime counts as no date.
  cleared->SetGQZRSJ(MinDateTime);
  EXPECT_FALSE(cleared->Verify(kFull, error));
  EXPECT_EQ(error, Utf8("股权转让时间不能为空。"));

  // Zero enterprise amounts pass; a missing code stops the check in stop mode.
  const IntfPtr<TFJM_GQZR_Item> stop = Schedule({}, {});
  stop->SetBTZQYKJYWRBM({});
  EXPECT_FALSE(stop->Verify(QString(), error));
  EXPECT_EQ(error, Utf8("被投资企业统一社会信用代码不能为空。"));
}

TEST(GQZRRecords, ClonesCompareEqualUntilOneChanges) {
  const IntfPtr<TFJM_GQZR_Item> source = Schedule({"A"}, {"A"});
  IntfPtr<IFJM_GQZR_Item> clone;
  source->Clone(clone);
  EXPECT_TRUE(source->IsEqual(clone.get()));
  IntfPtr<IFJM_GQZR_TRANSFEREE_Items> transferees;
  clone->GetTransfereeItems(transferees);
  // Changes the clone's transferee alone. The source must keep its empty remark, which shows that
  // the rows are copied and not shared.
  transferees->GetItem(0)->SetBZ(QStringLiteral("changed"));
  EXPECT_FALSE(source->IsEqual(clone.get()));
  IntfPtr<IFJM_GQZR_TRANSFEREE_Items> own;
  source->GetTransfereeItems(own);
  EXPECT_EQ(own->GetItem(0)->GetBZ(), QString());
  EXPECT_FALSE(source->IsEqual(nullptr));

  // Letter case counts, on the schedule and on its rows.
  IntfPtr<IFJM_GQZR_Item> cased;
  source->Clone(cased);
  cased->SetBTZQYKJYWRBM(source->GetBTZQYKJYWRBM().toLower());
  // Guards the next check: a code without letters would be unchanged by toLower and prove nothing.
  EXPECT_NE(cased->GetBTZQYKJYWRBM(), source->GetBTZQYKJYWRBM());
  EXPECT_FALSE(source->IsEqual(cased.get()));
  // A fresh copy, taken before both names are changed, so that the lower-case difference in the
  // code is gone.
  source->Clone(cased);
  cased->GetTransfereeItems(transferees);
  transferees->GetItem(0)->SetKJYWRMC(own->GetItem(0)->GetKJYWRMC() + QStringLiteral("x"));
  // The clone's name now ends in "x" and the source's in "X", so letter case is the one difference
  // between them.
  own->GetItem(0)->SetKJYWRMC(own->GetItem(0)->GetKJYWRMC() + QStringLiteral("X"));
  EXPECT_FALSE(source->IsEqual(cased.get()));
}

TEST(GQZRRecords, FillStateAndPersonCount) {
  const IntfPtr<TFJM_GQZR_Items> list(new TFJM_GQZR_Items());
  // The state is 4 for an empty list, 1 when no schedule is filled, 2 when the schedules are
  // filled and 3 for a mixture. A schedule with a code and a date but no terms or transferees
  // counts as not filled.
  EXPECT_EQ(list->GetFillState(), 4);
  list->Add(Schedule({}, {}).get());
  EXPECT_EQ(list->GetFillState(), 1);
  list->Add(Schedule({"A"}, {"A"}).get());
  EXPECT_EQ(list->GetFillState(), 3);
  list->Delete(0);
  EXPECT_EQ(list->GetFillState(), 2);
}

// These tests need the host's database and person store, which the plain tests above do without.
class GQZRPersons : public HostTest {};

TEST_F(GQZRPersons, TheLinkAndTheCountFollowTheStore) {
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  agent->SetKJYWRID(7);
  // Must be set before a schedule is created, because a new one takes its agent from here, as the
  // 7 checked below shows.
  GlobalVars()->SetCurrentKjywr(agent.get());
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  // Two persons whose identifiers differ in letter case alone, to tell the link from the count.
  ASSERT_TRUE(command->ExecuteSQL(
      QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, XM) VALUES (7, 'abc', 'A'), (7, 'ABC', 'B')")));
  // Makes the person manager read the rows that were just inserted.
  TaxNsrManager()->Reset();
  {
    const IntfPtr<TFJM_GQZR_Items> list(new TFJM_GQZR_Items());
    for (const char* nsrid : {"abc", "ABC"}) {
      const IntfPtr<TFJM_GQZR_Item> schedule(new TFJM_GQZR_Item());
      EXPECT_EQ(schedule->GetKJYWRID(), 7);
      schedule->SetNSRID(QLatin1String(nsrid));
      list->Add(schedule.get());
    }
    EXPECT_EQ(list->GetItem(1)->GetXM(), QStringLiteral("B"));
    // The link tells "abc" from "ABC" and finds B for the second, while the count ignores letter
    // case and sees one person.
    EXPECT_EQ(list->GetPersonCount(), 1);
    const IntfPtr<TFJM_GQZR_Item> unknown(new TFJM_GQZR_Item());
    unknown->SetNSRID(QStringLiteral("nobody"));
    EXPECT_EQ(unknown->GetXM(), QString());
    // The identifier is read from the linked person, so one that is not in the store is not kept.
    EXPECT_EQ(unknown->GetNSRID(), QString());
    list->SetItem(0, unknown.get());
    // The list now holds the unknown person and "ABC". A schedule without a linked person still
    // counts as one.
    EXPECT_EQ(list->GetPersonCount(), 2) << "the replaced schedule's person is counted anew";
  }
  // Runs after the block, when the list and its schedules have been released, so that no schedule
  // still refers to a person from the store.
  TaxNsrManager()->Reset();
}

TEST_F(GQZRPersons, TheScheduleTablesKeepOneScheduleRowPerIncomeRow) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  const QString insert =
      QStringLiteral("INSERT INTO Kel_FJM_GQZRFB (GQZRWYID, KJYWRID, SDYF, NSRID) VALUES ('W1', 7, '202401', 'P1')");
  ASSERT_TRUE(command->ExecuteSQL(insert)) << command->GetLastError().toStdString();
  // The same row a second time is refused by the table's unique key, so saving again has to delete
  // or replace.
  EXPECT_FALSE(command->ExecuteSQL(insert));
  EXPECT_TRUE(command->ExecuteSQL(QStringLiteral(
      "INSERT OR REPLACE INTO Kel_FJM_GQZRFB (GQZRWYID, KJYWRID, SDYF, NSRID) VALUES ('W1', 7, '202401', 'P2')")));
  for (const char* table : {"Kel_FJM_GQZR_CRFMXB", "Kel_FJM_GQZR_SRFMXB"}) {
    SCOPED_TRACE(table);
    // The detail tables take two rows with equal agent, month, person and income row, since a
    // schedule may have several contracts.
    EXPECT_TRUE(command->ExecuteSQL(
        QStringLiteral("INSERT INTO %1 (KJYWRID, SDYF, NSRID, GQZRWYID, ZRHTBH) VALUES (7, '202401', 'P1', 'W1', 'A'), "
                       "(7, '202401', 'P1', 'W1', 'B')")
            .arg(QLatin1String(table))))
        << command->GetLastError().toStdString();
  }
}
