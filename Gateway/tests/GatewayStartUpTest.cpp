// The start-up and the entry of a company in this process: the gateway loads
// the staged service library itself, as it does in a payroll program.

#include "Gateway/OptionWithDataBase.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GatewayAccessIntf.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "Platform/Json.h"

#include <gtest/gtest.h>

namespace {

QString Code(const QString& result) {
  TJsonValue answer;
  QString error;
  TJsonValue::TryParse(result, answer, error);
  return answer.TextAt(QStringLiteral("messageCode"));
}

TEST(GatewayStartUp, TheMonthIsEnteredInThePeriodsFormAndAStoreThatCannotBeReadFailsTheEntry) {
  // Declared before the database object, so it is destroyed after it and the data folder outlives
  // the gateway.
  const TFreshDataRoot root;
  TOptionWithDataBase database(StageDir() + QLatin1Char('/'), {});
  // The marker shows whether a call wrote to the result at all.
  QString result = QStringLiteral("untouched");
  ASSERT_TRUE(database.InitDKDJEnvironment(QStringLiteral("{}"), result)) << result.toStdString();
  EXPECT_EQ(result, QStringLiteral("untouched")) << "a start-up that succeeds leaves the result alone";
  EXPECT_EQ(GlobalVars()->GetPlatform()->GetPlatformType(), QStringLiteral("TVR2")) << "the gateway's own platform";
  {
    // The block releases the command before the gateway is used again.
    const IntfPtr<IDBCommand> command = GlobalVars()->GetDBMechanism()->NewCommand();
    // Agent 3 gets the same id and code in both tables, and the request below names the same code
    // as its nsrsbh.
    ASSERT_TRUE(command->ExecuteSQL(
        QStringLiteral("INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, NSRSBH, SBMS, YXBZ, KJYWRMC) "
                       "VALUES (3, '110108000000002', '110108000000002', 1, 1, '企业');"
                       "INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, SBMS, YXBZ) VALUES (3, '110108000000002', 1, 1)")))
        << command->GetLastError().toStdString();
  }
  // The key is made for id 3, the id the current agent must have after the entry.
  const QString key = GatewayAccess()->CreateKey(3);
  const QString request =
      QStringLiteral("{\"nsrsbh\":\"110108000000002\",\"sdyf\":\"2024-02\",\"accessKey\":\"%1\"}").arg(key);
  ASSERT_TRUE(database.EnterCompany(request, result)) << result.toStdString();
  // The request said "2024-02"; the period keeps it without the hyphen.
  EXPECT_EQ(GlobalVars()->GetCurrentPeriod()->GetIncomeMonth(), QStringLiteral("202402"));
  EXPECT_EQ(GlobalVars()->GetCurrentKjywr()->GetKJYWRID(), 3);

  // The register's table is gone: its reload fails, and so does the entry.
  {
    const IntfPtr<IDBCommand> command = GlobalVars()->GetDBMechanism()->NewCommand();
    ASSERT_TRUE(command->ExecuteSQL(QStringLiteral("DROP TABLE NSRJCXXZB")));
  }
  // The request is the one that succeeded above, so the dropped table is the only difference.
  EXPECT_FALSE(database.EnterCompany(request, result));
  EXPECT_EQ(Code(result), QStringLiteral("10000203"));
  EXPECT_FALSE(database.LastError().isEmpty());
  // Cutting the last character removes the closing brace, so the extra field can be appended
  // before a new one. With "0" the entry succeeds although the table is still missing.
  EXPECT_TRUE(database.EnterCompany(
      request.left(request.size() - 1) + QStringLiteral(",\"needResetNsrManager\":\"0\"}"), result))
      << "without a reset the register is not read";
  EXPECT_TRUE(database.FinalDKDJEnvironment());
}

}  // namespace
