// The schedule saves and the deduction of downloaded policies with the
// database failing at their first write statement or commit, then at the
// second, and so on until they succeed: after every failure every table is
// as before, what the caller holds is as before, and the database's
// integrity check answers ok.

#include "ResidentTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/YKYJJMXXManagerIntf.h"
#include "Common/Framework/YKYJSYBXManagerIntf.h"
#include "Common/Framework/YKYJZBXManagerIntf.h"
#include "Host/Services/tests/DatabaseFault.h"

#include <functional>

namespace {

// Each test prepares wage items, builds what is to be saved, and hands the operation to one loop
// that makes the database fail one step later on each pass. The loop compares all rows and the
// caller's objects with a snapshot taken before the first pass, so an operation has to undo both
// its writes and its changes in memory. When the countdown is no longer reached, the operation
// must succeed and have changed the database. The scenarios build on each other within a test, so
// their order matters. This limit only ends a loop that would otherwise not finish.
constexpr int kMaxSteps = 100;

// Adds the fault loop and a short way to store wage items to the wages fixture, whose manager the
// helpers use.
class ResidentFaultLoop : public ResidentWagesTest {
 protected:
  // Disarming comes before the base tear-down, so a countdown left by a test that ended early
  // cannot hit the clean-up or the next test.
  void TearDown() override {
    ArmDatabaseFault(0);
    ResidentWagesTest::TearDown();
  }

  // The person's March wage item with the values, stored.
  void StoreWage(const char* nsrId, const char* sre, std::initializer_list<std::pair<const char*, const char*>> values,
                 const char* option = "SAVETYPE=INSERT;") {
    const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*wages, QLatin1String(nsrId), QLatin1String(sre));
    // The values are set by column name after the income, and a name may be a path such as
    // BQQTKC.SYJKBX. An empty list stores the income alone, which is how the tests later take a
    // deduction away.
    for (const auto& [column, value] : values) item->SetValue(QLatin1String(column), QLatin1String(value));
    // A fatal assertion in a helper leaves only the helper; the test itself goes on and fails at
    // its next check of the counts.
    ASSERT_EQ(wages->SaveTaxItem(item.get(), QLatin1String(option)), 0)
        << wages->GetErrorInfo()->GetText().toStdString();
  }

  // Runs the operation failing at step 1, 2, 3 ... until it succeeds. held
  // tells what the caller holds besides the database; errors the manager's text.
  void RunUntilItSucceeds(const char* name, const std::function<int32_t()>& run, const std::function<QString()>& held,
                          const std::function<QString()>& errors) {
    SCOPED_TRACE(name);
    // Both snapshots are taken once, before the first pass. They serve all failing passes because
    // each of those has to restore exactly this state.
    const QString before = DatabaseRows();
    const QString heldBefore = held();
    for (int step = 1; step <= kMaxSteps; ++step) {
      SCOPED_TRACE(step);
      ArmDatabaseFault(step);
      const int32_t result = run();
      // The countdown decides whether the fault was reached, not the result, so a failure the
      // operation swallows is still noticed. An operation with three steps fails on passes 1, 2
      // and 3; on pass 4 the count is 3, below 4, and the pass counts as the successful one.
      const bool failedThere = DatabaseFaultSteps() >= step;
      // The fault is switched off before the checks, so their own statements and those behind
      // held() run on a database that answers normally.
      ArmDatabaseFault(0);
      EXPECT_EQ(Scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
      if (!failedThere) {
        // Getting through on the first pass would mean that no failure was ever tried, and the
        // loop would have proved nothing.
        EXPECT_GT(step, 1) << "the operation wrote nothing the countdown could fail";
        EXPECT_EQ(result, 0) << errors().toStdString();
        EXPECT_NE(DatabaseRows(), before) << "the operation that got through stored nothing";
        return;
      }
      // The result, the rows and the caller's copy are checked separately: an operation may report
      // the failure properly and still leave a row behind, or roll the rows back and forget its
      // objects.
      EXPECT_NE(result, 0) << "a failed step was reported as success";
      EXPECT_EQ(RowChanges(before, DatabaseRows()), QString()) << "half stored";
      EXPECT_EQ(held(), heldBefore) << "the caller's copy changed";
      // Later passes would start from a state already spoilt, so the loop ends at the first
      // recorded failure. HasFailure also counts failures from earlier in the same test.
      if (::testing::Test::HasFailure()) return;
    }
    ADD_FAILURE() << "still failing after " << kMaxSteps << " steps";
  }
};

// A health summary's policies: the summary's keys and each policy's amount.
QString Policies(IKel_YKYJ_BXSummary* summary) {
  QStringList lines;
  // A null summary gives an empty text, the same as a summary without policies.
  for (int i = 0; summary && i < summary->GetItems()->GetCount(); ++i)
    lines << summary->GetItems()->GetBXItem(i)->GetBQKCJE().ToFixed(2);
  return lines.join(QLatin1Char(','));
}

TEST_F(ResidentFaultLoop, HealthAndPensionSchedulesAreSavedWholeAtEveryFailure) {
  // A gets health and pension deductions and B health only, which leads to two health summaries
  // and one pension summary.
  StoreWage("A", "10000", {{"BQQTKC.SYJKBX", "300"}, {"BQQTKC.SYYLBX", "600"}});
  StoreWage("B", "10000", {{"BQQTKC.SYJKBX", "200"}});
  const IntfPtr<IKel_YKYJ_SYJKBXManager> health = Categories()->GetSYJKBXManager().As<IKel_YKYJ_SYJKBXManager>();
  const IntfPtr<IKel_YKYJ_SYYLBXManager> pension = Categories()->GetSYYLBXManager().As<IKel_YKYJ_SYYLBXManager>();
  ASSERT_TRUE(health && pension);
  const auto healthErrors = [&] { return health->GetErrorInfo()->GetText(); };
  // Asks the manager for its summaries at each call instead of keeping them, so it shows what the
  // manager holds at that moment. Two summaries without policies read as ";".
  const auto loaded = [&] {
    QStringList lines;
    const IntfPtr<IKel_YKYJ_BXSummarys> summarys = health->GetSummaryItems();
    for (int i = 0; i < summarys->GetCount(); ++i) lines << Policies(summarys->GetSummary(i).get());
    return lines.join(QLatin1Char(';'));
  };
  // The policies differ only in code and deducted amount; the premiums, 200 a month and 2400 a
  // year, stay the same.
  const auto policy = [&](const char* code, int amount) {
    const IntfPtr<IKel_YKYJ_SYJKBXItem> item = health->NewItem().As<IKel_YKYJ_SYJKBXItem>();
    item->SetSYSBM(QLatin1String(code));
    item->SetBDSXRQ(QStringLiteral("2024-01-01"));
    item->SetYDBF(Currency(200));
    item->SetNDBF(Currency(2400));
    item->SetBQKCJE(Currency(amount));
    return item;
  };

  // Both of A's summaries' policies at once, then the one of them replaced.
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, true), 0) << healthErrors().toStdString();
  ASSERT_EQ(health->GetSummaryItems()->GetCount(), 2);
  const IntfPtr<IKel_YKYJ_BXSummarys> both = health->NewSummaryItems();
  // The policies are added to copies, since the manager's own summaries are what loaded() watches.
  // The amounts match the wage deductions: 150 + 150 = 300 for A and 200 for B. The person is told
  // by id, not by position, so the order of the summaries does not matter.
  for (int i = 0; i < 2; ++i) {
    const IntfPtr<IKel_YKYJ_BXSummary> copy = health->NewSummaryItem();
    copy->Assign(health->GetSummaryItems()->GetSummary(i).get());
    const bool a = copy->GetNsr()->GetNSRID() == QLatin1String("A");
    copy->GetItems()->AddBXItem(policy("SY01", a ? 150 : 200).get());
    if (a) copy->GetItems()->AddBXItem(policy("SY02", 150).get());
    both->AddSummary(copy.get());
  }
  RunUntilItSucceeds(
      "SaveSummaryItems",
      [&] { return health->SaveSummaryItems(both.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr); }, loaded,
      healthErrors);

  // Loaded again so that the next save starts from the stored policies.
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, true), 0);
  const IntfPtr<IKel_YKYJ_BXSummary> one = health->NewSummaryItem();
  // Whichever person comes first, the replacement has to reach that person's deduction: 100 + 200
  // = 300 for A, 100 + 100 = 200 for B.
  one->Assign(health->GetSummaryItems()->GetSummary(0).get());
  one->GetItems()->Clear();
  one->GetItems()->AddBXItem(policy("SY03", 100).get());
  one->GetItems()->AddBXItem(policy("SY04", one->GetNsr()->GetNSRID() == QLatin1String("A") ? 200 : 100).get());
  RunUntilItSucceeds(
      "SaveSummaryItem", [&] { return health->SaveSummaryItem(one.get(), nullptr); }, loaded, healthErrors);

  // The pension's one policy.
  ASSERT_EQ(pension->LoadSummaryItems(QString(), true), 0) << pension->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(pension->GetSummaryItems()->GetCount(), 1);
  const IntfPtr<IKel_YKYJ_BXSummary> annuity = pension->NewSummaryItem();
  annuity->Assign(pension->GetSummaryItems()->GetSummary(0).get());
  // One policy covers the whole pension deduction of 600, with a period that begins and ends in
  // March.
  const IntfPtr<IKel_YKYJ_SYYLBXItem> item = pension->NewItem().As<IKel_YKYJ_SYYLBXItem>();
  item->SetSYYLZHBH(QStringLiteral("ZH01"));
  item->SetSBKCYF_Q(QStringLiteral("202403"));
  item->SetSBKCYF_Z(QStringLiteral("202403"));
  item->SetBSJYM(QStringLiteral("JY01"));
  item->SetBQKCJE(Currency(600));
  annuity->GetItems()->AddBXItem(item.get());
  RunUntilItSucceeds(
      "pension SaveSummaryItem", [&] { return pension->SaveSummaryItem(annuity.get(), 0, nullptr); },
      [&] { return Policies(pension->GetSummaryItems()->GetSummary(0).get()); },
      [&] { return pension->GetErrorInfo()->GetText(); });

  // The deduction leaves A's items: they are invalid until cleared.
  StoreWage("A", "10000", {}, "SAVETYPE=UPDATE;");
  // Only a fresh load notices that A's wage item lost its deduction. B still has 200, so one
  // health summary is invalid.
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, true), 0);
  ASSERT_EQ(health->GetInvalidSummaryItems()->GetCount(), 1);
  // The count of invalid summaries is what the caller sees; it has to stay at 1 after each failed
  // pass.
  RunUntilItSucceeds(
      "ClearInvalidSummaryItems", [&] { return health->ClearInvalidSummaryItems(); },
      [&] { return QString::number(health->GetInvalidSummaryItems()->GetCount()); }, healthErrors);
}

TEST_F(ResidentFaultLoop, TheReliefScheduleIsSavedWholeAtEveryFailure) {
  // A has a reduction and a tax-free amount, B a reduction only, which gives the two lists two
  // summaries and one.
  StoreWage("A", "30000", {{"JMSE", "100"}, {"MSSD", "500"}});
  StoreWage("B", "30000", {{"JMSE", "50"}});
  const IntfPtr<IKel_YKYJ_JMXXManager> relief = Categories()->GetJMXXManager().As<IKel_YKYJ_JMXXManager>();
  ASSERT_TRUE(relief);
  const auto errors = [&] { return relief->GetErrorInfo()->GetText(); };
  // Joins the fill states of both lists into one text, so a failed save that touches the list it
  // was not meant for shows up as well.
  const auto loaded = [&] {
    QStringList lines;
    for (const IntfPtr<IKel_YKYJ_JMSummarys>& list : {relief->GetJMSESummarys(), relief->GetMSSDSummarys()})
      for (int i = 0; i < list->GetCount(); ++i) lines << QString::number(list->GetSummary(i)->GetFillState());
    return lines.join(QLatin1Char(','));
  };
  // Returns a copy of the summary with a single item that takes up its whole total, for example
  // 100 for A's reduction. The source stays as it was, which the comparison of the loaded lists
  // relies on.
  const auto filled = [&](IKel_YKYJ_JMSummary* source, const char* jmsx, const char* jmxz) {
    const IntfPtr<IKel_YKYJ_JMSummary> copy = relief->NewJMSummary();
    copy->Assign(source);
    copy->GetItems()->Clear();
    const IntfPtr<IKel_YKYJ_JMItem> item = relief->NewJMItem();
    item->SetJMSX(QLatin1String(jmsx));
    item->SetJMXZ(QLatin1String(jmxz));
    item->SetJMJE(source->GetTotal());
    copy->GetItems()->AddJMItem(item.get());
    return copy;
  };

  ASSERT_EQ(relief->LoadSummarys(QString(), 0), 0) << errors().toStdString();
  ASSERT_EQ(relief->GetJMSESummarys()->GetCount(), 2);
  ASSERT_EQ(relief->GetMSSDSummarys()->GetCount(), 1);
  const IntfPtr<IKel_YKYJ_JMSummarys> reduced = relief->NewJMSummarys();
  for (int i = 0; i < 2; ++i)
    reduced->AddSummary(filled(relief->GetJMSESummarys()->GetSummary(i).get(), "JS05-01", "JS05-01-2").get());
  RunUntilItSucceeds(
      "SaveJMSummarys",
      [&] { return relief->SaveJMSummarys(reduced.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr); }, loaded,
      errors);

  // The load after the first save brings the lists up to date; the tax-free summary of 500 is then
  // saved alone, through the call for a single summary.
  ASSERT_EQ(relief->LoadSummarys(QString(), 0), 0);
  const IntfPtr<IKel_YKYJ_JMSummary> taxFree =
      filled(relief->GetMSSDSummarys()->GetSummary(0).get(), "MS04-04", "MS04-04-2");
  RunUntilItSucceeds(
      "SaveJMSummary", [&] { return relief->SaveJMSummary(taxFree.get(), nullptr); }, loaded, errors);

  // A's amounts go: both of A's summaries are invalid until cleared.
  StoreWage("A", "30000", {}, "SAVETYPE=UPDATE;");
  ASSERT_EQ(relief->LoadSummarys(QString(), 0), 0);
  // A's reduction and tax-free summaries both lost their amounts, while B's reduction of 50 still
  // stands, hence two and not three.
  ASSERT_EQ(relief->GetInvalidSummarys()->GetCount(), 2);
  RunUntilItSucceeds(
      "ClearInvalidSummarys", [&] { return relief->ClearInvalidSummarys(); },
      [&] { return QString::number(relief->GetInvalidSummarys()->GetCount()); }, errors);
}

TEST_F(ResidentFaultLoop, DownloadedPoliciesAreDeductedWholeAtEveryFailure) {
  // A's summary is loaded in the schedule before the deduction fills it.
  StoreWage("A", "30000", {{"BQQTKC.SYJKBX", "100"}});
  // B's item has no health deduction, so B has no summary beforehand and the deduction has to work
  // without one.
  StoreWage("B", "30000", {});
  // Both records start with the state '0', and each belongs to one person, so the operation has
  // two persons' data to keep together.
  Execute(QStringLiteral(
      "INSERT INTO Kel_YKYJ_ZBXSYJKBX (KJYWRID, NSRID, XM, ZZLX, ZZHM, SYSBM, NDBF, NDKDKBF, YDBF, YDKDKBF, BDSXRQ, "
      "DKZT) VALUES (12, 'A', 'A', '201', 'IDA', 'SY0001', 3600, 2400, 300, 200, '2024-01-01', '0'), "
      "(12, 'B', 'B', '201', 'IDB', 'SY0002', 1800, 1800, 150, 150, '2024-02-01', '0')"));
  const IntfPtr<IKel_YKYJ_ZBXManager> list = Categories()->GetZBXSYJKBXManager().As<IKel_YKYJ_ZBXManager>();
  ASSERT_TRUE(list);
  IntfPtr<IKel_YKYJ_ZBXItems> records;
  // These record objects stay with the caller and are passed to the deduction, so their states
  // have to return to the old value whenever it fails.
  ASSERT_EQ(list->LoadObjects(records, list->GetQueryCondition().get(), nullptr), 0)
      << list->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(records->GetCount(), 2);
  const IntfPtr<IKel_YKYJ_SYJKBXManager> health = Categories()->GetSYJKBXManager().As<IKel_YKYJ_SYJKBXManager>();
  // Loaded before the loop so that there is a summary in memory to watch; only A's exists at this
  // point.
  ASSERT_EQ(health->LoadSummaryItems(QString(), 0, false), 0);
  ASSERT_EQ(health->GetSummaryItems()->GetCount(), 1);
  // The watched text joins the records' states with the policies of A's summary and starts as
  // "0,0;". A failed pass that has already marked a record, or added a policy to the summary in
  // memory, changes it.
  RunUntilItSucceeds(
      "AutoDeduct", [&] { return list->AutoDeduct(records.get(), QStringLiteral("0101"), nullptr); },
      [&] {
        QStringList states;
        for (int i = 0; i < records->GetCount(); ++i) states << records->GetZBXItem(i)->GetDKZT();
        return states.join(QLatin1Char(',')) + QLatin1Char(';') +
               Policies(health->GetSummaryItems()->GetSummary(0).get());
      },
      [&] { return list->GetErrorInfo()->GetText(); });
  // After the pass that got through, both records are marked and each has become a stored policy,
  // B's included.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_ZBXSYJKBX WHERE DKZT = '1'")), QStringLiteral("2"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SYJKBXB")), QStringLiteral("2"));
}

}  // namespace
