// The summary manager: reading, saving and the list of summary rows.

#include "SummaryFixture.h"

#include "Business/NonResident/Summary/f_Kel_FJM_SBCBImpl.h"

namespace {

// Builds rows and lists through the manager's own factory methods, so the tests use the objects a
// caller would get.
class SBCBManagerTest : public SummaryFixture {
 protected:
  // Only the income item, the amount SRE and, if given, the month differ between rows. YNSE has
  // five decimals, which lets a test see the rounding on save.
  IntfPtr<IKel_FJM_SBCBItem> NewRow(const QString& sdxm, const QString& sre,
                                    const QString& sdyf = QString::fromUtf16(kMonth)) {
    IntfPtr<IKel_FJM_SBCBItem> row;
    manager->NewSBCBItem(row);
    row->SetKJYWRID(kAgent);
    row->SetSDYF(sdyf);
    row->SetSDXM(sdxm);
    row->SetKJYF(QStringLiteral("201904"));
    row->SetSBRS(1);
    row->SetSBRC(2);
    row->SetSRE(Currency::Parse(sre));
    row->SetYNSE(Currency::Parse(QStringLiteral("1.23456")));
    return row;
  }
  IntfPtr<IKel_FJM_SBCBItems> ListOf(std::initializer_list<IntfPtr<IKel_FJM_SBCBItem>> rows) {
    IntfPtr<IKel_FJM_SBCBItems> items;
    manager->NewSBCBItems(items);
    for (const auto& row : rows) items->Add(row.get());
    return items;
  }
};

// Takes one pair of rows through insert, single read, month read, update by insert and delete,
// each step building on the table the last one left.
TEST_F(SBCBManagerTest, SavedRowsReadBack) {
  const auto items = ListOf(
      {NewRow(QStringLiteral("0101"), QStringLiteral("10.005")), NewRow(QStringLiteral("0102"), QStringLiteral("20"))});
  ASSERT_EQ(manager->SaveObjects(items.get(), QStringLiteral("SAVETYPE=INSERT;")), 0) << ManagerErrors().toStdString();
  // SaveObjects found no open transaction, so it ran its own and must have ended it.
  EXPECT_FALSE(db->InTransaction());

  IntfPtr<IKel_FJM_SBCBItem> row;
  ASSERT_EQ(manager->GetSBCBItem(row, QString::fromUtf16(kMonth), QStringLiteral("0101")), 0);
  // Amounts are stored with two decimals.
  EXPECT_EQ(row->GetSRE(), Currency::Parse(QStringLiteral("10.01")));
  // 1.23456 goes down to 1.23, while 10.005 above goes up to 10.01: a half is rounded up.
  EXPECT_EQ(row->GetYNSE(), Currency::Parse(QStringLiteral("1.23")));
  EXPECT_EQ(row->GetSBRC(), 2);
  EXPECT_EQ(row->GetKJYF(), QStringLiteral("201904"));
  EXPECT_EQ(row->GetKJYWRID(), kAgent);

  IntfPtr<IKel_FJM_SBCBItems> read;
  ASSERT_EQ(manager->GetSBCBItems(read, QString::fromUtf16(kMonth)), 0);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetCount(), 2);
  // The probe has amount 0, not 20, and is still found: IndexOf compares agent, month and income
  // item only. 0102 was saved second and stands at index 1.
  EXPECT_EQ(read->IndexOf(NewRow(QStringLiteral("0102"), QStringLiteral("0")).get()), 1);
  EXPECT_EQ(read->IndexOf(NewRow(QStringLiteral("0103"), QStringLiteral("0")).get()), -1);

  // An insert of an existing row updates it; a delete removes it.
  ASSERT_EQ(manager->SaveObject(NewRow(QStringLiteral("0101"), QStringLiteral("99")).get(),
                                QStringLiteral("SAVETYPE=INSERT"), nullptr),
            0);
  EXPECT_EQ(SummaryRows(), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SRE FROM Kel_FJM_SBCB WHERE SDXM = '0101'")).toString(),
            QStringLiteral("99.0"));
  // The amount 0 differs from the stored 99, so the delete goes by the row's key.
  ASSERT_EQ(manager->SaveObject(NewRow(QStringLiteral("0101"), QStringLiteral("0")).get(),
                                QStringLiteral("SAVETYPE=DELETE"), nullptr),
            0);
  EXPECT_EQ(SummaryRows(QStringLiteral("SDXM = '0101'")), 0);
}

TEST_F(SBCBManagerTest, MissingRowsGiveAnEmptyRowAndKeepTheList) {
  IntfPtr<IKel_FJM_SBCBItem> row;
  ASSERT_EQ(manager->GetSBCBItem(row, QString::fromUtf16(kMonth), QStringLiteral("0101")), 0);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->GetSDXM(), QString());
  EXPECT_EQ(row->GetSRE(), Currency());

  const auto kept = ListOf({NewRow(QStringLiteral("0101"), QStringLiteral("1"))});
  // items starts as the same pointer as kept; a month without rows must leave that pointer in
  // place, not swap in an empty list.
  IntfPtr<IKel_FJM_SBCBItems> items = kept;
  ASSERT_EQ(manager->GetSBCBItems(items, QString::fromUtf16(kMonth)), 0);
  EXPECT_EQ(items.get(), kept.get());
}

TEST_F(SBCBManagerTest, RefusedSaves) {
  IntfPtr<IKel_FJM_SBCBItems> empty;
  manager->NewSBCBItems(empty);
  EXPECT_EQ(manager->SaveObjects(empty.get(), QStringLiteral("SAVETYPE=INSERT")), -1);
  EXPECT_EQ(manager->SaveObjects(nullptr, QStringLiteral("SAVETYPE=INSERT")), -1);

  const auto items = ListOf({NewRow(QStringLiteral("0101"), QStringLiteral("1"))});
  EXPECT_EQ(manager->SaveObjects(items.get(), QStringLiteral("SAVETYPE=MERGE")), -1);
  // An exact match: the two refused calls before it must leave no text behind in the list.
  EXPECT_EQ(ManagerErrors(), QStringLiteral("数据保存出错。"));
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(SummaryRows(), 0);
}

TEST_F(SBCBManagerTest, SaveInsideTheCallersTransactionLeavesItToTheCaller) {
  ASSERT_TRUE(db->BeginTransaction());
  const auto items = ListOf(
      {NewRow(QStringLiteral("0101"), QStringLiteral("1")), NewRow(QStringLiteral("0102"), QStringLiteral("2"))});
  ASSERT_EQ(manager->SaveObjects(items.get(), QStringLiteral("SAVETYPE=INSERT")), 0);
  // The transaction was open before the call, so a successful save must not commit it; the
  // rollback below then has both rows to take away.
  EXPECT_TRUE(db->InTransaction());
  ASSERT_TRUE(db->Rollback());
  EXPECT_EQ(SummaryRows(), 0);
}

TEST_F(SBCBManagerTest, QuotesInValuesAreText) {
  // Pasted unescaped between quotes, this code would turn the filter into SDXM = '0101' OR
  // '1'='1', which holds for any row.
  const QString code = QStringLiteral("0101' OR '1'='1");
  ASSERT_EQ(manager->SaveObject(NewRow(code, QStringLiteral("5"), QStringLiteral("20'19")).get(),
                                QStringLiteral("SAVETYPE=INSERT"), nullptr),
            0)
      << ManagerErrors().toStdString();
  // A second row in the fixture's month gives a widened filter something to find; with no row in
  // that month the last lookup would pass anyway.
  ASSERT_EQ(manager->SaveObject(NewRow(QStringLiteral("0102"), QStringLiteral("6")).get(),
                                QStringLiteral("SAVETYPE=INSERT"), nullptr),
            0);
  IntfPtr<IKel_FJM_SBCBItem> row;
  ASSERT_EQ(manager->GetSBCBItem(row, QStringLiteral("20'19"), code), 0) << ManagerErrors().toStdString();
  EXPECT_EQ(row->GetSDXM(), code);
  ASSERT_EQ(manager->GetSBCBItem(row, QString::fromUtf16(kMonth), code), 0);
  EXPECT_EQ(row->GetSDXM(), QString()) << "the quote must not widen the filter";
}

TEST_F(SBCBManagerTest, RowPropertiesAndCopy) {
  const IntfPtr<IKel_FJM_SBCBItem> row(new TKel_FJM_SBCBItem());
  QStringList names;
  for (int i = 0; i < row->GetPropCount(); ++i) names << row->GetPropName(i);
  // Names come in the order of BREVIK_PROPERTIES, where SBRC stands before SBRS, not in that of
  // the member declarations.
  EXPECT_EQ(names.join(QLatin1Char(',')),
            QStringLiteral("KJYWRID,SDYF,KJYF,SDXM,SBRC,SBRS,SRE,MSSD,YNSE,YINGKJSE,YKJSE,YBTSE"));
  // Setting by name converts the text to the field's type: 12.5 ends up in a Currency.
  row->SetValue(QStringLiteral("SRE"), QStringLiteral("12.5"));
  row->SetValue(QStringLiteral("SDXM"), QStringLiteral("0101"));
  row->SetYBTSE(Currency(3));
  const IntfPtr<IKel_FJM_SBCBItem> copy(new TKel_FJM_SBCBItem());
  copy->AssignSBCB(row.get());
  EXPECT_EQ(copy->GetSRE(), Currency::Parse(QStringLiteral("12.5")));
  EXPECT_EQ(copy->GetSDXM(), QStringLiteral("0101"));
  EXPECT_EQ(copy->GetYBTSE(), Currency(3));
  EXPECT_TRUE(copy->GetErrorInfo());
}

}  // namespace
