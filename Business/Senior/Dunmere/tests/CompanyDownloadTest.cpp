/*
 * Downloads companies from a running test office through TDKDJCompanyDownLoader and checks the
 * result code, the records, the error text and the requests the office received. The fixture keeps
 * one request record, which Download refills for each call, and one result list, which it drops
 * first. A company of the user's own is made current in SetUp, because a download must leave it
 * current whether it succeeds, finds nothing or fails. Tests of refused requests read the office's
 * request list to see that nothing was sent.
 */
#include "DunmereTestSupport.h"

#include "Business/Senior/Dunmere/DKDJCompanyDownLoader.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "TaxOffice/TaxOfficeServer.h"

namespace {

// Companies of the office's shipped register.
const QString kFirstCode = QStringLiteral("110108000000001");  // with a credit code
const QString kFirstCredit = QStringLiteral("91110108MA0000001X");
const QString kSecondCode = QStringLiteral("110108000000002");  // without one
// Belongs to no company used from the register, so a current company that was swapped during a
// download and not put back shows up at once.
const QString kOwnCode = QStringLiteral("OWN-CODE");

// The downloader and its records depend on services that the base fixture sets up, so they are
// made after its SetUp and released before its TearDown.
class CompanyDownload : public DunmereOfficeTest {
 protected:
  void SetUp() override {
    DunmereOfficeTest::SetUp();
    const IntfPtr<IKjywrInfo> own = GlobalVars()->NewKjywrInfo();
    own->SetKJYWRBM(kOwnCode);
    own->SetSWDJZH(kOwnCode);
    // ExpectOwnCompanyBack compares with this record after the downloads.
    GlobalVars()->SetCurrentKjywr(own.get());
    downloader = IntfPtr<TDKDJCompanyDownLoader>(new TDKDJCompanyDownLoader());
  }
  void TearDown() override {
    // Records made by the host's services go before the services do.
    companies = nullptr;
    downloader = nullptr;
    DunmereOfficeTest::TearDown();
  }

  // Overwrites kind, code, account and password on each call, so that nothing of them is left from
  // an earlier download in the same test; SBMS is not touched. The old list is dropped first,
  // which makes whatever is found in companies afterwards the result of this call.
  int32_t Download(uint8_t kind, const QString& code, const QString& account = {}, const QString& password = {}) {
    info->SetRegisteType(kind);
    info->SetKJYWRBM(code);
    info->SetAccount(account);
    info->SetPassword(password);
    companies = nullptr;
    return downloader->DoDownLoad(info.get(), companies, nullptr);
  }
  // Gives null instead of crashing when the download left no list.
  IntfPtr<IKjywrInfo> Company(int32_t index) { return companies ? companies->GetKjywrInfo(index) : nullptr; }
  QString Errors() { return downloader->GetLastError()->GetText(); }
  void ExpectOwnCompanyBack() {
    EXPECT_EQ(GetCurrentKjywr()->GetKJYWRBM(), kOwnCode);
    EXPECT_EQ(GetCurrentKjywr()->GetSWDJZH(), kOwnCode);
  }

  IntfPtr<TDKDJCompanyDownLoader> downloader;  // made once the factory is there
  IntfPtr<TDKDJRegisteInfo> info{new TDKDJRegisteInfo()};
  IntfPtr<IKjywrInfos> companies;
};

TEST_F(CompanyDownload, ByCodeGivesTheCompanyAsTheRecordsStoreKeepsIt) {
  // Download does not fill this field, so it is set by hand; the record is expected to come back
  // with declare mode 0.
  info->SetSBMS(0);
  ASSERT_EQ(Download(rtByCode, kFirstCode), drDownloaded) << Errors();
  ASSERT_EQ(companies->GetCount(), 1);
  const IntfPtr<IKjywrInfo> company = Company(0);
  // The credit code wins over the taxpayer number.
  EXPECT_EQ(company->GetKJYWRBM(), kFirstCredit);
  // The credit code replaces the number in both fields, although the download was asked for with
  // kFirstCode.
  EXPECT_EQ(company->GetSWDJZH(), kFirstCredit);
  EXPECT_EQ(company->GetDJXH(), QStringLiteral("10111010800000001"));
  EXPECT_EQ(company->GetNSRMC(), QStringLiteral("北京甲科技有限公司"));
  EXPECT_EQ(company->GetValue(QStringLiteral("XJHZBZ")), QStringLiteral("Y"));
  EXPECT_EQ(company->GetValue(QStringLiteral("ZGSWJG")), QStringLiteral("11101080000"));
  EXPECT_EQ(company->GetValue(QStringLiteral("ZCDZXZQHSZ_DM")), QStringLiteral("110108"));
  EXPECT_EQ(company->GetValue(QStringLiteral("NSRZT_MC")), QStringLiteral("正常"));
  EXPECT_EQ(company->GetValue(QStringLiteral("XZBZ")), QStringLiteral("1"));
  EXPECT_EQ(company->GetValue(QStringLiteral("SFZDGS")), QStringLiteral("1"));
  EXPECT_EQ(company->GetValue(QStringLiteral("SFTFDW")), QStringLiteral("1"));
  EXPECT_EQ(company->GetDeclareMode(), 0);
  // kznjba is not 1: the annual filings count as done whatever njbabz says.
  EXPECT_EQ(company->GetValue(QStringLiteral("NJBABZ")), QStringLiteral("1"));
  EXPECT_EQ(company->GetValue(QStringLiteral("NJLQBABZ")), QStringLiteral("1"));
  EXPECT_EQ(company->GetValue(QStringLiteral("BTFDWLIST")),
            QStringLiteral("20111010800000001,20111010800000002,20111010800000003"));
  // The branch numbers also go to the shared variables, under a different name but with the same
  // comma-separated text as in the record.
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  IntfPtr<IVariables> variables;
  factory->GetVariables(variables);
  EXPECT_EQ(variables->GetValue(QStringLiteral("BTFDWDJXHLIST")),
            QStringLiteral("20111010800000001,20111010800000002,20111010800000003"));

  // What the office saw: the code in the text and in the head.
  const std::vector<TTaxRequest> seen = office->Office().JsonRequests();
  // One download by code costs exactly one request, so the checks on the first entry cover
  // everything that was sent.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].businessCode, QStringLiteral("J034"));
  // The request carries the number the user gave, not the credit code, and leaves djxh empty since
  // it is not known before the answer.
  EXPECT_EQ(seen[0].requestText, QStringLiteral(R"({"nsrsbh":"110108000000001","djxh":"","hqkzxx":"Y"})"));
  EXPECT_EQ(seen[0].head.value(QStringLiteral("nsrsbh")), kFirstCode);
  ExpectOwnCompanyBack();
}

TEST_F(CompanyDownload, WithoutACreditCodeTheTaxpayerNumberIsTheCodeAndAskedAnnualFilingsAreRead) {
  ASSERT_EQ(Download(rtByCode, kSecondCode), drDownloaded) << Errors();
  const IntfPtr<IKjywrInfo> company = Company(0);
  EXPECT_EQ(company->GetKJYWRBM(), kSecondCode);
  EXPECT_EQ(company->GetSWDJZH(), kSecondCode);
  // For this company the two annual flags differ, 1 and 0, which shows they come from the answer
  // and are not both set to 1 as for the first company.
  EXPECT_EQ(company->GetValue(QStringLiteral("NJBABZ")), QStringLiteral("1"));
  EXPECT_EQ(company->GetValue(QStringLiteral("NJLQBABZ")), QStringLiteral("0"));
  EXPECT_EQ(company->GetValue(QStringLiteral("FBMSBBABZ")), QStringLiteral("0"));  // "x" is no number
  EXPECT_EQ(company->GetValue(QStringLiteral("SFTDHY")), QStringLiteral("1"));
  // A value the office does not give reads as an empty string.
  EXPECT_EQ(company->GetValue(QStringLiteral("ZGSWJG")), QString());
}

TEST_F(CompanyDownload, AnUnknownCodeListsNoCompanyAndSaysSo) {
  EXPECT_EQ(Download(rtByCode, QStringLiteral("999")), drNoCompany);
  // The result for an unknown code is an empty list and not null, so the count can be asked for.
  EXPECT_EQ(companies->GetCount(), 0);
  EXPECT_EQ(Errors(), QStringLiteral("税务机关未查询到纳税人识别号【999】的企业信息。"));
  ExpectOwnCompanyBack();
}

TEST_F(CompanyDownload, AnIssuedTicketDownloadsItsCompanyAndKeepsTheToken) {
  // The office issues the ticket for one particular company, and the downloader passes it on in
  // the account field.
  const QString ticket = office->Office().IssueTicket(kSecondCode);
  // The code ABC does not help: an unknown ticket fails by itself, and the session token stays
  // empty.
  EXPECT_EQ(Download(rtByStartParam, QStringLiteral("ABC"), QStringLiteral("unknown-ticket")), drFailed);
  EXPECT_EQ(Errors(), QStringLiteral("票据无效或已过期。"));
  EXPECT_TRUE(DKDJSessionToken().isEmpty());

  // No code is given, so the company can be known from the ticket alone.
  ASSERT_EQ(Download(rtByStartParam, QString(), ticket), drDownloaded) << Errors();
  EXPECT_EQ(Company(0)->GetKJYWRBM(), kSecondCode);
  EXPECT_FALSE(DKDJSessionToken().isEmpty());
  // The company's code is also written to the user configuration under CurrentNsrsbh_BJ.
  EXPECT_EQ(GetUserConfig()->ReadValue(QStringLiteral("CurrentNsrsbh_BJ"), QStringLiteral("CurrentNsrsbh"), QString()),
            kSecondCode);
  ExpectOwnCompanyBack();
}

TEST_F(CompanyDownload, AnOnlineTaxAccountDownloadsItsCompaniesAndItsPasswordIsNotKept) {
  // The quote in the password checks that it reaches the office unchanged; with any loss the login
  // below would fail.
  office->Office().AddOnlineUser(QStringLiteral("zhang"), QStringLiteral("pa55'word"), {kFirstCode, kSecondCode});
  EXPECT_EQ(Download(rtByNetAccount, QString(), QStringLiteral("zhang"), QStringLiteral("wrong")), drFailed);
  EXPECT_EQ(Errors(), QStringLiteral("网税系统用户名或密码错误。"));
  ASSERT_EQ(Download(rtByNetAccount, QString(), QStringLiteral("zhang"), QStringLiteral("pa55'word")), drDownloaded)
      << Errors();
  // One account brings both of its companies in a single list.
  EXPECT_EQ(companies->GetCount(), 2);
  // The search is for a piece of the password, so it would also be found if the quote had been
  // escaped in the text.
  for (const TTaxRequest& seen : office->Office().JsonRequests())
    EXPECT_FALSE(seen.requestText.contains(QStringLiteral("pa55")));
}

TEST_F(CompanyDownload, AnUnsupportedKindSendsNothingAndAStoppedOfficeIsNoAnswer) {
  // The kind is refused before anything goes out, even though code and password are filled in.
  EXPECT_EQ(Download(rtByPassword, kFirstCode, QString(), QStringLiteral("p")), drFailed);
  EXPECT_EQ(Errors(), QStringLiteral("注册失败，不支持的注册类型。"));
  EXPECT_TRUE(office->Office().JsonRequests().empty());

  office->Stop();
  // The refusal above left its text in the downloader's error list, and the comparison below
  // expects the network error alone.
  downloader->GetLastError()->Clear();
  // A silent office gives drNoAnswer, which callers can tell from drFailed and drNoCompany.
  EXPECT_EQ(Download(rtByCode, kFirstCode), drNoAnswer);
  EXPECT_EQ(Errors(), QStringLiteral("网络异常，未收到反馈信息。"));
  ExpectOwnCompanyBack();
}

}  // namespace
