// The portal reaction against a recording portal: registration, the repair
// of an entry in another letter case, the company messages and the caption.

#include "DunmereTestSupport.h"
#include "RecordingPlatformManager.h"

#include "Business/Senior/Dunmere/PelmoraReact.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <memory>

namespace {

// A case sets what the portal answers, calls react and then compares portal->Calls. The calls add
// up within a test, so a second round clears them first.
class PelmoraReact : public PortalTest {
 protected:
  void SetUp() override {
    PortalTest::SetUp();
    react = std::make_unique<TPelmoraReact>();
  }
  void TearDown() override {
    // Let go before the portal fixture is torn down, so react does not outlive the portal it talks
    // to.
    react.reset();
    PortalTest::TearDown();
  }
  // One code serves as both KJYWRBM and SWDJZH. The default sbms of 1 leads to SetCompanyRegion,
  // while 0 leaves that call out.
  IntfPtr<IKjywrInfo> Company(const QString& code, int sbms = 1) {
    const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
    company->SetKJYWRID(7);
    company->SetKJYWRBM(code);
    company->SetSWDJZH(code);
    company->SetNSRMC(QStringLiteral("甲公司"));
    company->SetDeclareMode(sbms);
    return company;
  }
  // The calls of one operation.
  QStringList Operations() const {
    // Keeps the text before the first |, so AddCompany|BSY|C1 becomes AddCompany and the order can
    // be compared apart from the arguments.
    QStringList names;
    for (const QString& call : portal->Calls) names << call.section(QLatin1Char('|'), 0, 0);
    return names;
  }

  std::unique_ptr<TPelmoraReact> react;
};

TEST_F(PelmoraReact, AnEntryInAnotherLetterCaseIsReplacedOnce) {
  // Differs from the company's code only in the case of ma and x, which is enough to have the
  // entry deleted and added again.
  portal->PortalCodes = {QStringLiteral("91110108ma0000001x")};
  ASSERT_TRUE(react->BaseInfoPerfection(Company(QStringLiteral("91110108MA0000001X")).get()))
      << react->GetLastError()->GetText();
  EXPECT_EQ(Operations(), (QStringList{QStringLiteral("DeleteCompany"), QStringLiteral("AddCompany"),
                                       QStringLiteral("SetCompanyRegion")}));
  // The deletion uses the portal's own lower-case spelling, turned into an id by the recorder, and
  // T3 comes from its GetBsyUser. In the next call 00001X is the last six characters of the code
  // and 110000 the recorder's Region.
  EXPECT_EQ(portal->Calls[0], QStringLiteral("DeleteCompany|ID-91110108ma0000001x|T3|BSY"));
  EXPECT_EQ(portal->Calls[1], QStringLiteral("AddCompany|BSY|91110108MA0000001X|甲公司|00001X|XZQHDM=110000;"));
}

TEST_F(PelmoraReact, ASingleCompanyPortalGetsTheCompanyThenTheTaxOfficerThenSwitches) {
  portal->MultiVersion = false;
  portal->HasTaxOfficer = false;
  ASSERT_TRUE(react->BaseInfoPerfection(Company(QStringLiteral("C1")).get())) << react->GetLastError()->GetText();
  // The company has to come first here, because the result of AddCompany, R-C1, is passed on to
  // AddBsyUser.
  EXPECT_EQ(Operations(), (QStringList{QStringLiteral("AddCompany"), QStringLiteral("AddBsyUser"),
                                       QStringLiteral("SwitchCompanyContext"), QStringLiteral("SetCompanyRegion")}));
  // The tax officer's values are settings; no password is sent for the user.
  EXPECT_EQ(portal->Calls[1], QStringLiteral("AddBsyUser|18888888888||超级管理员|admin|0|R-C1|SyncType=2"));

  portal->Calls.clear();
  portal->MultiVersion = true;
  GetSubAppInfo()->WriteConfigText(QStringLiteral("Portal"), QStringLiteral("TaxOfficerUser"), QStringLiteral("bsy"));
  // The AddBsyUser of the first round has set this to true. Unless it is cleared again, the
  // officer would be found and not added.
  portal->HasTaxOfficer = false;
  ASSERT_TRUE(react->BaseInfoPerfection(Company(QStringLiteral("C2"), 0).get()));
  // A company declaring on media gets no region.
  EXPECT_EQ(Operations(), (QStringList{QStringLiteral("AddBsyUser"), QStringLiteral("AddCompany")}));
  // The user name now comes from the setting written above, where the first round sent admin.
  EXPECT_TRUE(portal->Calls[0].contains(QStringLiteral("|bsy|")));
}

TEST_F(PelmoraReact, TheCompanyMessagesAreWrittenUnlessThePlatformIsTVR2) {
  const IntfPtr<IKjywrInfo> company = Company(QStringLiteral("C1"));
  company->SetValue(QStringLiteral("FRDB"), QStringLiteral("张法人"));
  company->SetValue(QStringLiteral("HYDM"), QStringLiteral("6510"));
  // Without a registration number the basic message has no QYDJXH.
  EXPECT_EQ(TPelmoraReact::JCXXText(*company),
            QStringLiteral(R"({"QYMC":"QYMC=甲公司","FDDBRMC":"FDDBRMC=张法人","CWFZR":"CWFZR=","ZCDZ":"ZCDZ=",)"
                           R"("YZBM":"YZBM=","EMAIL":"EMAIL=","QYDHHM":"QYDHHM=","HYDM":"HYDM=6510","HYMC":"HYMC="})"));
  company->SetDJXH(QStringLiteral("D1"));
  // Each value repeats its key, as in HYDM=6510, and an unset one ends after the equals sign. Only
  // QYDJXH is left out while it is empty.
  EXPECT_TRUE(TPelmoraReact::JCXXText(*company).endsWith(QStringLiteral(R"("HYMC":"HYMC=","QYDJXH":"QYDJXH=D1"})")));

  ASSERT_TRUE(react->UpdateCompanyInfo(company.get()));
  EXPECT_EQ(Operations(), (QStringList{QStringLiteral("SwitchCompanyContext"), QStringLiteral("WriteCompanyInfo"),
                                       QStringLiteral("WriteCompanyInfo")}));
  // Calls[0] is the switch and Calls[1] the first message, so this is the second, of kind 2. The
  // 77 is the recorder's current company id.
  EXPECT_TRUE(portal->Calls[2].startsWith(QStringLiteral(R"(WriteCompanyInfo|77|2|{"QYID":"QYID=77","KJYWRMC")")));
  EXPECT_TRUE(portal->Calls[2].endsWith(QStringLiteral(R"("GXBZ":"GXBZ=0","SFSS":"SFSS=1"})")));

  portal->Calls.clear();
  // Lower case has to be recognised as well. The recorder's TVR2 flag stays false, so it is the
  // type text that decides; the switch still happens.
  portal->PlatformType = QStringLiteral("tvr2");
  ASSERT_TRUE(react->UpdateCompanyInfo(company.get()));
  EXPECT_EQ(Operations(), QStringList{QStringLiteral("SwitchCompanyContext")});

  portal->PlatformType = QStringLiteral("M9");
  portal->WriteFails = true;
  EXPECT_FALSE(react->UpdateCompanyInfo(company.get()));
  // The recorder returns this text through the json argument, and the reaction has to carry it
  // into its own error.
  EXPECT_TRUE(react->GetLastError()->GetText().contains(QStringLiteral("门户写入企业信息失败。")));
}

TEST_F(PelmoraReact, TheCaptionShowsTheDepartmentOrTheAccountWhereTheRegionUsesIt) {
  const IntfPtr<IKjywrInfo> company = Company(QStringLiteral("C1"));
  company->SetDZBSZH(QStringLiteral("ZH01"));
  EXPECT_EQ(TPelmoraReact::FrameCaption(*company, QStringLiteral("1100")), QStringLiteral("甲公司[C1]"));
  // Region 3100 shows the account ZH01 where 1100 shows the code. Once FBMSBSFQY is 1 the
  // department takes over, even in 3100: its name follows the company's and its number follows the
  // code.
  EXPECT_EQ(TPelmoraReact::FrameCaption(*company, QStringLiteral("3100")), QStringLiteral("甲公司[ZH01]"));
  company->SetValue(QStringLiteral("FBMSBSFQY"), QStringLiteral("1"));
  company->SetValue(QStringLiteral("BMMC"), QStringLiteral("一部"));
  company->SetValue(QStringLiteral("BMBH"), QStringLiteral("101"));
  EXPECT_EQ(TPelmoraReact::FrameCaption(*company, QStringLiteral("3100")), QStringLiteral("甲公司-一部[C1-101]"));
}

}  // namespace
