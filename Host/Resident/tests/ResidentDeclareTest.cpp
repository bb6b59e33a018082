// The resident declaration records: the month's record read without being
// stored, its totals after saves, and the statements the resident views run
// directly on the resident tables.

#include "ResidentTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"

namespace {

// These tests read the month's declaration record through the manager from Categories() and
// compare it with what the tables hold. The first shows that reading alone stores nothing. The
// second saves wage and bonus items and follows the headcount and income in the one record of the
// month. The last bypasses the managers and runs raw SQL, so it depends on the tables' column
// names and defaults rather than on manager logic.
class ResidentDeclareTest : public ResidentTest {};

TEST_F(ResidentDeclareTest, AnEmptyMonthReadsAsANewRecordThatIsNotStored) {
  const IntfPtr<IKel_DeclareManager> declare = Categories()->GetDeclareManager();
  ASSERT_TRUE(declare);
  EXPECT_EQ(declare->GetSDYF(), QStringLiteral("202403"));
  const IntfPtr<IKel_DeclareInfo> info = declare->GetDeclareInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetSBBZ(), SBBZ_New);
  EXPECT_EQ(info->GetSBRS(), 0);
  EXPECT_EQ(info->GetSBCS(), 1);
  EXPECT_EQ(info->GetZFBZ(), ZFBZ_NotVoided);
  EXPECT_EQ(info->GetBBLB(), QStringLiteral("SB0701"));
  // Only the start of the identifier is compared, the form code and the agent code joined by an
  // underscore; what follows is left open.
  EXPECT_TRUE(info->GetWYSBH().startsWith(QStringLiteral("SB0701_91310000MA1FL00001_")));
  EXPECT_FALSE(declare->IsDeclared());
  EXPECT_FALSE(declare->IsAmendment());
  // Counted after GetDeclareInfo and both state queries, so a row written by any of them would
  // show here.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SBZB")), QStringLiteral("0"));
}

TEST_F(ResidentDeclareTest, TheTotalsFollowEverySaveOverTheKinds) {
  AddTwoEmployees();
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  const IntfPtr<IKel_YKYJ_TaxItemManager> bonus = Categories()->GetQNJManager();
  // The two incomes differ and one has a fraction, so the total of 8000.50 + 12000.00 = 20000.50
  // can come neither from one item alone nor from rounded amounts.
  ASSERT_EQ(wages->SaveObjects(ListOf(*wages, {NewItem(*wages, QStringLiteral("A"), QStringLiteral("8000.5")).get(),
                                               NewItem(*wages, QStringLiteral("B"), QStringLiteral("12000")).get()})
                                   .get(),
                               QStringLiteral("SAVETYPE=INSERT;"), nullptr),
            0)
      << wages->GetErrorInfo()->GetText().toStdString();
  const IntfPtr<IKel_DeclareManager> declare = Categories()->GetDeclareManager();
  IntfPtr<IKel_DeclareInfo> info = declare->GetDeclareInfo();
  EXPECT_EQ(info->GetSBRS(), 2);
  EXPECT_EQ(info->GetSRE().ToFixed(2), QStringLiteral("20000.50"));
  // A second kind's item of a person already counted adds income, not a person.
  ASSERT_EQ(bonus->SaveTaxItem(NewItem(*bonus, QStringLiteral("A"), QStringLiteral("30000")).get(),
                               QStringLiteral("SAVETYPE=INSERT;")),
            0);
  // The pointer in info still refers to the record fetched before the bonus was saved, so the
  // manager is reset and the record fetched again. Income is then 20000.50 + 30000 = 50000.50,
  // while the headcount stays at 2.
  declare->ReSet();
  info = declare->GetDeclareInfo();
  EXPECT_EQ(info->GetSBRS(), 2);
  EXPECT_EQ(info->GetSRE().ToFixed(2), QStringLiteral("50000.50"));
  // Two saves of different kinds leave one row: the totals belong to the month, not to the save or
  // the kind.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_SBZB")), QStringLiteral("1"));

  // The stored list must agree with the single record: one entry, for March, with the same
  // headcount.
  IntfPtr<IKel_DeclareInfos> list;
  ASSERT_EQ(declare->LoadDataList(0, list), 0);
  ASSERT_EQ(list->GetCount(), 1);
  IntfPtr<IKel_DeclareInfo> latest;
  list->GetItem(0, latest);
  EXPECT_EQ(latest->GetSDYF(), QStringLiteral("202403"));
  EXPECT_EQ(latest->GetSBRS(), 2);
}

TEST_F(ResidentDeclareTest, TheViewsStatementsRunOnTheResidentTables) {
  // The labour row starts with GXBZ 0 and gets no counterpart in Kel_YKYJ_FGZXJJSB, which is what
  // the first update looks for. The bonus row carries 100 in NJ, already contained in both of its
  // totals of 150.
  Execute(
      QStringLiteral("INSERT INTO Kel_YKYJ_FGZXJB (KJYWRID, NSRID, SDYF, SDXM, GXBZ) VALUES (12, 'A', '202403', "
                     "'0401', 0); INSERT INTO Kel_YKYJ_QNJMXB (KJYWRID, NSRID, SDYF, SDXM, NJ, BQQTKCHJ, KCJJCHJ, "
                     "GXBZ) VALUES (12, 'A', '202403', '0103', 100, 150, 150, 0)"));
  // The stale labour rows are marked, the bonus deductions cleared, and the
  // detail of a labour row read, as the views write them.
  Execute(QStringLiteral(
      "UPDATE Kel_YKYJ_FGZXJB SET GXBZ = 1 WHERE KJYWRID = 12 AND SDYF = '202403' AND SDXM IN  (select DISTINCT SDXM "
      "from Kel_YKYJ_FGZXJB where KJYWRID = 12 AND SDYF = '202403' AND GXBZ = 0 AND SDXM not in  (select DISTINCT SDXM "
      "from Kel_YKYJ_FGZXJJSB where KJYWRID = 12 AND SDYF = '202403'))"));
  // The inner queries find '0401' among the unmarked labour rows and not among the calculated
  // ones, so the update reaches the row and sets its mark to 1.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GXBZ FROM Kel_YKYJ_FGZXJB")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Kel_YKYJ_QNJMXB WHERE NJ>0 or SYJKBX>0 or SYYLBX>0")),
            QStringLiteral("1"));
  // SQL evaluates the right-hand sides on the row's old values, so setting NJ to 0 in the same
  // statement does not disturb the subtraction: 150 - 100 - 0 - 0 = 50. The insert gave no SYJKBX
  // or SYYLBX; were they NULL the result would be NULL too, so the 50 also relies on their
  // defaulting to 0.
  Execute(
      QStringLiteral("UPDATE Kel_YKYJ_QNJMXB SET BQQTKCHJ = BQQTKCHJ - NJ - SYJKBX - SYYLBX,  KCJJCHJ = KCJJCHJ - "
                     "NJ - SYJKBX - SYYLBX, GXBZ=1, NJ=0, SYJKBX=0, SYYLBX=0  WHERE (NJ >0) OR (SYJKBX >0) OR "
                     "(SYYLBX >0);"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT BQQTKCHJ FROM Kel_YKYJ_QNJMXB")).toDouble(), 50);
  // Wrapping the view's select in a count still makes the database resolve each listed column, so
  // a missing one fails the statement even though no value is compared.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT SRE, MSSD, FY, NJ, SYJKBX, SYYLBX, ZYCB, YXKCDSF, QT, "
                                  "BQQTKCHJ, JCFY, ZYKCDJZE, JMSE FROM Kel_YKYJ_FGZXJB WHERE KJYWRID = 12 AND SDYF = "
                                  "'202403'  AND SDXM = '0401' AND NSRID = 'A')")),
            QStringLiteral("1"));
}

}  // namespace
