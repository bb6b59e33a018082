// The declaration records of the four reports as the manager reaches them,
// and the decisions built on them.

#include "TaxPayTestSupport.h"

namespace {

// Checks what the manager makes of stored declaration records: which ones it lists and in what
// order, whether feedback or payment is due, and whether a printed voucher exceeds the tax. A test
// first adds its records, through AddDeclaration or another report's own manager, then asks the
// manager and compares the result, the return value and the error list. Records and error entries
// are shared by all steps of a test, so a later step sees what an earlier one left unless it
// deletes or clears it. Listed condenses a whole load into one string, which checks content and
// order together.
class TaxPayDeclares : public TaxPayStepsTest {
 protected:
  // A failed load is reported but does not end the test, because a method that returns a value
  // cannot use the fatal ASSERT macros. The loop's test of infos then keeps a null list from being
  // read and gives an empty string.
  QString Listed() {
    IntfPtr<IKel_DeclareInfos> infos;
    EXPECT_EQ(manager->LoadDeclareInfos(infos), 0) << ErrorText();
    QStringList found;
    for (int i = 0; infos && i < infos->GetCount(); ++i) {
      IntfPtr<IKel_DeclareInfo> info;
      infos->GetItem(i, info);
      found << info->GetBBLB() + QLatin1Char(':') + info->GetWYSBH();
    }
    return found.join(u' ');
  }
  std::string ManagerErrors() { return manager->GetErrorInfo()->GetText().toStdString(); }
};

TEST_F(TaxPayDeclares, TheRecordsOfTheFourReportsAreListedInReportOrder) {
  AddDeclaration({.table = "Kel_FJM_SBZB", .month = "202403", .wysbh = "N1"});
  AddDeclaration({.table = "Kel_YKYJ_SBZB", .month = "202403", .wysbh = "R1"});
  // The two reports this client does not fill keep records saved through their own managers.
  for (const auto& [other, wysbh] : {std::pair{Kel_FLSD_CategoryManager()->GetDeclareManager(), "F1"},
                                     std::pair{IntfPtr<IKel_DeclareManager>(Kel_XSGZR_DeclareManager().get()), "X1"}}) {
    const IntfPtr<IKel_DeclareInfo> info = other->NewDeclareInfo();
    info->SetKJYWRID(kAgent);
    info->SetSDYF(QStringLiteral("202403"));
    info->SetSBCS(1);
    info->SetWYSBH(QString::fromLatin1(wysbh));
    ASSERT_EQ(other->SaveDeclareInfo(info.get()), 0) << other->GetErrorInfo()->GetText().toStdString();
  }
  // The records were added as N1, R1, F1, X1, so this is neither the order of insertion nor that
  // of the report codes: SB0636 comes last.
  EXPECT_EQ(Listed(), QStringLiteral("SB0701:R1 SB0702:F1 SB0703:N1 SB0636:X1"));

  // A record of the classified-income report is saved through its manager; one of no report is not saved.
  IntfPtr<IKel_DeclareInfos> infos;
  ASSERT_EQ(manager->LoadDeclareInfos(infos), 0);
  IntfPtr<IKel_DeclareInfo> flsd;
  infos->GetItem(1, flsd);
  flsd->SetKKFKBZ(KKFKBZ_Processing);
  EXPECT_EQ(manager->SaveDeclareInfo(flsd.get()), 0) << ManagerErrors();
  EXPECT_EQ(Count(QStringLiteral("SELECT KKFKBZ FROM Kel_FLSD_SBZB WHERE WYSBH = 'F1'")), KKFKBZ_Processing);
  // The call returns 0 although no report matches, so 0 alone does not prove that a row was
  // written. The saved record above is therefore confirmed by reading its column.
  const IntfPtr<IKel_DeclareInfo> none(new TKel_DeclareInfo());
  EXPECT_EQ(manager->SaveDeclareInfo(none.get()), 0);

  // One category whose table cannot be read fails the whole with that manager's errors.
  Exec(QStringLiteral("DROP TABLE Kel_XSGZR_SBZB"));
  IntfPtr<IKel_DeclareInfos> failed;
  EXPECT_EQ(manager->LoadDeclareInfos(failed), -1);
  EXPECT_EQ(manager->GetErrorInfo()->GetText(), QStringLiteral("执行数据库操作失败，请联系服务商。"));
}

TEST_F(TaxPayDeclares, FeedbackIsDueOnlyForADeclaredRecordWaitingForItsPayment) {
  AddDeclaration({.table = "Kel_FJM_SBZB", .month = "202402", .wysbh = "N1", .kkfkbz = KKFKBZ_Deducted});
  EXPECT_FALSE(Manager()->CanFeedBack());
  // The deducted record of February stays in place, so one waiting record among finished ones is
  // enough.
  AddDeclaration({.table = "Kel_YKYJ_SBZB", .month = "202403", .wysbh = "R1", .kkfkbz = KKFKBZ_Processing});
  Errors()->Add(kMessageErrorCode, QStringLiteral("kept"));
  EXPECT_TRUE(Manager()->CanFeedBack());
  EXPECT_EQ(Errors()->GetText(), QStringLiteral("kept")) << "the error list is neither cleared nor filled";
}

// The records here need no feedback; those that do are fetched from the tax
// office in TaxPayDownloadTest.cpp.
TEST_F(TaxPayDeclares, AutoFeedBackTellsWhetherAMonthRangeNeedsPayment) {
  // Where from and to are the same month, the expected message names it once; a wider range is
  // named by both ends.
  struct TCase {
    const char* name;
    std::vector<TDeclarationRow> rows;
    const char* from;
    const char* to;
    int32_t result;
    bool needPay;
    const char* message;  // the one entry under 2002007; empty for none
  };
  const TCase cases[] = {
      {"nothing to pay in the one month",
       {{.table = "Kel_FJM_SBZB", .month = "202403", .wysbh = "A", .kkfkbz = KKFKBZ_NotNeeded}},
       "202403",
       "202403",
       0,
       false,
       "2024年03月税款不足一元，无需缴款。"},
      {"three months, all paid",
       {{.table = "Kel_FJM_SBZB", .month = "202401", .wysbh = "A", .kkfkbz = KKFKBZ_Deducted},
        {.table = "Kel_YKYJ_SBZB", .month = "202403", .wysbh = "B", .kkfkbz = KKFKBZ_NotNeeded}},
       "202401",
       "202403",
       0,
       false,
       "2024年01月 至 2024年03月缴款已经完成，暂无需缴款。"},
      {"a payment waiting",
       {{.table = "Kel_FJM_SBZB", .month = "202403", .wysbh = "A", .kkfkbz = KKFKBZ_Processing}},
       "202403",
       "202403",
       0,
       false,
       "2024年03月缴款未完成，请点击【缴款反馈】按钮查询缴款结果。"},
      {"nothing declared",
       {{.table = "Kel_FJM_SBZB", .month = "202403", .wysbh = "A", .sbbz = SBBZ_New, .sbfkbz = SBFKBZ_None}},
       "202403",
       "202403",
       -1,
       true,
       "2024年03月申报未完成，暂无需缴款。"},
      {"no record in the months", {}, "202403", "202403", -1, true, "2024年03月申报未完成，暂无需缴款。"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database and mostly the same month, so a row left over would count in
    // the next case.
    Exec(QStringLiteral("DELETE FROM Kel_FJM_SBZB"));
    Exec(QStringLiteral("DELETE FROM Kel_YKYJ_SBZB"));
    for (const TDeclarationRow& row : c.rows) AddDeclaration(row);
    // Starting from the opposite of the expected value makes a call that never sets needPay fail
    // the check.
    bool needPay = !c.needPay;
    EXPECT_EQ(
        Manager()->AutoFeedBack(Months(QString::fromLatin1(c.from), QString::fromLatin1(c.to)).get(), needPay, nullptr),
        c.result)
        << ErrorText();
    EXPECT_EQ(needPay, c.needPay);
    if (*c.message) {
      // The loop does not clear the error list itself, so a count of one also shows that the
      // previous case's entry is gone.
      ASSERT_EQ(Errors()->GetCount(), 1) << ErrorText();
      EXPECT_EQ(Errors()->GetErrorCode(0), 2002007);
      EXPECT_EQ(Errors()->GetErrorText(0), QString::fromUtf8(c.message));
    } else {
      EXPECT_EQ(Errors()->GetCount(), 0) << ErrorText();
    }
  }
}

TEST_F(TaxPayDeclares, APrintedVoucherAboveTheCorrectedTaxIsAWarning) {
  // The two amounts add up to 100, the figure the print is held against below.
  AddDeclaration({.table = "Kel_FJM_SBZB", .month = "202403", .wysbh = "A", .ybtse = 60, .ykjse = 40});
  // The company's current print is its latest; another company's print of the number counts not.
  Exec(
      QStringLiteral("INSERT INTO YHDJKPZXXB (KJYWRID, WYSBH, DYCS, SJJE) VALUES (7, 'A', 1, 500), (7, 'A', 2, 100), "
                     "(8, 'A', 9, 900)"));
  IntfPtr<IKel_DeclareInfos> infos;
  ASSERT_EQ(manager->LoadDeclareInfos(infos), 0);
  IntfPtr<IKel_DeclareInfo> info;
  infos->GetItem(0, info);
  const IntfPtr<ITaxPayYHDJKPZItems> vouchers = Manager()->NewYHDJKPZItems();
  const IntfPtr<ITaxPayYHDJKPZItem> voucher = vouchers->NewItem();
  voucher->SetDeclareInfo(info.get());
  vouchers->Add(voucher.get());
  EXPECT_EQ(Manager()->CompareYkjseWithHisDeclareInfo(vouchers.get()), 0) << "100 is the tax: no warning";
  // Print 3 becomes the latest, and 100.01 is over 100 by the smallest step of a cent: equality
  // passes, anything above it warns.
  Exec(QStringLiteral("INSERT INTO YHDJKPZXXB (KJYWRID, WYSBH, DYCS, SJJE) VALUES (7, 'A', 3, 100.01)"));
  EXPECT_EQ(Manager()->CompareYkjseWithHisDeclareInfo(vouchers.get()), -1);
  EXPECT_EQ(Errors()->GetErrorCode(Errors()->GetCount() - 1), 2006007);
}

}  // namespace
