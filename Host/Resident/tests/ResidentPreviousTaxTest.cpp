// The earlier months' values of the local source: built per person for the
// month, stale once an earlier month changes. The tax office's source is
// walked with the declarations in ResidentDeclareEndToEndTest.cpp.

#include "ResidentTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"

namespace {

class ResidentPreviousTaxTest : public ResidentTest {};

TEST_F(ResidentPreviousTaxTest, TheEarlierMonthsArePerPersonAndStayReadyUntilOneChanges) {
  const IntfPtr<IYKYJPreviousTaxManager> previous = YKYJPreviousTaxManager();
  ASSERT_TRUE(previous);
  EXPECT_FALSE(previous->IsFromTaxBureau());

  Execute(
      QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM, SRE, YBTSE, GXBZ) VALUES "
                     "(12, 'A', '202401', '0101', 10000, 150, 0), (12, 'A', '202402', '0101', 12000, 210, 0), "
                     "(12, 'B', '202401', '0101', 8000, 90, 0), (12, 'C', '202403', '0101', 9000, 0, 1), "
                     "(12, 'D', '202312', '0101', 9000, 0, 0), (13, 'E', '202401', '0101', 9000, 0, 0)"));
  EXPECT_FALSE(previous->IsPreviousDataReady());
  IntfPtr<IItems> entries;
  ASSERT_EQ(previous->DownloadPreviousData(nullptr, entries, nullptr), 0)
      << previous->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(entries->GetCount(), 2);
  const IntfPtr<IBusinessObject> first = ItemAs<IBusinessObject>(*entries, 0);
  EXPECT_EQ(first->GetValue(QStringLiteral("NSRID")), QStringLiteral("A"));
  EXPECT_EQ(Currency::Parse(first->GetValue(QStringLiteral("LJSRE"))).ToFixed(2), QStringLiteral("22000.00"));
  EXPECT_EQ(Currency::Parse(first->GetValue(QStringLiteral("LJYKJSE"))).ToFixed(2), QStringLiteral("360.00"));
  EXPECT_EQ(first->GetValue(QStringLiteral("LJYS")), QStringLiteral("2"));
  EXPECT_TRUE(previous->IsPreviousDataReady());

  // A January item saved again is not computed yet: the values are stale.
  Execute(QStringLiteral("UPDATE Kel_YKYJ_GZXJB SET GXBZ = 1 WHERE NSRID = 'B'"));
  EXPECT_FALSE(previous->IsPreviousDataReady());
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  EXPECT_TRUE(calc->PrepareCalcData(nullptr));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_WYLJSJ WHERE SDYF = '202403'")), QStringLiteral("2"));
}

}  // namespace
