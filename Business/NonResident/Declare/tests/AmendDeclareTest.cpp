/*
 * Checks that starting a correction copies one agent's month from the tax tables and the monthly
 * sums into their BG tables, and that revoking it puts those rows back. SetUp fills both tax
 * tables and their back-ups with rows of two agents and two months, so MonthRows can show what was
 * moved while OthersIn shows that the rest stayed. The tests then drive TFJMAmendDeclare through
 * back-up, changes, restore and a failing statement.
 */
#include "Business/NonResident/Declare/f_Kel_FJM_AmendDeclare.h"
#include "Business/NonResident/Declare/f_Kel_FJM_DeclareImpl.h"
#include "DeclareFixture.h"

namespace {

const QString kLD = QStringLiteral("Kel_FJM_LDSDB");
const QString kFLD = QStringLiteral("Kel_FJM_FLDSDB");
const QString kMonthText = QString::fromUtf16(kMonth);
const QString kOtherMonthText = QString::fromUtf16(kOtherMonth);

// With agent 8 in the record, a walk that took its agent from there would copy person 3 instead of
// persons 1 and 2, and the comparisons would fail.
IntfPtr<IFJMDeclareInfo> RecordOf(const QString& month) {
  const IntfPtr<IFJMDeclareInfo> info(new TFJMDeclareInfo());
  info->SetSDYF(month);
  info->SetKJYWRID(kOtherAgent);  // the host's current agent counts, not the record's
  return info;
}

class AmendDeclare : public DeclareFixture {
 protected:
  void SetUp() override {
    DeclareFixture::SetUp();
    for (const QString& table : {kLD, kFLD}) {
      AddItem(table, kAgent, kMonthText, 1, 100);
      AddItem(table, kAgent, kMonthText, 2, 200);
      AddItem(table, kOtherAgent, kMonthText, 3, 300);
      AddItem(table, kAgent, kOtherMonthText, 4, 400);
      // Back-ups of other agents and months that no walk may touch.
      AddItem(table + QStringLiteral("BG"), kOtherAgent, kMonthText, 5, 5);
      AddItem(table + QStringLiteral("BG"), kAgent, kOtherMonthText, 6, 6);
    }
    AddSummary(kAgent, kMonthText, QStringLiteral("0101"), 300);
    AddSummary(kOtherAgent, kMonthText, QStringLiteral("0101"), 900);
  }

  // Rows of the current agent's month, and the untouched rows of the others, per table.
  QString MonthRows(const QString& table) {
    // The inner SELECT fixes the order before group_concat joins the rows, as in 1:100.0,2:200.0.
    // Without rows group_concat yields NULL, which ends up here as an empty string.
    return Scalar(QStringLiteral("SELECT group_concat(NSRID || ':' || SRE, ',') FROM (SELECT * FROM %1 "
                                 "WHERE KJYWRID = %2 AND SDYF = '%3' ORDER BY NSRID)")
                      .arg(table)
                      .arg(kAgent)
                      .arg(kMonthText))
        .toString();
  }
  int OthersIn(const QString& table) {
    // The complement of the filter in MonthRows: persons 3 and 4 give 2 in a tax table, persons 5
    // and 6 give 2 in its back-up.
    return Count(table, QStringLiteral("NOT (KJYWRID = %1 AND SDYF = '%2')").arg(kAgent).arg(kMonthText));
  }
};

}  // namespace

TEST_F(AmendDeclare, BackupAndRestoreTouchOnlyTheAgentsMonth) {
  TFJMAmendDeclare amend;
  const IntfPtr<IFJMDeclareInfo> info = RecordOf(kMonthText);
  ASSERT_TRUE(amend.DoStartAmendDeclare(info.get(), nullptr)) << amend.GetErrorInfo()->GetText().toStdString();
  // The second back-up has to replace the first; appended rows would read
  // 1:100.0,1:100.0,2:200.0,2:200.0.
  ASSERT_TRUE(amend.DoStartAmendDeclare(info.get(), nullptr)) << "backing up twice keeps one copy";
  for (const QString& table : {kLD, kFLD}) {
    EXPECT_EQ(MonthRows(table + QStringLiteral("BG")), QStringLiteral("1:100.0,2:200.0")) << table.toStdString();
    EXPECT_EQ(OthersIn(table + QStringLiteral("BG")), 2);
  }
  EXPECT_EQ(Count(QStringLiteral("Kel_FJM_SBCBBG")), 1);

  // The correction changes the month.
  Exec(QStringLiteral("DELETE FROM Kel_FJM_LDSDB WHERE NSRID = 1"));
  Exec(QStringLiteral("UPDATE Kel_FJM_FLDSDB SET SRE = 999 WHERE NSRID = 2"));
  Exec(QStringLiteral("UPDATE Kel_FJM_SBCB SET SRE = 999"));
  // With a deleted, a changed and an added row, restoring has to clear the month before copying,
  // or person 7 would remain.
  AddItem(kLD, kAgent, kMonthText, 7, 700);

  ASSERT_TRUE(amend.DoRevokeAmend(info.get(), nullptr)) << amend.GetErrorInfo()->GetText().toStdString();
  for (const QString& table : {kLD, kFLD}) {
    EXPECT_EQ(MonthRows(table), QStringLiteral("1:100.0,2:200.0")) << table.toStdString();
    EXPECT_EQ(OthersIn(table), 2) << "other agents and months stay";
    EXPECT_EQ(MonthRows(table + QStringLiteral("BG")), QString()) << "the month's back-up is emptied";
    EXPECT_EQ(OthersIn(table + QStringLiteral("BG")), 2);
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SRE FROM Kel_FJM_SBCB WHERE KJYWRID = 7")).toString(),
            QStringLiteral("300.0"));
  // The update above changed agent 8's sum as well, and revoking agent 7's correction has to leave
  // that change alone.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SRE FROM Kel_FJM_SBCB WHERE KJYWRID = 8")).toString(),
            QStringLiteral("999.0"));

  // Restoring a month without back-up rows empties the month.
  ASSERT_TRUE(amend.DoRevokeAmend(info.get(), nullptr));
  EXPECT_EQ(MonthRows(kLD), QString());
  EXPECT_EQ(OthersIn(kLD), 2);
  EXPECT_EQ(amend.GetErrorInfo()->GetCount(), 0);
}

TEST_F(AmendDeclare, TheFirstFailingStatementStopsTheWalkWithTheDatabaseMessage) {
  Exec(QStringLiteral("ALTER TABLE Kel_FJM_FLDSDBBG RENAME TO Kel_FJM_FLDSDBBG_SAVED"));
  TFJMAmendDeclare amend;
  const IntfPtr<IFJMDeclareInfo> info = RecordOf(kMonthText);
  EXPECT_FALSE(amend.DoStartAmendDeclare(info.get(), nullptr));
  // The name is put back before the ASSERT below can leave the test, so that later tests find the
  // table.
  Exec(QStringLiteral("ALTER TABLE Kel_FJM_FLDSDBBG_SAVED RENAME TO Kel_FJM_FLDSDBBG"));
  ASSERT_EQ(amend.GetErrorInfo()->GetCount(), 1);
  EXPECT_EQ(amend.GetErrorInfo()->GetErrorText(0), QStringLiteral("执行数据库操作失败，请联系服务商。"));
  // SetUp left a sum for this month, so a walk that went on past the failed table would have
  // copied one row here.
  EXPECT_EQ(Count(QStringLiteral("Kel_FJM_SBCBBG")), 0) << "the walk stopped before the monthly sums";
}
