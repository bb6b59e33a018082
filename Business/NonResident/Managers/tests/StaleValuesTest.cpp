// What a manager or the host keeps across rows and saves (a month's period
// bounds, prepared statements and their parameter positions, the column map
// of a load, settings read from their file) follows a new month, another
// withholding agent and a changed setting.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "Platform/DateTimeText.h"

#include <QFile>

namespace {

class StaleValues : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();
    UseAgent(12);
  }

  static void UseAgent(int32_t id) {
    const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
    agent->SetKJYWRID(id);
    agent->SetNSRSBH(QStringLiteral("91310000MA1FL12%1X").arg(id));
    agent->SetKJYWRBM(agent->GetNSRSBH());
    GlobalVars()->SetCurrentKjywr(agent.get());
  }
  static QString Row(const QString& sql) {
    const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(query->OpenSQL(sql)) << query->GetLastError().toStdString();
    QStringList values;
    for (; query->IsOpen() && !query->Eof(); query->Next())
      for (int c = 0; c < query->FieldCount(); ++c) values << query->Fields(c)->AsString();
    return values.join(QLatin1Char('|'));
  }
  static QString Text(TDateTime date) { return FormatDateTime(u"yyyy-mm-dd", date); }
};

TEST_F(StaleValues, ValuesKeptAcrossRowsAndSavesFollowTheMonthAndTheAgent) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerWJRZCGZXJ();
  ASSERT_EQ(manager->Init(), 0);
  // One manager saves a row in each step: its period bounds, statements and
  // load columns were made in the steps before.
  struct TStep {
    int32_t agent;
    const char* month;
    const char* deduction;  // the from-abroad deduction of the month
    const char* bounds;
    const char* summary;  // the month's summary rows of the agent: persons | income
  };
  const TStep steps[] = {
      {12, "201808", "4800", "2018-08-01|2018-08-31", "1|10000"},
      {12, "201903", "5000", "2019-03-01|2019-03-31", "1|20000"},
      {13, "201903", "5000", "2019-03-01|2019-03-31", "1|30000"},
      {12, "201808", "4800", "2018-08-01|2018-08-31", "1|10000"},
  };
  int income = 0;
  for (const TStep& step : steps) {
    SCOPED_TRACE(QStringLiteral("agent %1, month %2").arg(step.agent).arg(QLatin1String(step.month)).toStdString());
    UseAgent(step.agent);
    ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QLatin1String(step.month), 0, nullptr));
    income += 10000;
    if (step.agent == 12 && QLatin1String(step.month) == QLatin1String("201808")) income = 10000;

    IntfPtr<IKel_FJM_TaxItem> item;
    ASSERT_EQ(manager->NewTaxItem(item, QString()), 0) << manager->GetErrorInfo()->GetText().toStdString();
    EXPECT_EQ(item->GetKJYWRID(), step.agent);
    EXPECT_EQ(item->GetSDYF(), QLatin1String(step.month));
    EXPECT_EQ(item->GetJCFY().ToString(), QLatin1String(step.deduction));
    EXPECT_EQ(Text(item->GetQSRQ()) + QLatin1Char('|') + Text(item->GetZZRQ()), QLatin1String(step.bounds));
    item->SetNSRID(QStringLiteral("P1"));
    item->SetXM(QStringLiteral("人员一"));
    item->SetSRE(Currency(income));
    ASSERT_EQ(item->CalcTax(QString()), 0);

    IntfPtr<IKel_FJM_TaxItems> items;
    manager->NewTaxItems(items);
    items->AddTaxItem(item.get());
    QString option = QStringLiteral("SAVETYPE=INSERT;");
    ASSERT_EQ(manager->SaveObjects(items.get(), option, nullptr), 0)
        << manager->GetErrorInfo()->GetText().toStdString();

    // Stored under this agent and month, with this month's bounds and deduction.
    const QString where =
        QStringLiteral(" WHERE KJYWRID=%1 AND SDYF='%2'").arg(step.agent).arg(QLatin1String(step.month));
    EXPECT_EQ(Row(QStringLiteral("SELECT QSRQ, ZZRQ, CAST(JCFY AS INTEGER), CAST(SRE AS INTEGER) FROM Kel_FJM_LDSDB") +
                  where),
              QLatin1String(step.bounds) + QLatin1Char('|') + QLatin1String(step.deduction) + QLatin1Char('|') +
                  QString::number(income));
    EXPECT_EQ(Row(QStringLiteral("SELECT SBRS, CAST(SRE AS INTEGER) FROM Kel_FJM_SBCB") + where),
              QLatin1String(step.summary));

    // The load finds this agent's row of this month alone.
    IntfPtr<IKel_FJM_TaxItems> loaded;
    ASSERT_EQ(manager->LoadObjects(loaded, true, false, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(loaded->GetCount(), 1);
    IntfPtr<IKel_FJM_TaxItem> first;
    loaded->GetTaxItem(0, first);
    EXPECT_EQ(first->GetKJYWRID(), step.agent);
    EXPECT_EQ(first->GetSRE(), Currency(income));
    EXPECT_EQ(Text(first->GetZZRQ()), QLatin1String(step.bounds).mid(11));
  }
}

TEST_F(StaleValues, ASettingChangedBetweenTwoRowsIsFollowed) {
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("201903"), 0, nullptr));
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Kel_FJM_TaxItemManagerLWBC();
  ASSERT_EQ(manager->Init(), 0);
  const auto refused = [&] {
    // A row with more tax withheld than due (590.00).
    IntfPtr<IKel_FJM_TaxItem> item;
    EXPECT_EQ(manager->NewTaxItem(item, QString()), 0);
    item->SetSRE(Currency(10000));
    item->SetYKJSE(Currency(1000));
    EXPECT_EQ(item->CalcTax(QString()), 0);
    item->Verify(QStringLiteral("1"));
    return item->GetErrorMsg().contains(QStringLiteral("已扣缴税额不能大于应扣缴税额"));
  };
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  const QString section = QStringLiteral("NonResident"), key = QStringLiteral("CheckLWBCYKJSE");

  EXPECT_FALSE(refused()) << "off by default";
  app->WriteConfigText(section, key, QStringLiteral("1"));
  EXPECT_TRUE(refused()) << "switched on by the client";
  // The file edited by hand between two rows.
  QFile file(root.Path() + QStringLiteral("/config/SysConfig.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[NonResident]\nCheckLWBCYKJSE=false\n");
  file.close();
  EXPECT_FALSE(refused()) << "switched off in the file";
  app->WriteConfigText(section, key, QStringLiteral("true"));
  EXPECT_TRUE(refused()) << "switched on again";
}

}  // namespace
