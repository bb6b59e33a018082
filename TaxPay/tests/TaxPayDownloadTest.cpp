// Agreements and owed tax from the tax office on a free port: a non-resident
// month declared through Quarrin and a resident month through the resident
// services, both fed back accepted, then the downloads.

#include "TaxPayOfficeTest.h"

#include "TaxPay/TaxPayG3Manager.h"

namespace {

// Downloads agreements and owed tax from a test tax office and compares the list handed back, the
// rows in the database and the requests the office recorded. Agreements can be fetched at once,
// but owed tax needs a declared month, so those tests declare first and use the returned numbers
// to find their batches. Failures are set up with InjectFailure, by service number and code,
// before the request that is to meet them. The current company is a shared object whose code goes
// into the requests, so changing it affects the calls that follow.
class TaxPayDownload : public TaxPayOfficeTest {};

TEST_F(TaxPayDownload, AgreementsKeepTheLatestVerifiedOfANumberAndReplaceTheStoredOnes) {
  // The number X is not among those expected after the download, so the loss of OLD shows that the
  // company's stored set is replaced, not merged.
  Exec(QStringLiteral(
      "INSERT INTO SFXY (KJYWRID, SFXYDJUUID, SFXYH, GXSJ) VALUES (7, 'OLD', 'X', '2020-01-01 00:00:00'), "
      "(8, 'OTHER', 'Y', '2020-01-01 00:00:00')"));
  // The platform type decides the field sfcztf in the request head: C4 gives Y here, and M9
  // further down gives N.
  SetPlatformType("C4");
  IntfPtr<ITaxPayG3XYItems> agreements;
  ASSERT_EQ(Manager()->DownLoadXY(agreements, nullptr), 0) << ErrorText();
  ASSERT_EQ(agreements->GetCount(), 2);
  // The agreement is looked up by its number, so the test does not depend on the order of the
  // list.
  const IntfPtr<ITaxPayG3XYItem> kept =
      agreements->GetItem(agreements->IndexOfSFXYH(QStringLiteral("3201000000000001")));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetSFXYDJUUID(), QStringLiteral("U0002")) << "verified 2020-01-01";
  EXPECT_TRUE(kept->GetSFYX());
  EXPECT_EQ(kept->GetSKSSSWJGMC(), QStringLiteral("国家税务总局北京市海淀区税务局"));
  EXPECT_FALSE(agreements->GetItem(agreements->IndexOfSFXYH(QStringLiteral("3201000000000002")))->GetSFYX());
  EXPECT_EQ(StoredAgreements(), QStringList({QStringLiteral("U0002"), QStringLiteral("U0004")}));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM SFXY WHERE KJYWRID = 8")), 1) << "another company's stay";
  // Calling back() on an empty container is undefined, so the test has to stop here if no request
  // was recorded.
  ASSERT_FALSE(office->Office().PaymentRequests().empty());
  EXPECT_EQ(office->Office().PaymentRequests().back().head.value(QStringLiteral("sfcztf")), QStringLiteral("Y"));
  EXPECT_EQ(office->Office().PaymentRequests().back().head.value(QStringLiteral("nsrsbh")), kAgentCode);

  SetPlatformType("M9");
  ASSERT_EQ(Manager()->DownLoadXY(agreements, nullptr), 0) << ErrorText();
  EXPECT_EQ(office->Office().PaymentRequests().back().head.value(QStringLiteral("sfcztf")), QStringLiteral("N"));
}

TEST_F(TaxPayDownload, AFailedAgreementDownloadStoresNothingAndLeavesAnEmptyList) {
  Exec(QStringLiteral(
      "INSERT INTO SFXY (KJYWRID, SFXYDJUUID, SFXYH, GXSJ) VALUES (7, 'OLD', 'X', '2020-01-01 00:00:00')"));
  office->Office().InjectFailure(QStringLiteral("6042"), 9001);
  IntfPtr<ITaxPayG3XYItems> agreements = Manager()->NewXYItems();
  // The list goes in with one entry; the count of zero after the call shows that a caller does not
  // keep old content after a failure.
  agreements->Add();
  EXPECT_EQ(Manager()->DownLoadXY(agreements, nullptr), -1);
  EXPECT_EQ(agreements->GetCount(), 0);
  EXPECT_EQ(StoredAgreements(), QStringList({QStringLiteral("OLD")}));

  // A company the office keeps no agreement for gets the head only.
  const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
  // The change is made on the shared company object, so the next request asks for another
  // taxpayer. An answer without agreements counts as a failure, 2006001, and must not wipe the
  // stored row.
  agent->SetKJYWRBM(QStringLiteral("110108000000003"));
  EXPECT_EQ(Manager()->DownLoadXY(agreements, nullptr), -1);
  EXPECT_EQ(Errors()->GetErrorCode(Errors()->GetCount() - 1), 2006001) << ErrorText();
  EXPECT_EQ(StoredAgreements(), QStringList({QStringLiteral("OLD")}));
}

TEST_F(TaxPayDownload, OwedTaxOfBothMonthsBecomesOneBatchPerDeclaration) {
  const QString nonResident = DeclareNonResident();
  const QString resident = DeclareResident();
  // The numbers are the keys for the lookups below, so a declaration that gave none ends the test
  // here.
  ASSERT_FALSE(nonResident.isEmpty());
  ASSERT_FALSE(resident.isEmpty());

  IntfPtr<ITaxPayG3PCItems> batches;
  ASSERT_EQ(Manager()->DownLoadMX(batches, Months(kMonth, kMonth).get(), nullptr), 0) << ErrorText();
  ASSERT_EQ(batches->GetCount(), 2) << ErrorText();
  const IntfPtr<ITaxPayG3PCItem> fjm = batches->GetItem(batches->IndexOfWYSBH(nonResident));
  ASSERT_TRUE(fjm);
  EXPECT_EQ(fjm->GetBBLB(), QStringLiteral("SB0703"));
  EXPECT_EQ(fjm->GetSDYF(), kMonth);
  ASSERT_EQ(fjm->GetZSPMItems()->GetCount(), 2) << "one line per income item and rate";
  // The total covers both lines: 30 for the one picked out below, which leaves 1000 for the other.
  EXPECT_EQ(fjm->GetYBTSE(), Currency(1030));
  EXPECT_EQ(fjm->GetYBTSEHZ(), Currency(1030));
  IntfPtr<ITaxPayG3ZSPMItem> labour;
  // The line is found by its amount and not by position. Without a match labour stays null, and
  // the assertion below stops the test before it is used.
  for (int i = 0; i < fjm->GetZSPMItems()->GetCount(); ++i)
    if (fjm->GetZSPMItems()->GetItem(i)->GetYBTSE() == Currency(30)) labour = fjm->GetZSPMItems()->GetItem(i);
  ASSERT_TRUE(labour);
  EXPECT_EQ(labour->GetSL(), Currency(3)) << "a fraction of 0.03 is 3";
  EXPECT_FALSE(labour->GetZSPMMC().isEmpty());
  EXPECT_EQ(labour->GetZSXMMC(), QStringLiteral("个人所得税"));
  EXPECT_EQ(fjm->GetJKQX(), EncodeDate(2024, 4, 15)) << "the last line's deadline";
  EXPECT_EQ(fjm->GetJKZT(), KKFKBZ_NotDeducted);
  const IntfPtr<ITaxPayG3PCItem> ykyj = batches->GetItem(batches->IndexOfWYSBH(resident));
  ASSERT_TRUE(ykyj);
  EXPECT_EQ(ykyj->GetBBLB(), QStringLiteral("SB0701"));
  EXPECT_GT(ykyj->GetYBTSE(), Currency(0));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM JKZB")), 0) << "batches are stored when paid";

  // Asked in another company's name, the same numbers get no line.
  GetCurrentKjywr()->SetKJYWRBM(QStringLiteral("110108000000002"));
  IntfPtr<ITaxPayG3PCItems> none;
  EXPECT_EQ(Manager()->DownLoadMX(none, Months(kMonth, kMonth).get(), nullptr), -1);
  EXPECT_EQ(none->GetCount(), 0);
  EXPECT_TRUE(Errors()->GetText().contains(QStringLiteral("所查询的申报均无欠税信息。"))) << ErrorText();
  // The code is put back because the requests that follow read it from the same object.
  GetCurrentKjywr()->SetKJYWRBM(kAgentCode);

  // A busy office: the bank-side mode shows the stored batches of qualifying
  // declarations; by agreement there is nothing to show, which is a failure.
  Exec(QStringLiteral("INSERT INTO JKZB (KJYWRID, WYSBH, SDYF, BBLB, JKQX, JKRQ) VALUES (7, '%1', '%2', 'SB0703', "
                      "'2024-04-15', '2024-04-01')")
           .arg(nonResident, kMonth));
  // The batch row above sets no amount. Its total comes from these two lines, 12.5 + 7.5 = 20, as
  // the bank-side list shows below.
  Exec(QStringLiteral("INSERT INTO JKMX (KJYWRID, WYSBH, YZPZMXXH, YBTSE) VALUES (7, '%1', 1, 12.5), (7, '%1', 2, 7.5)")
           .arg(nonResident));
  office->Office().InjectFailure(QStringLiteral("6043"), 9999);
  EXPECT_EQ(Manager()->DownLoadMX(batches, Months(kMonth, kMonth).get(), nullptr), -1);
  EXPECT_EQ(batches->GetCount(), 0);
  EXPECT_EQ(Errors()->GetErrorCode(0), 9999);
  // Only the mode changes between the two runs; the stored batch and the office's answer 9999 are
  // the same. The result turns from -1 with an empty list into 0 with one batch, while the 9999
  // entry remains, so a filled error list does not by itself mean failure.
  Manager()->SetPayTaxModel(QStringLiteral("YHD"));
  office->Office().InjectFailure(QStringLiteral("6043"), 9999);
  ASSERT_EQ(Manager()->DownLoadMX(batches, Months(kMonth, kMonth).get(), nullptr), 0) << ErrorText();
  // The resident declaration was part of the first download too, but it has no stored batch, so
  // one is shown and not two.
  ASSERT_EQ(batches->GetCount(), 1);
  EXPECT_EQ(batches->GetItem(0)->GetWYSBH(), nonResident);
  EXPECT_EQ(batches->GetItem(0)->GetYBTSE(), Currency(20)) << "the sum of its stored lines";
  EXPECT_EQ(Errors()->GetErrorCode(0), 9999) << "with the channel's errors";
}

TEST_F(TaxPayDownload, AutoFeedBackFetchesPendingFeedbackOnTheWay) {
  // The office holds the resident declaration in processing: still not accepted after its feedback.
  office->Office().SetResidentProcessingSeconds(60);
  DeclareResident(false);
  bool needPay = false;
  // The call asks for the pending feedback itself. While the office is still processing, the month
  // counts as not declared, which gives -1 and the same message as a month without a declaration.
  EXPECT_EQ(Manager()->AutoFeedBack(Months(kMonth, kMonth).get(), needPay, nullptr), -1);
  ASSERT_EQ(Errors()->GetCount(), 1) << ErrorText();
  EXPECT_EQ(Errors()->GetErrorCode(0), 2002007);
  EXPECT_EQ(Errors()->GetErrorText(0), QStringLiteral("2024年03月申报未完成，暂无需缴款。"));

  // Accepted by the feedback on the way: payment is due, without a message.
  office->Office().SetResidentProcessingSeconds(0);
  EXPECT_EQ(Manager()->AutoFeedBack(Months(kMonth, kMonth).get(), needPay, nullptr), 0) << ErrorText();
  EXPECT_TRUE(needPay);
  // The count of zero also shows that the entry from the first call has not been carried over.
  EXPECT_EQ(Errors()->GetCount(), 0) << ErrorText();
}

TEST_F(TaxPayDownload, WithoutAnAnswerNothingIsStoredAndTheMonthsAreNamed) {
  DeclareNonResident();
  // The field code is that of the last error entry, and text is its message, or null where the
  // message is not compared.
  struct TCase {
    const char* name;
    int failure;
    const char* from;
    int code;
    const char* text;
  };
  // Codes 9001 and 8001 are followed by an entry that names the months, 2006003 for one month and
  // 2006002 for a range. The busy answer 9999 gets no such entry, so there the first and the last
  // code are the same.
  const TCase cases[] = {
      {"the office unreachable, one month", 9001, "202403", 2006003,
       "[2024年03月]由于连接税局网络异常，暂无法查询到您的欠税信息，请稍后点击【查询】按钮尝试重新获取。"},
      {"a range of two months", 8001, "202402", 2006002,
       "[2024年02月]至[2024年03月]"
       "由于连接税局网络异常，暂无法查询到您的欠税信息，请稍后点击【查询】按钮尝试重新获取。"},
      {"the office busy", 9999, "202403", 9999, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    office->Office().InjectFailure(QStringLiteral("6043"), c.failure);
    IntfPtr<ITaxPayG3PCItems> batches = Manager()->NewPCItems();
    batches->Add();
    EXPECT_EQ(Manager()->DownLoadMX(batches, Months(QString::fromLatin1(c.from), kMonth).get(), nullptr), -1);
    EXPECT_EQ(batches->GetCount(), 0);
    EXPECT_EQ(Errors()->GetErrorCode(0), c.failure) << "the channel's own error first";
    EXPECT_EQ(Errors()->GetErrorCode(Errors()->GetCount() - 1), c.code) << ErrorText();
    if (c.text) {
      EXPECT_EQ(Errors()->GetErrorText(Errors()->GetCount() - 1), QString::fromUtf8(c.text));
    }
  }

  // Nothing qualifies: nothing is sent.
  const size_t sent = office->Office().PaymentRequests().size();
  IntfPtr<ITaxPayG3PCItems> batches;
  EXPECT_EQ(Manager()->DownLoadMX(batches, Months(QStringLiteral("202401"), QStringLiteral("202401")).get(), nullptr),
            -1);
  EXPECT_EQ(office->Office().PaymentRequests().size(), sent);
  ASSERT_EQ(Errors()->GetCount(), 1) << ErrorText();
  EXPECT_EQ(Errors()->GetErrorCode(0), 2002007);
  // Code 2002007 stands for several different messages, so the text has to be compared as well.
  EXPECT_EQ(Errors()->GetErrorText(0), QStringLiteral("2024年01月没有申报成功且未缴款的申报，无需查询欠税。"));
}

}  // namespace
