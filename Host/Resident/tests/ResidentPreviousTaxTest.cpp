// The earlier months' values of both sources: locally built per person for
// the month and stale once an earlier month changes; from the tax office
// matched to the register by document, and what the month's wages are
// computed from.

#include "ResidentTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Host/Services/NetProtocol.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <memory>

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

TEST_F(ResidentPreviousTaxTest, TheTaxOfficesValuesAreKeptByDocumentAndTheWagesComputedFromThem) {
  TTaxOfficeServer office(root.Path() + QStringLiteral("/taxoffice"));
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(office.Start(0)));
  app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
  GetCurrentKjywr()->SetKJYWRBM(QStringLiteral("110108000000001"));
  AddPerson(QStringLiteral("A"), QStringLiteral("甲"), kEmployee);
  // January and February as the office accepted them: 20,000 of wages a month, 1,060 withheld; a person the
  // register lacks; another company's person.
  const auto row = [](const char* zzhm, const char* xm, const char* sdyf, qint64 ljsre, qint64 ljykjse, int ljys) {
    TResidentCumulative entry;
    entry.zzlx = QStringLiteral("201");
    entry.zzhm = QLatin1String(zzhm);
    entry.xm = QString::fromUtf8(xm);
    entry.sdyf = QLatin1String(sdyf);
    entry.ljsre = ljsre;
    entry.ljykjse = ljykjse;
    entry.ljys = ljys;
    return entry;
  };
  office.Office().KeepResidentCumulative(QStringLiteral("110108000000001"), QStringLiteral("202401"),
                                         {row("IDA", "甲", "202401", 2000000, 45000, 1)});
  office.Office().KeepResidentCumulative(
      QStringLiteral("110108000000001"), QStringLiteral("202402"),
      {row("IDA", "甲", "202402", 4000000, 106000, 2), row("IDX", "未采集", "202402", 100000, 0, 2)});
  office.Office().KeepResidentCumulative(QStringLiteral("110108000000002"), QStringLiteral("202402"),
                                         {row("IDA", "甲", "202402", 9900000, 0, 2)});

  const IntfPtr<IYKYJPreviousTaxManager> previous = YKYJPreviousTaxManager();
  ASSERT_EQ(previous->SetFromTaxBureau(true), 0);
  EXPECT_TRUE(previous->IsFromTaxBureau());
  EXPECT_FALSE(previous->IsPreviousDataReady());
  // Without the values the month is not computed.
  const IntfPtr<IKel_YKYJ_CalcManager> calc = Kel_YKYJ_CalcManager();
  EXPECT_EQ(calc->CalcTax(nullptr), -1);
  EXPECT_TRUE(calc->GetErrorInfo()->GetText().contains(QStringLiteral("尚未从税务局端获取上期累计数据")));

  IntfPtr<IItems> entries;
  ASSERT_EQ(previous->DownloadPreviousData(nullptr, entries, nullptr), 0)
      << previous->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(entries->GetCount(), 1);
  EXPECT_TRUE(previous->GetErrorInfo()->GetText().contains(QStringLiteral("未采集")));
  const IntfPtr<IBusinessObject> first = ItemAs<IBusinessObject>(*entries, 0);
  EXPECT_EQ(first->GetValue(QStringLiteral("NSRID")), QStringLiteral("A"));
  EXPECT_EQ(Currency::Parse(first->GetValue(QStringLiteral("LJSRE"))).ToFixed(2), QStringLiteral("40000.00"));
  EXPECT_EQ(Currency::Parse(first->GetValue(QStringLiteral("LJYKJSE"))).ToFixed(2), QStringLiteral("1060.00"));
  EXPECT_TRUE(previous->IsPreviousDataReady());

  // March's 20,000 on the office's year so far, whatever the local rows say: 60,000 - 15,000 taxed is 1,980,
  // less 1,060 withheld.
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  const IntfPtr<IKel_YKYJ_TaxItem> item = NewItem(*wages, QStringLiteral("A"), QStringLiteral("20000"));
  ASSERT_EQ(wages->SaveTaxItem(item.get(), QStringLiteral("SAVETYPE=INSERT;")), 0)
      << wages->GetErrorInfo()->GetText().toStdString();
  ASSERT_EQ(calc->CalcTax(nullptr), 0) << calc->GetErrorInfo()->GetText().toStdString();
  EXPECT_EQ(
      Currency::Parse(Scalar(QStringLiteral("SELECT YBTSE FROM Kel_YKYJ_GZXJB WHERE NSRID = 'A' AND SDYF = '202403'")))
          .ToFixed(2),
      QStringLiteral("920.00"));

  // Back to the local source: the values are built anew before they are ready.
  ASSERT_EQ(previous->SetFromTaxBureau(false), 0);
  EXPECT_FALSE(previous->IsPreviousDataReady());
  office.Stop();
}

}  // namespace
