// Saving resident items: a list stores all of its items or none, an insert
// of a stored key updates it, the month's rows go at once, a caller's
// transaction holds the save, a declared month refuses it, and search texts
// are matched as texts.

#include "ResidentTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"

namespace {

// Works on the employees A and B and the wage manager that ResidentWagesTest prepares.
class ResidentSaveTest : public ResidentWagesTest {
 protected:
  // Counts the whole table, whatever the agent, month or kind, so rows that a test plants with
  // Execute count as well.
  QString Rows() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_GZXJB")); }
};

// The good item stands first in the list, so a save that stored item by item would already have
// written it when the item with income -1 fails.
TEST_F(ResidentSaveTest, AListWithOneFailingItemStoresNothingAndMarksNoItemSaved) {
  const IntfPtr<IKel_YKYJ_TaxItem> good = NewItem(*wages, QStringLiteral("A"), QStringLiteral("8000"));
  const IntfPtr<IKel_YKYJ_TaxItem> bad = NewItem(*wages, QStringLiteral("B"), QStringLiteral("-1"));
  const IntfPtr<IKel_YKYJ_TaxItems> list = ListOf(*wages, {good.get(), bad.get()});
  EXPECT_EQ(wages->SaveObjects(list.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr), -1);
  EXPECT_EQ(Rows(), QStringLiteral("0"));
  // The good item must not be marked either: a SAVERESULT on it would report a row that is not in
  // the table.
  EXPECT_TRUE(good->GetTagValue(QStringLiteral("SAVERESULT")).isEmpty());
  EXPECT_TRUE(bad->GetTagValue(QStringLiteral("SAVERESULT")).isEmpty());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SBZB")), QStringLiteral("0"));

  // Only the failing item is corrected and the same list is saved again, so the refused save must
  // have left both items in a state that can still be inserted.
  bad->SetSRE(Currency(100));
  ASSERT_EQ(wages->SaveObjects(list.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr), 0)
      << wages->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(Rows(), QStringLiteral("2"));
}

TEST_F(ResidentSaveTest, AnInsertOfAStoredKeyUpdatesItsRow) {
  const IntfPtr<IKel_YKYJ_TaxItem> first = NewItem(*wages, QStringLiteral("A"), QStringLiteral("8000"));
  ASSERT_EQ(wages->SaveTaxItem(first.get(), QStringLiteral("SAVETYPE=INSERT;")), 0);
  // A second object with the key of the stored row: same person, month and kind, but income 9000
  // instead of 8000.
  const IntfPtr<IKel_YKYJ_TaxItem> again = NewItem(*wages, QStringLiteral("A"), QStringLiteral("9000"));
  EXPECT_EQ(wages->VerifyTaxItem(again.get(), QStringLiteral("SAVETYPE=INSERT;")), 0)
      << again->GetVerifyInfo().toStdString();
  // The check alone already turns the item's SAVETYPE into UPDATE, although the option passed in
  // says INSERT.
  EXPECT_EQ(again->GetTagValue(QStringLiteral("SAVETYPE")), QStringLiteral("UPDATE"));
  ASSERT_EQ(wages->SaveTaxItem(again.get(), QStringLiteral("SAVETYPE=INSERT;")), 0)
      << wages->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(Rows(), QStringLiteral("1"));
  // Compared as a number, so the test does not depend on how the database writes 9000 as text.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SRE FROM Kel_YKYJ_GZXJB")).toDouble(), 9000);
}

TEST_F(ResidentSaveTest, TheMonthsRowsOfTheKindAreDeletedAtOnce) {
  // The smart pointers made inside this call live until the whole statement ends, so the raw
  // pointers taken with get() stay valid while the list is saved.
  ASSERT_EQ(wages->SaveObjects(ListOf(*wages, {NewItem(*wages, QStringLiteral("A"), QStringLiteral("1")).get(),
                                               NewItem(*wages, QStringLiteral("B"), QStringLiteral("2")).get()})
                                   .get(),
                               QStringLiteral("SAVETYPE=INSERT;"), nullptr),
            0);
  // A row of the month before, for the same agent, person and kind. It is the one that must
  // survive, which shows that the delete is limited to the current month.
  Execute(QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM) VALUES (12, 'A', '202402', '0101')"));
  // No list is needed here: DELFFYF works on the month, not on items. Three rows become one.
  ASSERT_EQ(wages->SaveObjects(nullptr, QStringLiteral("SAVETYPE=DELFFYF;"), nullptr), 0)
      << wages->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(Rows(), QStringLiteral("1"));
  // The month's row in Kel_YKYJ_SBZB has to remain with SBRS at 0. A missing row would give an
  // empty text and fail the comparison.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SBRS FROM Kel_YKYJ_SBZB WHERE SDYF = '202403'")), QStringLiteral("0"));
}

TEST_F(ResidentSaveTest, InsideACallersTransactionTheRollbackLeavesNothing) {
  // Planted before the transaction begins, so the later rollback must leave this row in place.
  Execute(
      QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE) VALUES (12, 'A', '202403', "
                     "'0101', 5000)"));
  const IntfPtr<IDBMechanism> db = GetDBMechanism();
  ASSERT_TRUE(db->BeginTransaction());
  IntfPtr<IKel_YKYJ_TaxQueryCondition> condition;
  wages->NewQueryCondition(condition);
  condition->SetSDXM(QStringLiteral("0101"));
  condition->SetSDYFQ(QStringLiteral("202403"));
  condition->SetSDYFZ(QStringLiteral("202403"));
  IntfPtr<IKel_YKYJ_TaxItems> items;
  ASSERT_EQ(wages->LoadObjects(items, true, condition.get(), nullptr, nullptr), 0);
  ASSERT_EQ(items->GetCount(), 1);
  // The list now mixes a loaded item with a new one. Saved with INSERT it must give two rows, not
  // three, so the loaded item may not be inserted again.
  items->AddTaxItem(NewItem(*wages, QStringLiteral("B"), QStringLiteral("6000")).get());
  ASSERT_EQ(wages->SaveObjects(items.get(), QStringLiteral("SAVETYPE=INSERT;"), nullptr), 0)
      << wages->GetErrorInfo()->GetText().toStdString();
  // The save must neither commit nor end a transaction that it did not begin, or the rollback
  // below would have nothing to undo.
  EXPECT_TRUE(db->InTransaction());
  EXPECT_EQ(Rows(), QStringLiteral("2"));
  ASSERT_TRUE(db->Rollback());
  EXPECT_EQ(Rows(), QStringLiteral("1"));
  // The save's entry in Kel_YKYJ_SBZB belongs to the same transaction and goes with it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SBZB")), QStringLiteral("0"));
}

TEST_F(ResidentSaveTest, ADeclaredMonthRefusesSavesAndDeletes) {
  Execute(QStringLiteral("INSERT INTO Kel_YKYJ_SBZB (KJYWRID, SDYF, SBCS, SBBZ) VALUES (12, '202403', 1, 2)"));
  // The row above was written directly to the table, past the declare manager, so the manager is
  // reset before the first save.
  Categories()->GetDeclareManager()->ReSet();
  const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*wages, QStringLiteral("A"), QStringLiteral("8000"));
  // Storing and deleting by month take different options, and both must be refused with the same
  // message.
  for (const char* option : {"SAVETYPE=INSERT;", "SAVETYPE=DELFFYF;"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(wages->SaveObjects(ListOf(*wages, {item.get()}).get(), QLatin1String(option), nullptr), -1);
    EXPECT_EQ(wages->GetErrorInfo()->GetText(), QStringLiteral("您本月[2024年03月]数据已经申报，不能修改明细数据！"));
  }
  EXPECT_EQ(Rows(), QStringLiteral("0"));
}

TEST_F(ResidentSaveTest, SearchTextsAreMatchedAsTexts) {
  // The name holds both % and _, so either sign, searched literally, finds this person alone.
  AddPerson(QStringLiteral("C"), QStringLiteral("10%_丙"), kEmployee);
  for (const char* id : {"A", "B", "C"})
    ASSERT_EQ(wages->SaveTaxItem(NewItem(*wages, QLatin1String(id), QStringLiteral("1")).get(),
                                 QStringLiteral("SAVETYPE=INSERT;")),
              0);
  struct TCase {
    const char* XM;
    int Count;
  };
  // Read as LIKE wildcards, % and _ would find all three items instead of one. A bare quote must
  // find nothing and still let the load succeed, and an empty name sets no limit, hence 3.
  for (const TCase& search : {TCase{"%", 1}, TCase{"_", 1}, TCase{"'", 0}, TCase{"甲", 1}, TCase{"", 3}}) {
    SCOPED_TRACE(search.XM);
    IntfPtr<IKel_YKYJ_TaxQueryCondition> condition;
    wages->NewQueryCondition(condition);
    condition->SetXM(QString::fromUtf8(search.XM));
    IntfPtr<IKel_YKYJ_TaxItems> items;
    ASSERT_EQ(wages->LoadObjects(items, true, condition.get(), nullptr, nullptr), 0);
    EXPECT_EQ(items->GetCount(), search.Count);
  }
  IntfPtr<INsrItems> persons;
  // The persons search takes a text with a percent sign too, and finds C by the start of its name.
  ASSERT_EQ(wages->GetPersons(QStringLiteral("10%"), persons), 0);
  ASSERT_EQ(persons->GetCount(), 1);
  EXPECT_EQ(persons->GetNsrItem(0)->GetNSRID(), QStringLiteral("C"));
}

}  // namespace
