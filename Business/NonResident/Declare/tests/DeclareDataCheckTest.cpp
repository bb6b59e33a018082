/*
 * Checks that a month is held back when one of its tax items belongs to a stored person without a
 * registration number. The tests fill the taxpayer table and the two tax tables through the
 * fixture, run the checker by way of Check, and compare both its verdict and the messages it
 * collected.
 */
#include "Business/NonResident/Declare/f_Kel_FJM_Check_DeclareData.h"
#include "DeclareFixture.h"

namespace {

const char16_t* const kUnregistered =
    u"存在人员信息采集后，从未报送成功过的人员，请从【人员信息采集】菜单进行【报送】和【获取反馈】。";

// Each call builds a new checker, so errors is replaced by the messages of this run and nothing
// adds up between calls.
bool Check(IntfPtr<IErrorInfo>& errors, const QString& month = QString::fromUtf16(kMonth)) {
  const IntfPtr<IDeclareDataChecker> checker(new TFJMDeclareDataChecker(month));
  const bool passed = checker->DOcheckNSRDjxh();
  errors = checker->GetErrorInfo();
  return passed;
}

}  // namespace

using DeclareDataCheck = DeclareFixture;

TEST_F(DeclareDataCheck, PersonsWithoutARegistrationNumberBlockTheMonth) {
  IntfPtr<IErrorInfo> errors;
  EXPECT_TRUE(Check(errors)) << "a month without items";
  EXPECT_EQ(errors->GetCount(), 0);

  AddPerson(1, QStringLiteral("R0001"));
  AddItem(QStringLiteral("Kel_FJM_LDSDB"), kAgent, QString::fromUtf16(kMonth), 1, 100);
  AddItem(QStringLiteral("Kel_FJM_LDSDB"), kAgent, QString::fromUtf16(kMonth), 99, 100);  // not in the store
  AddPerson(2, QString());  // unregistered, but only other agents and months have items
  AddItem(QStringLiteral("Kel_FJM_LDSDB"), kOtherAgent, QString::fromUtf16(kMonth), 2, 100);
  AddItem(QStringLiteral("Kel_FJM_FLDSDB"), kAgent, QString::fromUtf16(kOtherMonth), 2, 100);
  // Three situations pass together: person 1 has a number, person 99 has no taxpayer row, and
  // person 2's items lie outside agent 7's 201901.
  EXPECT_TRUE(Check(errors)) << errors->GetText().toStdString();

  struct Case {
    const char* name;
    std::optional<QString> zzrdjxh;
  };
  // AddPerson binds a string value for the first case and an invalid QVariant for the second.
  for (const Case& c : {Case{"empty", QString()}, Case{"NULL", std::nullopt}}) {
    // The loop reuses person 3, so the rows of the previous pass have to go first.
    Exec(QStringLiteral("DELETE FROM NSRJCXXZB WHERE NSRID = 3"));
    AddPerson(3, c.zzrdjxh);
    Exec(QStringLiteral("DELETE FROM Kel_FJM_LDSDB WHERE NSRID = 3"));
    Exec(QStringLiteral("DELETE FROM Kel_FJM_FLDSDB WHERE NSRID = 3"));
    // In both tables: one entry, not two.
    AddItem(QStringLiteral("Kel_FJM_LDSDB"), kAgent, QString::fromUtf16(kMonth), 3, 100);
    AddItem(QStringLiteral("Kel_FJM_FLDSDB"), kAgent, QString::fromUtf16(kMonth), 3, 100);
    EXPECT_FALSE(Check(errors)) << c.name;
    ASSERT_EQ(errors->GetCount(), 1) << c.name;
    EXPECT_EQ(errors->GetErrorCode(0), kMessageErrorCode);
    EXPECT_EQ(errors->GetErrorText(0), QString::fromUtf16(kUnregistered));
  }
}

TEST_F(DeclareDataCheck, AMonthWithAQuoteIsQueriedSafelyAndAMissingTableFailsWithTheDatabaseMessage) {
  IntfPtr<IErrorInfo> errors;
  // Pasted unescaped into the SQL, the quote would end the literal early and the statement would
  // fail.
  EXPECT_TRUE(Check(errors, QStringLiteral("2019'01"))) << errors->GetText().toStdString();
  Exec(QStringLiteral("ALTER TABLE Kel_FJM_FLDSDB RENAME TO Kel_FJM_FLDSDB_SAVED"));
  EXPECT_FALSE(Check(errors));
  // Renamed back before the ASSERT, which may leave the test.
  Exec(QStringLiteral("ALTER TABLE Kel_FJM_FLDSDB_SAVED RENAME TO Kel_FJM_FLDSDB"));
  ASSERT_EQ(errors->GetCount(), 1);
  EXPECT_EQ(errors->GetErrorText(0), QStringLiteral("执行数据库操作失败，请联系服务商。"));
}
