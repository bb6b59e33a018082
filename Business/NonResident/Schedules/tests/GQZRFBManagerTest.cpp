// The equity-transfer schedule manager on a seeded month: loading and
// matching, saving and deleting, and the check before declaring.

#include "GQZRFBTestSupport.h"

#include "Platform/DateTimeText.h"

// Runs the schedule manager against a seeded database and compares its lists, return codes and
// error texts with the rows left in the three schedule tables. Init matches stored schedules with
// the month's income rows: matches and newly made schedules go to items, stored ones without a
// usable income row or person to invalid. SaveObject and SaveObjects then write or delete by the
// schedule's keys, and GetCanDeclare loads the month itself where needed. The lists are shared
// with the manager, so a test that calls Init again has to fetch its schedules anew.
TEST_F(GQZRFBTest, AMonthIsItsStoredSchedulesThenANewOneForEachIncomeRowWithout) {
  AddSeededMonth();
  ASSERT_TRUE(transfers->Init(QString(), nullptr)) << transferErrors->GetText().toStdString();

  // W1 is stored and W2 is new. W5 belongs to P1 too, but its income item is 0700 instead of
  // kEquity, so it gets no schedule.
  ASSERT_EQ(items->GetCount(), 2);
  const IntfPtr<IFJM_GQZR_Item> stored = items->GetItem(0);
  EXPECT_EQ(stored->GetGQZRWYID(), QStringLiteral("W1"));
  EXPECT_EQ(stored->GetTag(), 0);
  EXPECT_EQ(stored->GetXM(), QStringLiteral("张一")) << "the stored NSRID links the person";
  EXPECT_EQ(stored->GetGQZRGRSDSSBLX(), 1);
  EXPECT_EQ(stored->GetBTZQYZCZB(), Currency(1000.5));
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd", stored->GetGQZRSJ()), QStringLiteral("2024-01-15"));
  ASSERT_EQ(Terms(*stored)->GetCount(), 2);
  EXPECT_EQ(Terms(*stored)->GetItem(0)->GetZRHTBH(), QStringLiteral("HT-01"));
  EXPECT_EQ(Terms(*stored)->GetItem(1)->GetZRHTBH(), QStringLiteral("HT-02"));
  EXPECT_TRUE(Terms(*stored)->GetItem(0)->GetSFFQDYNS());
  EXPECT_EQ(Terms(*stored)->GetItem(0)->GetGQZRFE(), Currency(12.5));
  ASSERT_EQ(Transferees(*stored)->GetCount(), 1);
  EXPECT_EQ(Transferees(*stored)->GetItem(0)->GetSRFLX(), 1);

  const IntfPtr<IFJM_GQZR_Item> fresh = items->GetItem(1);
  EXPECT_EQ(fresh->GetGQZRWYID(), QStringLiteral("W2"));
  // A new schedule takes agent, month and person from its context and income row, so that it can
  // be saved without further keys.
  EXPECT_EQ(fresh->GetKJYWRID(), kAgent);
  EXPECT_EQ(fresh->GetSDYF(), kMonth);
  EXPECT_EQ(fresh->GetNSRID(), QStringLiteral("P1"));
  EXPECT_EQ(Terms(*fresh)->GetCount(), 0);
  EXPECT_EQ(items->GetPersonCount(), 1) << "two schedules of one person";

  // W3's person is missing, W9's row is gone; W4 (an abnormal person) has no stored schedule.
  ASSERT_EQ(invalid->GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const IntfPtr<IFJM_GQZR_Item> schedule = invalid->GetItem(i);
    SCOPED_TRACE(schedule->GetGQZRWYID().toStdString());
    // The tag is the position of the income row, and -1 stands for a schedule without a match. Its
    // terms are not loaded either, although W3 has the stored term HT-03.
    EXPECT_EQ(schedule->GetTag(), -1);
    EXPECT_EQ(Terms(*schedule)->GetCount(), 0);
    EXPECT_EQ(Transferees(*schedule)->GetCount(), 0);
  }
  QStringList invalidKeys{invalid->GetItem(0)->GetGQZRWYID(), invalid->GetItem(1)->GetGQZRWYID()};
  // Sorted because the order within the invalid list is not part of the check.
  invalidKeys.sort();
  EXPECT_EQ(invalidKeys, (QStringList{QStringLiteral("W3"), QStringLiteral("W9")}));

  // Deleting the invalid ones removes their rows from all three tables and nothing else.
  ASSERT_EQ(transfers->SaveObjects(invalid.get(), true, nullptr), 0) << transferErrors->GetText().toStdString();
  for (const char* wyid : {"W3", "W9"})
    for (const char* table : {"Kel_FJM_GQZRFB", "Kel_FJM_GQZR_CRFMXB", "Kel_FJM_GQZR_SRFMXB"})
      EXPECT_EQ(Rows(table, QLatin1String(wyid)), 0) << wyid << " " << table;
  EXPECT_EQ(Rows("Kel_FJM_GQZRFB", QStringLiteral("W1")), 1);
  EXPECT_EQ(Rows("Kel_FJM_GQZR_CRFMXB", QStringLiteral("W1")), 2);
}

TEST_F(GQZRFBTest, ASavedScheduleReplacesItsRowsAndReadsBackUnchanged) {
  AddSeededMonth();
  ASSERT_TRUE(transfers->Init(QString(), nullptr));
  const IntfPtr<IFJM_GQZR_Item> schedule = items->GetItem(1);
  // Values that would change a statement pasted together from them.
  const QString contract = QStringLiteral("HT'01; DELETE FROM Kel_FJM_GQZRFB; --");
  Fill(*schedule, contract);
  Transferees(*schedule)->GetItem(0)->SetBZ(QStringLiteral("第一行\r\n第二行'"));
  Terms(*schedule)->GetItem(0)->SetBZ(QStringLiteral("备注'; DROP TABLE Kel_FJM_GQZR_SRFMXB; --"));
  ASSERT_EQ(transfers->SaveObject(schedule.get(), false), 0) << transferErrors->GetText().toStdString();
  EXPECT_EQ(Rows("Kel_FJM_GQZRFB", QStringLiteral("W1")), 1) << "the tables keep their rows";

  // The reference keeps the saved object alive while Init rebuilds the list, so that it can be
  // compared with the one read back.
  const IntfPtr<IFJM_GQZR_Item> saved = schedule;
  ASSERT_TRUE(transfers->Init(QString(), nullptr));
  ASSERT_EQ(items->GetCount(), 2);
  const IntfPtr<IFJM_GQZR_Item> read = items->GetItem(items->IndexOfGQZRWYID(QStringLiteral("W2")));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetTag(), 1) << "a stored schedule's tag is its income row's position";
  // The tag is given when loading and is not entered data, so it is brought into line before the
  // comparison.
  saved->SetTag(read->GetTag());
  EXPECT_TRUE(read->IsEqual(saved.get())) << "the schedule, its terms and transferees as saved";
  EXPECT_EQ(Terms(*read)->GetItem(0)->GetZRHTBH(), contract);
  EXPECT_EQ(Transferees(*read)->GetItem(0)->GetBZ(), QStringLiteral("第一行\r\n第二行'"));
  // AddTerm sets no NSRID; the value comes from saving the schedule.
  EXPECT_EQ(Terms(*read)->GetItem(0)->GetNSRID(), QStringLiteral("P1")) << "stamped with the schedule's keys";

  // Saved again with one term fewer, the term's row is gone.
  const IntfPtr<IFJM_GQZR_Item> w1 = items->GetItem(items->IndexOfGQZRWYID(QStringLiteral("W1")));
  ASSERT_EQ(Terms(*w1)->GetCount(), 2);
  // Removes HT-01. A save that merely inserted or updated rows would leave it in the table, and
  // the count below would be 2.
  Terms(*w1)->Delete(0);
  ASSERT_EQ(transfers->SaveObject(w1.get(), false), 0) << transferErrors->GetText().toStdString();
  EXPECT_EQ(Rows("Kel_FJM_GQZR_CRFMXB", QStringLiteral("W1")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_GQZR_CRFMXB WHERE ZRHTBH = 'HT-02'")), 1);
  EXPECT_EQ(Rows("Kel_FJM_GQZRFB", QStringLiteral("W1")), 1) << "replaced, not doubled";
}

TEST_F(GQZRFBTest, AFailingScheduleOfAListKeepsItsRowsWhileTheOthersAreSaved) {
  AddSeededMonth();
  ASSERT_TRUE(transfers->Init(QString(), nullptr));
  const IntfPtr<IFJM_GQZR_Item> second = items->GetItem(1);
  Fill(*second, QStringLiteral("OLD"));
  // Saved once so that W2 has rows in the tables which the later failure could damage.
  ASSERT_EQ(transfers->SaveObject(second.get(), false), 0) << transferErrors->GetText().toStdString();
  // In SQLite, RAISE(ABORT) undoes just the failing statement. Earlier statements of the same save
  // are undone only if the manager rolls back.
  Execute(
      QStringLiteral("CREATE TRIGGER RefuseBad BEFORE INSERT ON Kel_FJM_GQZR_CRFMXB WHEN NEW.ZRHTBH = 'BAD' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

  IntfPtr<IFJM_GQZR_Items> list;
  transfers->NewItems(list);
  IntfPtr<IFJM_GQZR_Item> third;
  transfers->NewItem(third);
  third->SetSDYF(kMonth);
  // W7 has no income row. Saving needs just the keys set here and the agent that a new item
  // already has.
  third->SetGQZRWYID(QStringLiteral("W7"));
  third->SetNSRID(QStringLiteral("P1"));
  Fill(*third, QStringLiteral("HT-07"));
  Terms(*second)->GetItem(0)->SetZRHTBH(QStringLiteral("BAD"));
  // Changed along with the term, so that the old name found afterwards shows that the transferee
  // rows were kept too.
  Transferees(*second)->GetItem(0)->SetKJYWRMC(QStringLiteral("新名称"));
  list->Add(items->GetItem(0).get());
  // The failing schedule stands in the middle: W1 before it must stay saved, and W7 after it must
  // still be reached.
  list->Add(second.get());
  list->Add(third.get());

  // The result is 0 when the whole list succeeds, 1 when a part of it fails and -1 when nothing is
  // saved. The summary line with the counts is added for the partial result.
  EXPECT_EQ(transfers->SaveObjects(list.get(), false, nullptr), 1);
  EXPECT_EQ(ErrorTexts(), (QStringList{kDatabaseFailure, QStringLiteral("共处理【3】条数据，其中成功【2】。")}));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_GQZR_CRFMXB WHERE GQZRWYID = 'W2' AND ZRHTBH = 'OLD'")),
            1);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kel_FJM_GQZR_SRFMXB WHERE GQZRWYID = 'W2' AND "
                                 "KJYWRMC = '受让人'")),
            1)
      << "the failed schedule's rows as they were";
  EXPECT_EQ(Rows("Kel_FJM_GQZR_CRFMXB", QStringLiteral("W7")), 1);
  EXPECT_EQ(Rows("Kel_FJM_GQZR_CRFMXB", QStringLiteral("W1")), 2);

  // Every schedule failing is a failure of the list.
  IntfPtr<IFJM_GQZR_Items> failing;
  transfers->NewItems(failing);
  failing->Add(second.get());
  EXPECT_EQ(transfers->SaveObjects(failing.get(), false, nullptr), -1);
  EXPECT_EQ(ErrorTexts(), QStringList{kDatabaseFailure});
}

TEST_F(GQZRFBTest, NothingToSaveIsRefusedBeforeTheDatabase) {
  // Armed so that database steps are counted; the zero read below shows that the calls were
  // refused before reaching it.
  ArmDatabaseFault(1);
  EXPECT_EQ(transfers->SaveObject(nullptr, false), -1);
  EXPECT_EQ(ErrorTexts(), QStringList{QStringLiteral("待保存数据不能为空。")});
  IntfPtr<IFJM_GQZR_Items> empty;
  transfers->NewItems(empty);
  EXPECT_EQ(transfers->SaveObjects(empty.get(), false, nullptr), -1);
  EXPECT_EQ(transfers->SaveObjects(nullptr, true, nullptr), -1);
  EXPECT_EQ(ErrorTexts(), QStringList{QStringLiteral("待保存数据不能为空。")}) << "each operation starts empty";
  EXPECT_EQ(DatabaseFaultSteps(), 0);
  ArmDatabaseFault(0);
  EXPECT_FALSE(GetDBMechanism()->InTransaction());
}

TEST_F(GQZRFBTest, GetCanDeclareNamesEverySchedulePassingNoCheck) {
  AddSeededMonth();
  // W1 has a transferee for HT-01 only. With the term HT-02 left in place, the schedule would fail
  // the check that each term has a transferee.
  Execute(QStringLiteral("DELETE FROM Kel_FJM_GQZR_CRFMXB WHERE GQZRWYID = 'W1' AND ZRHTBH = 'HT-02'"));
  EXPECT_FALSE(transfers->GetCanDeclare()) << "the empty list is loaded first";
  ASSERT_EQ(items->GetCount(), 2);
  EXPECT_EQ(transferErrors->GetCode(), 1);
  const QString text = transferErrors->GetText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("证照类型[外国护照] 证照号码[E1001] 姓名[张一] 原因：")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("出让方信息未填写。"))) << "the new, empty W2";
  EXPECT_EQ(text.count(QStringLiteral("证照类型[")), 1) << "the stored W1 passes";

  Fill(*items->GetItem(1), QStringLiteral("HT-02"));
  ASSERT_EQ(transfers->SaveObject(items->GetItem(1).get(), false), 0);
  EXPECT_TRUE(transfers->GetCanDeclare()) << transferErrors->GetText().toStdString();
  EXPECT_EQ(transferErrors->GetCount(), 0);

  // Another month is loaded anew: it has no schedules.
  UseDeclareMonth(QStringLiteral("202402"));
  // A month without schedules may be declared.
  EXPECT_TRUE(transfers->GetCanDeclare());
  EXPECT_EQ(items->GetCount(), 0);

  // Going back to the first month forces a new load, which then runs into the renamed table.
  UseDeclareMonth(kMonth);
  Execute(QStringLiteral("ALTER TABLE Kel_FJM_FLDSDB RENAME TO Kel_FJM_FLDSDB_Gone"));
  EXPECT_FALSE(transfers->GetCanDeclare());
  EXPECT_EQ(ErrorTexts(), QStringList{kDatabaseFailure});
  EXPECT_FALSE(transfers->Init(QString(), nullptr));
  // The name is restored so that whatever uses the table next finds it again.
  Execute(QStringLiteral("ALTER TABLE Kel_FJM_FLDSDB_Gone RENAME TO Kel_FJM_FLDSDB"));
}
