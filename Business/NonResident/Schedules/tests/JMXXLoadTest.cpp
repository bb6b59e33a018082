// Loading a month of the reduction and treaty schedules, the check before
// declaring, the filtered queries and the removal of invalid stored matters.

#include "JMXXTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"

namespace {

// The tests put income rows and stored matters into the database, let Init join them into the
// manager's lists, and read those lists back. A list fetched once is refilled in place by later
// loads, so several tests hold on to one and watch its count change. Because Init answers from
// memory when month and agent are unchanged, rows added in between show up only after FORCEUPDATE
// or after a load that failed. The same lists feed the check before declaring, the filtered
// queries and the removal of invalid matters.
IntfPtr<IKel_FJM_JMSummarys> Reductions(IKel_FJM_JMXXManager& m) {
  IntfPtr<IKel_FJM_JMSummarys> list;
  m.GetJMSESummarys(list);
  return list;
}

IntfPtr<IKel_FJM_SSXDItems> Treaties(IKel_FJM_JMXXManager& m) {
  IntfPtr<IKel_FJM_SSXDItems> list;
  m.GetSSXDItems(list);
  return list;
}

}  // namespace

TEST_F(JMXXTest, AMonthIsBuiltFromTheIncomeRowsAndTheStoredMatters) {
  AddFixtureMonth();
  ASSERT_EQ(manager->Init(kMonth, QStringLiteral("FORCEUPDATE")), 0) << errors->GetText().toStdString();

  // P1's wages: one summary of both rows, holding its stored matters; P3 has no person.
  const IntfPtr<IKel_FJM_JMSummarys> reductions = Reductions(*manager);
  ASSERT_EQ(reductions->GetCount(), 1);
  const IntfPtr<IKel_FJM_JMSummary> wages = reductions->GetItem(0);
  EXPECT_EQ(wages->GetNSRID(), QStringLiteral("P1"));
  // This amount comes from the income rows, while GetItemsJMJE below adds up the stored matters.
  // Both are 200 here, and the summary counts as filled.
  EXPECT_EQ(wages->GetJMJE(), Currency(200));
  EXPECT_EQ(wages->GetJMItems()->GetCount(), 2);
  EXPECT_EQ(wages->GetItemsJMJE(), Currency(200));
  EXPECT_EQ(wages->GetState(), JMState_Filled);

  // Royalties and interest only as treaty matters: one per row, the labour row without FLDBID.
  const IntfPtr<IKel_FJM_SSXDItems> treaties = Treaties(*manager);
  ASSERT_EQ(treaties->Count(), 3);
  QStringList rows;
  // Person, income item and row id are joined into one text, so the comparison also fixes the
  // order of the list. The labour row has no id and ends in a bare slash.
  for (int i = 0; i < treaties->Count(); ++i)
    rows << treaties->GetItem(i)->GetNSRID() + QLatin1Char('/') + treaties->GetItem(i)->GetSDXM() + QLatin1Char('/') +
                treaties->GetItem(i)->GetFLDBID();
  EXPECT_EQ(rows,
            (QStringList{QStringLiteral("P1/0600/"), QStringLiteral("P2/0700/W1"), QStringLiteral("P2/0700/W2")}));
  // W1's stored detail joined its row, which keeps the row's reduced tax.
  EXPECT_EQ(treaties->GetItem(1)->GetSSXDTK(), QStringLiteral("第十条"));
  // The amount is that of the income row; the stored detail supplies the article.
  EXPECT_EQ(treaties->GetItem(1)->GetJMSE(), Currency(40));
  EXPECT_EQ(treaties->GetItem(1)->GetTXZT(), JMState_Filled);

  // P4's matter and the detail of the row gone are invalid.
  IntfPtr<IKel_FJM_JMSummarys> zero;
  // Stored matters that match no income row of the month are kept in lists of their own, with a
  // reduced tax of 0, and do not show up among the reductions.
  manager->GetZeroJMSummarys(zero);
  ASSERT_EQ(zero->GetCount(), 1);
  EXPECT_EQ(zero->GetItem(0)->GetNSRID(), QStringLiteral("P4"));
  EXPECT_EQ(zero->GetItem(0)->GetJMJE(), Currency(0));
  IntfPtr<IKel_FJM_SSXDItems> zeroTreaties;
  manager->GetZeroSSXDItems(zeroTreaties);
  ASSERT_EQ(zeroTreaties->Count(), 1);
  EXPECT_EQ(zeroTreaties->GetItem(0)->GetFLDBID(), QStringLiteral("W9"));

  IntfPtr<IKel_FJM_JMSummarys> taxFree;
  manager->GetMSSDSummarys(taxFree);
  // No tax-free income is in the month, and an empty list has a state of its own, distinct from
  // empty and filled.
  EXPECT_EQ(taxFree->GetState(), JMState_NoEntries);

  // Clearing removes exactly the two invalid rows.
  ASSERT_EQ(manager->ClearZeroList(), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB")), 2);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB WHERE NSRID = 'P4'")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_SSXDSXB")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_SSXDSXB WHERE FLDBID = 'W9'")), 0);
  // These lists were fetched before the clearing, so callers that hold them see them emptied.
  EXPECT_EQ(zero->GetCount(), 0);
  EXPECT_EQ(zeroTreaties->Count(), 0);
}

TEST_F(JMXXTest, AMatterValidAgainAfterTheRowsAreFixedIsNotCleared) {
  AddFixtureMonth();
  ASSERT_EQ(manager->Init(kMonth, QStringLiteral("FORCEUPDATE")), 0);
  IntfPtr<IKel_FJM_JMSummarys> zero;
  manager->GetZeroJMSummarys(zero);
  ASSERT_EQ(zero->GetCount(), 1);
  // P4's stored matter was invalid because this income row was lacking; person and income item are
  // the same as the matter's.
  AddLabourRow(QStringLiteral("P4"), QStringLiteral("0102"), 10);
  ASSERT_EQ(manager->Init(kMonth, QStringLiteral("FORCEUPDATE")), 0);
  // The held list is refilled by the load. If the old entry stayed, the clearing below would
  // delete a matter that is valid again.
  EXPECT_EQ(zero->GetCount(), 0);
  ASSERT_EQ(manager->ClearZeroList(), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Kel_FJM_JMMXB WHERE NSRID = 'P4'")), 1);
}

TEST_F(JMXXTest, InitRereadsOnlyWhenForcedOrForAnotherMonthOrAgent) {
  AddFixtureMonth();
  // The first load needs no option, since nothing has been read yet.
  ASSERT_EQ(manager->Init(kMonth, QString()), 0);
  const IntfPtr<IKel_FJM_JMSummarys> reductions = Reductions(*manager);
  ASSERT_EQ(reductions->GetCount(), 1);
  AddLabourRow(QStringLiteral("P2"), QStringLiteral("0102"), 5);
  // Same month, same agent and no option: the new row is in the table, but the list still shows
  // the earlier load.
  EXPECT_EQ(manager->Init(kMonth, QString()), 0);
  EXPECT_EQ(reductions->GetCount(), 1);
  EXPECT_EQ(manager->Init(kMonth, QStringLiteral("FORCEUPDATE")), 0);
  EXPECT_EQ(reductions->GetCount(), 2);
  // Another agent in the same month also leads to a new read. That agent has no rows, so the held
  // list becomes empty.
  UseAgent(8);
  EXPECT_EQ(manager->Init(kMonth, QString()), 0);
  EXPECT_EQ(reductions->GetCount(), 0);
}

TEST_F(JMXXTest, AFailedQueryFailsInitWhichThenReadsAgain) {
  AddFixtureMonth();
  ASSERT_EQ(manager->Init(kMonth, QString()), 0);
  // Renaming makes the query fail but keeps the rows, so the table can be brought back further
  // down.
  Execute(QStringLiteral("ALTER TABLE Kel_FJM_SSXDSXB RENAME TO Kel_FJM_SSXDSXB_away"));
  EXPECT_EQ(manager->Init(kMonth, QStringLiteral("FORCEUPDATE")), -1);
  EXPECT_EQ(errors->GetText(), QStringLiteral("查询税收协定明细失败。"));
  // The failure is logged exactly once, with the method's name and the full statement.
  EXPECT_TRUE(Counter()
                  .Logged()
                  .filter(QStringLiteral("[TKel_FJM_JMXXManager.GetSSXDMXItemsFromDB]查询税收协定明细失败。"
                                         " SELECT * FROM Kel_FJM_SSXDSXB WHERE KJYWRID = 7"))
                  .size() == 1);
  // The lists are those of the last load.
  EXPECT_EQ(Reductions(*manager)->GetCount(), 1);
  Execute(QStringLiteral("ALTER TABLE Kel_FJM_SSXDSXB_away RENAME TO Kel_FJM_SSXDSXB"));
  AddLabourRow(QStringLiteral("P2"), QStringLiteral("0102"), 5);
  // Without the failure in between, this call would answer from memory and miss the new row. The
  // count of 2 shows that a failed load is not taken as done.
  EXPECT_EQ(manager->Init(kMonth, QString()), 0);
  EXPECT_EQ(errors->GetCount(), 0);
  EXPECT_EQ(Reductions(*manager)->GetCount(), 2);
}

TEST_F(JMXXTest, GetCanDeclareAnswersFromTheDeclarationMonth) {
  // An empty month may be declared.
  EXPECT_TRUE(manager->GetCanDeclare());

  // Summaries without matters.
  AddPerson(QStringLiteral("P1"), QStringLiteral("张一"), QStringLiteral("E1001"));
  // Wages of 100 and author's remuneration (0500) of 50 now have reduced tax but no matters.
  AddLabourRow(QStringLiteral("P1"), QStringLiteral("0102"), 100);
  AddLabourRow(QStringLiteral("P1"), QStringLiteral("0500"), 50);
  ASSERT_EQ(manager->Init(kMonth, QStringLiteral("FORCEUPDATE")), 0);
  EXPECT_FALSE(manager->GetCanDeclare());
  EXPECT_EQ(errors->GetText(), QStringLiteral("减免事项附表未填写，请完成后再进行申报。"));

  // Author's remuneration covered by the catch-all matter alone; asked twice, said once.
  AddStoredMatter(QStringLiteral("P1"), QStringLiteral("0102"), QStringLiteral("SX1"), QStringLiteral("XZ1"), 100);
  // The amount equals the row's 50, yet for this income item the catch-all code on its own does
  // not count as cover, so a mismatch is reported.
  AddStoredMatter(QStringLiteral("P1"), QStringLiteral("0500"), QStringLiteral("SXA031999999"), QStringLiteral("XZ1"),
                  50);
  ASSERT_EQ(manager->Init(kMonth, QStringLiteral("FORCEUPDATE")), 0);
  EXPECT_FALSE(manager->GetCanDeclare());
  EXPECT_FALSE(manager->GetCanDeclare());
  // Each call starts with an empty error list, so asking twice does not double the message.
  EXPECT_EQ(errors->GetCount(), 1);
  EXPECT_EQ(errors->GetText(), QStringLiteral("证照类型[外国护照] 证照号码[E1001] 姓名[张一] "
                                              "原因：[稿酬所得]所得项目的减免税额和减免附表中的减免税额不一致。"));

  // Another declaration month is loaded first; a load that fails answers False.
  UseDeclareMonth(QStringLiteral("202402"));
  // The test does not load February itself; GetCanDeclare does so when the declaration month is
  // not the loaded one.
  EXPECT_TRUE(manager->GetCanDeclare());
  // Going back to the first month makes another load necessary, and only such a load runs into the
  // table dropped next.
  UseDeclareMonth(kMonth);
  Execute(QStringLiteral("DROP TABLE Kel_FJM_JMMXB"));
  EXPECT_FALSE(manager->GetCanDeclare());
  EXPECT_EQ(errors->GetText(), QStringLiteral("查询减免事项明细失败。"));
}

TEST_F(JMXXTest, LoadObjectsFiltersByPersonStateAndWay) {
  AddFixtureMonth();
  AddPerson(QStringLiteral("P5"), QStringLiteral("王五"), QStringLiteral("X2001"));
  // P5's wages have no matters, which gives the state filter an empty summary beside P1's filled
  // one.
  AddLabourRow(QStringLiteral("P5"), QStringLiteral("0102"), 10);
  struct Case {
    const char* Name;
    const char* GH;
    const char* XM;
    const char* ZZHM;
    const char* ZZLX;
    int32_t TXZT;
    int32_t JMFS;
    QStringList Expected;
  };
  // Empty texts and zeros switch a filter off. Employee number, name and document number match on
  // a part of the value, and the document type must be equal.
  const Case cases[] = {
      {"no filter", "", "", "", "", 0, 0, {"P1", "P5"}},
      {"employee number contained", "P5", "", "", "", 0, 0, {"P5"}},
      {"name contained", "", "张", "", "", 0, 0, {"P1"}},
      {"document number contained, case counts", "", "", "e100", "", 0, 0, {}},
      {"document number contained", "", "", "E100", "", 0, 0, {"P1"}},
      {"document type equal", "", "", "", "208", 0, 0, {"P1", "P5"}},
      {"document type other", "", "", "", "201", 0, 0, {}},
      {"state filled", "", "", "", "", JMState_Filled, 0, {"P1"}},
      {"state empty", "", "", "", "", JMState_Empty, 0, {"P5"}},
      {"tax-free way", "", "", "", "", 0, 1, {}},
  };
  IntfPtr<IKel_FJM_JMSummarys> found;
  // One result list serves all the cases, so LoadObjects has to replace its content and not append
  // to it.
  manager->NewJMSummarys(found);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    IntfPtr<IKel_FJM_JMQueryCondition> condition;
    manager->NewQueryCondition(condition);
    condition->SetGH(QString::fromUtf8(c.GH));
    condition->SetXM(QString::fromUtf8(c.XM));
    condition->SetZZHM(QString::fromUtf8(c.ZZHM));
    condition->SetZZLX(QString::fromUtf8(c.ZZLX));
    condition->SetTXZT(c.TXZT);
    condition->SetJMFS(c.JMFS);
    ASSERT_EQ(manager->LoadObjects(condition.get(), found.get(), nullptr), 0);
    QStringList ids;
    for (int i = 0; i < found->GetCount(); ++i) ids << found->GetItem(i)->GetNSRID();
    EXPECT_EQ(ids, c.Expected);
  }
  // The entries are the manager's own.
  EXPECT_EQ(found->GetCount(), 0);
  IntfPtr<IKel_FJM_JMQueryCondition> none;
  manager->NewQueryCondition(none);
  ASSERT_EQ(manager->LoadObjects(none.get(), found.get(), nullptr), 0);
  // The pointers are equal, so changing an entry of the result changes the manager's own list as
  // well.
  EXPECT_EQ(found->GetItem(0).get(), Reductions(*manager)->GetItem(0).get());

  IntfPtr<IKel_FJM_SSXDItems> treaties;
  manager->NewSSXDItems(treaties);
  // The condition without filters is reused: the name matches P2, who has the treaty rows W1 and
  // W2.
  none->SetXM(QStringLiteral("李"));
  ASSERT_EQ(manager->LoadSSXDObjects(none.get(), treaties.get(), nullptr), 0);
  EXPECT_EQ(treaties->Count(), 2);
  none->SetTXZT(JMState_Empty);
  ASSERT_EQ(manager->LoadSSXDObjects(none.get(), treaties.get(), nullptr), 0);
  // W1 is filled through its stored detail, so W2 alone remains. The list held two entries before,
  // so it was replaced here too.
  EXPECT_EQ(treaties->Count(), 1);
}

TEST_F(JMXXTest, QuotesInValuesAreStoredAndReadBack) {
  // The person id, name, document number, row id, codes and article all contain an apostrophe,
  // which would end a text literal if a statement were put together without escaping it.
  AddPerson(QStringLiteral("P'1"), QStringLiteral("O'Brien"), QStringLiteral("E'1"));
  AddLabourRow(QStringLiteral("P'1"), QStringLiteral("0102"), 10);
  AddOtherRow(QStringLiteral("W'1"), QStringLiteral("P'1"), QStringLiteral("0700"), 10);
  ASSERT_EQ(manager->Init(kMonth, QStringLiteral("FORCEUPDATE")), 0) << errors->GetText().toStdString();
  const IntfPtr<IKel_FJM_JMSummary> summary =
      NewSummary(*manager, QStringLiteral("P'1"), QStringLiteral("0102"), 10, {{"SX'1", "XZ'1", 10}});
  ASSERT_EQ(manager->SaveObject(summary.get(), QString()), 0) << errors->GetText().toStdString();
  const IntfPtr<IKel_FJM_SSXDItem> treaty = Treaties(*manager)->GetItem(0);
  treaty->SetSSXDTK(QStringLiteral("第'十条"));
  ASSERT_EQ(manager->SaveSSXDObject(treaty.get(), QString()), 0) << errors->GetText().toStdString();

  // Forcing a load makes the comparison use what the tables return and not the objects edited
  // above.
  ASSERT_EQ(manager->Init(kMonth, QStringLiteral("FORCEUPDATE")), 0);
  const IntfPtr<IKel_FJM_JMSummary> read = Reductions(*manager)->GetItem(0);
  ASSERT_EQ(read->GetJMItems()->GetCount(), 1);
  EXPECT_EQ(read->GetJMItems()->GetItem(0)->GetJMSX(), QStringLiteral("SX'1"));
  EXPECT_EQ(Treaties(*manager)->GetItem(0)->GetSSXDTK(), QStringLiteral("第'十条"));
  // The stored detail found its income row again by an id that contains a quote.
  EXPECT_EQ(Treaties(*manager)->GetItem(0)->GetFLDBID(), QStringLiteral("W'1"));
}
