// The rewrite of a summary row from the tax table after a save.

#include "SummaryFixture.h"

#include "Business/NonResident/Summary/SBCBUpdate.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/SqlFormat.h"

namespace {

const QString kTable = QStringLiteral("Kel_FJM_LDSDB");

class SBCBUpdateTest : public SummaryFixture {
 protected:
  // condition is SQL that follows the column name and brings its own operator, such as = '0101';
  // sdxm is the code the summary row is stored under. The two may differ.
  int32_t Update(const QString& condition, const QString& sdxm) {
    return UpdateSBCBRow(kTable, condition, kAgent, QString::fromUtf16(kMonth), sdxm, errors.get());
  }
  // "SBRS|SBRC|SRE|MSSD|YNSE|YINGKJSE|YKJSE|YBTSE|KJYF" of the row.
  QString Row(const QString& sdxm) {
    // Joining the columns in SQL compares a whole row in one check, with real amounts shown as
    // 30.0. A NULL in one column would make the whole text NULL.
    return Scalar(FormatSQL(
                      QStringLiteral("SELECT SBRS || '|' || SBRC || '|' || SRE || '|' || MSSD || '|' || YNSE || '|' || "
                                     "YINGKJSE || '|' || YKJSE || '|' || YBTSE || '|' || KJYF FROM Kel_FJM_SBCB "
                                     "WHERE KJYWRID = %d AND SDYF = %q AND SDXM = %q"),
                      {kAgent, QString::fromUtf16(kMonth), sdxm}))
        .toString();
  }

  void SetUp() override {
    SummaryFixture::SetUp();
    CreateErrorInfo(errors);
    ASSERT_TRUE(errors);
  }
  void TearDown() override {
    // Let go before the base class shuts down the host.
    errors = nullptr;
    SummaryFixture::TearDown();
  }

  IntfPtr<IErrorInfo> errors;
};

// P1 has two rows of 0101: the person counts once, the rows twice, giving 1 and 2. MSSD is a tenth
// of SRE, 100 + 50.025 = 150.025, stored as 150.03; YBTSE is 60 + 40 = 100.
TEST_F(SBCBUpdateTest, OneRowPerIncomeItemUpdatedInPlace) {
  AddTaxItem(QStringLiteral("P1"), QStringLiteral("0101"), 1000, 100, 40);
  AddTaxItem(QStringLiteral("P1"), QStringLiteral("0101"), 500.25, 50, 10);
  AddTaxItem(QStringLiteral("P2"), QStringLiteral("0102"), 300, 30, 30);
  ASSERT_EQ(Update(QStringLiteral(" = '0101'"), QStringLiteral("0101")), 0) << errors->GetText().toStdString();
  ASSERT_EQ(Update(QStringLiteral(" = '0102'"), QStringLiteral("0102")), 0) << errors->GetText().toStdString();
  EXPECT_EQ(SummaryRows(), 2);
  // One person with two rows; the withholding month follows the income month.
  EXPECT_EQ(Row(QStringLiteral("0101")), QStringLiteral("1|2|1500.25|150.03|150.0|150.0|50.0|100.0|201904"));
  EXPECT_EQ(Row(QStringLiteral("0102")), QStringLiteral("1|1|300.0|30.0|30.0|30.0|30.0|0.0|201904"));

  // P3 brings the persons to 2 and the rows to 3. MSSD becomes 150.025 + 20 = 170.025, stored as
  // 170.03, and YBTSE 100 + 20 = 120.
  AddTaxItem(QStringLiteral("P3"), QStringLiteral("0101"), 200, 20, 0);
  ASSERT_EQ(Update(QStringLiteral(" = '0101'"), QStringLiteral("0101")), 0) << errors->GetText().toStdString();
  EXPECT_EQ(SummaryRows(), 2) << "a later save updates the row";
  EXPECT_EQ(Row(QStringLiteral("0101")), QStringLiteral("2|3|1700.25|170.03|170.0|170.0|50.0|120.0|201904"));
  EXPECT_EQ(errors->GetCount(), 0);
}

TEST_F(SBCBUpdateTest, KindOfSeveralCodesKeepsTheirTotalUnderItsOwnCode) {
  AddTaxItem(QStringLiteral("P1"), QStringLiteral("0401"), 100);
  AddTaxItem(QStringLiteral("P2"), QStringLiteral("0402"), 200);
  AddTaxItem(QStringLiteral("P3"), QStringLiteral("0403"), 400);
  // 0403 lies outside the condition, so its 400 stays out: 100 + 200 = 300 for two persons.
  ASSERT_EQ(Update(QStringLiteral(" in ('0401','0402')"), QStringLiteral("0400")), 0)
      << errors->GetText().toStdString();
  EXPECT_EQ(SummaryRows(), 1);
  EXPECT_EQ(Row(QStringLiteral("0400")).section(QLatin1Char('|'), 0, 2), QStringLiteral("2|2|300.0"));
}

TEST_F(SBCBUpdateTest, DeletingAllRowsLeavesAZeroRow) {
  AddTaxItem(QStringLiteral("P1"), QStringLiteral("0101"), 1000, 100, 40);
  ASSERT_EQ(Update(QStringLiteral(" = '0101'"), QStringLiteral("0101")), 0);
  Exec(QStringLiteral("DELETE FROM Kel_FJM_LDSDB"));
  // Over no rows SQL sums are NULL, yet the row has to show zeros; and it stays in the table
  // rather than being deleted.
  ASSERT_EQ(Update(QStringLiteral(" = '0101'"), QStringLiteral("0101")), 0) << errors->GetText().toStdString();
  EXPECT_EQ(SummaryRows(), 1);
  EXPECT_EQ(Row(QStringLiteral("0101")), QStringLiteral("0|0|0.0|0.0|0.0|0.0|0.0|0.0|201904"));
}

TEST_F(SBCBUpdateTest, QuotedCodeIsTakenAsText) {
  const QString code = QStringLiteral("01' OR '1'='1");
  AddTaxItem(QStringLiteral("P1"), code, 10);
  AddTaxItem(QStringLiteral("P2"), QStringLiteral("0101"), 1000);
  // The condition is SQL, so the caller has to quote the code in it; sdxm is passed bare. Only
  // P1's 10 may be counted, not the 1000 under 0101.
  ASSERT_EQ(Update(QStringLiteral(" = ") + QuotedSQLText(code), code), 0) << errors->GetText().toStdString();
  EXPECT_EQ(SummaryRows(), 1);
  EXPECT_EQ(Row(code).section(QLatin1Char('|'), 0, 2), QStringLiteral("1|1|10.0"));
}

TEST_F(SBCBUpdateTest, UnreadableTableIsReportedToTheCaller) {
  EXPECT_EQ(UpdateSBCBRow(QStringLiteral("NoSuchTable"), QStringLiteral(" = '0101'"), kAgent,
                          QString::fromUtf16(kMonth), QStringLiteral("0101"), errors.get()),
            -1);
  // The error goes to the list passed in, with code 1, and no half-made summary row is left.
  EXPECT_EQ(errors->GetErrorCode(0), 1);
  EXPECT_EQ(errors->GetErrorText(0), QStringLiteral("数据查询出错。"));
  EXPECT_EQ(SummaryRows(), 0);
}

TEST_F(SBCBUpdateTest, WithholdingMonthOfAnIncomeMonth) {
  // The current month takes the host's withholding month, another the month after it.
  const struct {
    const char* sdyf;
    const char* kjyf;
  } cases[] = {{"201903", "201904"}, {"201912", "202001"}, {"201811", "201812"}, {"2019", "2019"}};
  for (const auto& c : cases)
    EXPECT_EQ(WithholdingMonthOf(QString::fromUtf8(c.sdyf)), QString::fromUtf8(c.kjyf)) << c.sdyf;
}

}  // namespace
