// Batches, levy items and agreements in the manager's tables; the storing
// steps run on a manager of the test's own, inside the test's transaction.

#include "TaxPayTestSupport.h"

namespace {

// Batch builds objects that are not stored yet, and Lines reads the stored rows back with plain
// SQL, so a test can compare what went in with what the table holds without relying on the
// manager's own loading.
class TaxPayTables : public TaxPayStepsTest {
 protected:
  // A batch of the declaration with one levy line per amount.
  IntfPtr<ITaxPayG3PCItem> Batch(ITaxPayG3PCItems& list, const QString& wysbh, std::initializer_list<double> taxes) {
    const IntfPtr<ITaxPayG3PCItem> batch = list.Add();
    batch->SetWYSBH(wysbh);
    batch->SetYZPZXH(QStringLiteral("YZ") + wysbh);
    batch->SetSDYF(QStringLiteral("202403"));
    batch->SetBBLB(QStringLiteral("SB0703"));
    batch->SetJKQX(EncodeDate(2024, 4, 15));
    int line = 0;
    for (double tax : taxes) {
      const IntfPtr<ITaxPayG3ZSPMItem> item = batch->GetZSPMItems()->Add();
      item->SetYZPZMXXH(++line);
      item->SetYBTSE(Currency(tax));
      item->SetSL(Currency(3));
    }
    return batch;
  }
  // Gives the stored levy lines as "number:tax" in line order, so {10, 20} reads "1:10 2:20";
  // without rows the text is empty.
  QString Lines(const QString& wysbh) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    // EXPECT instead of ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(query->OpenSQL(
        QStringLiteral("SELECT YZPZMXXH, YBTSE FROM JKMX WHERE KJYWRID = 7 AND WYSBH = '%1' ORDER BY YZPZMXXH")
            .arg(wysbh)));
    QStringList lines;
    for (; !query->Eof(); query->Next())
      lines << QStringLiteral("%1:%2").arg(query->Fields(0)->AsInteger()).arg(query->Fields(1)->AsFloat());
    return lines.join(u' ');
  }
};

TEST_F(TaxPayTables, BatchesStoredTwiceKeepExactlyTheirCurrentLevyItems) {
  const IntfPtr<ITaxPayG3PCItems> list = manager->NewPCItems();
  const IntfPtr<ITaxPayG3PCItem> a = Batch(*list, QStringLiteral("W1"), {10, 20});
  Batch(*list, QStringLiteral("W2"), {5});
  const IntfPtr<ITaxPayG3XYItem> agreement = manager->NewXYItems()->NewItem();
  agreement->SetSFXYH(QStringLiteral("XY1"));

  // Both stores share one transaction, so the second has to replace rows that the first wrote but
  // that are not committed yet.
  ASSERT_TRUE(GetDBMechanism()->BeginTransaction());
  ASSERT_EQ(manager->UpdateJKZB(*list, agreement.get()), 0) << ErrorText();
  // Removes the line with 10 while the other keeps its number 2. A second store that only added or
  // updated rows would leave "1:10" behind, which the check for exactly "2:20" would show.
  a->GetZSPMItems()->Delete(0);
  a->SetJKXX(QStringLiteral("缴款成功"));
  ASSERT_EQ(manager->UpdateJKZB(*list, nullptr), 0) << ErrorText();
  ASSERT_TRUE(GetDBMechanism()->Commit());

  EXPECT_EQ(Lines(QStringLiteral("W1")), QStringLiteral("2:20"));
  EXPECT_EQ(Lines(QStringLiteral("W2")), QStringLiteral("1:5"));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM JKZB WHERE KJYWRID = 7")), 2);
  // Only W1 was given this text, so one row matches, and it must still carry XY1 from the first
  // store.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM JKZB WHERE JKXX = '缴款成功' AND SFXYH = 'XY1'")), 1)
      << "without an agreement the stored number stays";

  // Paid again with another agreement: the history names the account used.
  const IntfPtr<ITaxPayG3XYItem> other = manager->NewXYItems()->NewItem();
  other->SetSFXYH(QStringLiteral("XY2"));
  ASSERT_EQ(manager->UpdateJKZB(*list, other.get()), 0) << ErrorText();
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM JKZB WHERE SFXYH = 'XY2'")), 2);
}

// W4 gets a batch but no declaration row. Its month 202403 would fit the range below, so its
// absence there shows that a batch without its declaration is left out.
TEST_F(TaxPayTables, LoadedBatchesFollowTheConditionAndTheirDeclarations) {
  // Stored batches of four declarations; the one of W4 is gone.
  AddDeclaration({.table = "Kel_FJM_SBZB",
                  .month = "202401",
                  .wysbh = "W1",
                  .kkfkbz = KKFKBZ_Processing,
                  .ybtse = 300,
                  .ykjse = 120});
  AddDeclaration({.table = "Kel_FJM_SBZB", .month = "202402", .wysbh = "W2", .kkfkbz = KKFKBZ_Deducted, .ybtse = 50});
  AddDeclaration({.table = "Kel_YKYJ_SBZB", .month = "202403", .wysbh = "W3", .ybtse = 70});
  const IntfPtr<ITaxPayG3PCItems> list = manager->NewPCItems();
  for (const char* wysbh : {"W1", "W2", "W3", "W4"}) Batch(*list, QString::fromLatin1(wysbh), {1});
  // Batch gives every batch the month 202403, so the first two are moved to the months of their
  // declarations; W3 and W4 keep 202403.
  list->GetItem(1)->SetSDYF(QStringLiteral("202402"));
  list->GetItem(0)->SetSDYF(QStringLiteral("202401"));
  ASSERT_EQ(manager->UpdateJKZB(*list, nullptr), 0) << ErrorText();

  const IntfPtr<ITaxPayG3PCQueryCondition> reset = manager->NewPCQueryCondition();
  reset->Reset();
  // The batches are built without a payment state. The state condition can therefore only tell W1
  // from the others by the KKFKBZ of its declaration row.
  const IntfPtr<ITaxPayG3PCQueryCondition> waiting = manager->NewPCQueryCondition();
  waiting->SetJKZT(KKFKBZ_Processing);
  struct TCase {
    const char* name;
    IntfPtr<ITaxPayG3PCQueryCondition> condition;
    const char* found;
  };
  // The range deliberately mixes the two spellings of a month, 2024-02 and 202403. Both ends are
  // inclusive: W2 in 202402 and W3 in 202403 are found, W1 in 202401 is not.
  const TCase cases[] = {
      {"both months empty", manager->NewPCQueryCondition(), "W1 W2 W3"},
      {"reset: every state", reset, "W1 W2 W3"},
      {"none at all", nullptr, "W1 W2 W3"},
      {"state 5 only", waiting, "W1"},
      {"a range", Months(QStringLiteral("2024-02"), QStringLiteral("202403")), "W2 W3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    IntfPtr<ITaxPayG3PCItems> loaded;
    ASSERT_EQ(Manager()->LoadObjects(c.condition.get(), loaded, nullptr), 0) << ErrorText();
    QStringList numbers;
    for (int i = 0; i < loaded->GetCount(); ++i) numbers << loaded->GetItem(i)->GetWYSBH();
    // Sorted because the test makes no demand on the order in which batches are loaded.
    numbers.sort();
    EXPECT_EQ(numbers.join(u' '), QString::fromLatin1(c.found));
  }

  IntfPtr<ITaxPayG3PCItems> loaded;
  ASSERT_EQ(Manager()->LoadObjects(waiting.get(), loaded, nullptr), 0);
  // The state condition leaves only W1, so item 0 is its batch. The amounts 300 and 120 come from
  // the declaration row, while the due date and the single levy line come from the stored batch.
  const IntfPtr<ITaxPayG3PCItem> batch = loaded->GetItem(0);
  EXPECT_EQ(batch->GetYBTSE(), Currency(300)) << "the record's tax, not the levy lines'";
  EXPECT_EQ(batch->GetSJSE(), Currency(120));
  EXPECT_EQ(batch->GetJKZT(), KKFKBZ_Processing);
  EXPECT_EQ(batch->GetJKQX(), EncodeDate(2024, 4, 15));
  EXPECT_EQ(batch->GetZSPMItems()->GetCount(), 1);
}

TEST_F(TaxPayTables, AgreementsAreReplacedWholeAndReadBackByAgent) {
  const IntfPtr<ITaxPayG3XYItems> list = manager->NewXYItems();
  for (const char* number : {"X1", "X2"}) {
    const IntfPtr<ITaxPayG3XYItem> item = list->Add();
    item->SetSFXYH(QString::fromLatin1(number));
    item->SetSFXYZTDM(QStringLiteral("02"));
    // The quote would end an SQL text literal early if it were pasted in as it is; the account has
    // to come back unchanged.
    item->SetJKZH(QStringLiteral("6222'01"));
    item->SetGXSJ(EncodeDate(2024, 4, 1));
  }
  ASSERT_EQ(manager->UpdateSFXY(*list), 0) << ErrorText();
  // The second store passes a list with X2 alone, so the row of X1 must disappear: the table
  // follows the list as a whole and is not merged with it.
  list->Delete(0);
  ASSERT_EQ(manager->UpdateSFXY(*list), 0) << ErrorText();
  IntfPtr<ITaxPayG3XYItems> loaded;
  ASSERT_EQ(Manager()->LoadXYObjects(loaded, nullptr, nullptr), 0) << ErrorText();
  ASSERT_EQ(loaded->GetCount(), 1);
  EXPECT_EQ(loaded->GetItem(0)->GetSFXYH(), QStringLiteral("X2"));
  EXPECT_EQ(loaded->GetItem(0)->GetJKZH(), QStringLiteral("6222'01"));
  EXPECT_TRUE(loaded->GetItem(0)->GetSFYX());
  EXPECT_EQ(loaded->GetItem(0)->GetGXSJ(), EncodeDate(2024, 4, 1));

  // A batch resolves its agreement from the table.
  const IntfPtr<ITaxPayG3PCItem> batch = manager->NewPCItems()->Add();
  batch->SetSFXYH(QStringLiteral("X2"));
  ASSERT_TRUE(batch->GetSFXY());
  EXPECT_EQ(batch->GetSFXY()->GetJKZH(), QStringLiteral("6222'01"));

  IntfPtr<ITaxPayG3XYItems> other;
  EXPECT_EQ(Manager()->LoadXYObjectsEx(QStringLiteral("8"), other, nullptr, nullptr), 0);
  EXPECT_EQ(other->GetCount(), 0) << "another agent's";
  // An agent without agreements gives 0 and an empty list, but text that is not a plain number is
  // answered with -1. Used as a condition, "7 OR 1=1" would match the rows of every agent.
  for (const char* refused : {"", "7 OR 1=1", "x"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(Manager()->LoadXYObjectsEx(QString::fromLatin1(refused), other, nullptr, nullptr), -1);
  }
}

}  // namespace
