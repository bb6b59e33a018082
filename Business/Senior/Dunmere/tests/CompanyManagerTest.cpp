// The company manager's lists, views, saving, unregistering and download.

#include "DunmereTestSupport.h"
#include "RecordingPlatformManager.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrImpl.h"
#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "TaxOffice/TaxOfficeServer.h"

namespace {

// Adds nothing to CompanyManagerTest; it gives these tests a suite name of their own.
class CompanyManager : public CompanyManagerTest {};

// The manager only has to hold this view and give it back, so the tests compare object identity
// and the login itself always declines.
class TLoginView final : public TInterfaced<TInterfacedObject, IDKDJLoginView> {
 public:
  bool ShowLongin(QString&) override { return false; }
};

TEST_F(CompanyManager, ASecondViewReplacesTheFirstAndTheLogSaysSo) {
  UseCountingFactory();
  const IntfPtr<IDKDJLoginView> first(new TLoginView()), second(new TLoginView());
  manager->SetLoginView(first.get());
  manager->SetLoginView(second.get());
  EXPECT_EQ(manager->GetLoginView().get(), second.get());
  // Null is accepted and takes the current view away.
  manager->SetLoginView(nullptr);
  EXPECT_FALSE(manager->GetLoginView());
  const QStringList& logged = Counter().Logged();
  EXPECT_EQ(logged.filter(QStringLiteral("DKDJCompanyManager.LoginView 登录界面初始化。")).size(), 1);
  // Two resets are counted: the second view replacing the first, and null replacing the second.
  // The first view was set on an empty place and is logged as an initialisation.
  EXPECT_EQ(logged.filter(QStringLiteral("DKDJCompanyManager.LoginView 登录界面被重置。")).size(), 2);
}

TEST_F(CompanyManager, TheDatabasesCompaniesAreLoggedOnce) {
  UseCountingFactory();
  AddCompany(1, QStringLiteral("C1"), QStringLiteral("D1"));
  IntfPtr<IKjywrInfos> all;
  manager->GetAllCompanies(all);
  // AddCompany has already asked for the list itself, so at least three requests together must
  // leave a single line in the log.
  manager->GetAllCompanies(all);
  EXPECT_EQ(Counter().Logged().filter(QStringLiteral("当前数据库企业信息列表：C1_1|")).size(), 1)
      << Counter().Logged().join(QLatin1Char('\n'));
}

TEST_F(CompanyManager, OnATVR2PlatformTheGlobalVariablesStartAsType1) {
  EXPECT_EQ(GlobalVars()->GetStartFlag(), QStringLiteral("0"));
  // The platform type has to be set before the new manager is made, because the start flag changes
  // while it is constructed. The fixture's own manager was made earlier and left the flag at 0.
  portal->PlatformType = QStringLiteral("TVR2");
  const IntfPtr<TDKDJCompanyManager> tvr2(new TDKDJCompanyManager());
  EXPECT_EQ(GlobalVars()->GetStartFlag(), QStringLiteral("1"));
  EXPECT_EQ(tvr2->GetLastError()->GetCount(), 0);
}

TEST_F(CompanyManager, ValidListsAreNewEachTimeAndHoldTheManagersRecords) {
  const IntfPtr<IKjywrInfo> valid = AddCompany(1, QStringLiteral("C1"), QStringLiteral("D1"));
  AddCompany(2, QStringLiteral("C2"), QStringLiteral("D2"));
  // Only the department row is marked invalid; the row in KJYWRXXB stays valid. That is enough to
  // keep company 2 out of the valid list.
  Exec(QStringLiteral("UPDATE KJYWRXXBMFB SET YXBZ = 0 WHERE KJYWRID = 2"));
  IntfPtr<IKjywrInfos> all;
  manager->GetAllCompanies(all);
  // The manager keeps its loaded records, so a change made directly in the database is not seen
  // until the emptied list makes the next call load again.
  all->Clear();
  manager->GetAllCompanies(all);
  // The full list still holds the invalid company.
  ASSERT_EQ(all->GetCount(), 2);

  IntfPtr<IKjywrInfos> first, second;
  manager->GetValidCompanies(first);
  manager->GetValidCompanies(second);
  ASSERT_NE(first.get(), second.get());
  ASSERT_EQ(first->GetCount(), 1);
  // The list is new but the record in it is the manager's own object, so a change to a record is
  // seen through both lists.
  EXPECT_EQ(first->GetKjywrInfo(0).get(), all->GetKjywrInfo(all->IndexOfKJYWRID(1)).get());
  // Taking an entry out of one valid list must not touch the other one or the manager's list.
  first->Delete(0);
  EXPECT_EQ(second->GetCount(), 1);
  IntfPtr<IKjywrInfos> again;
  manager->GetAllCompanies(again);
  // Unlike the valid list, the full list is the same object each time, which is why clearing it
  // above had an effect on the manager.
  EXPECT_EQ(again.get(), all.get());
  EXPECT_EQ(again->GetCount(), 2);
}

TEST_F(CompanyManager, ASavedChangeTextKeepsEveryValueWhole) {
  const IntfPtr<IKjywrInfo> company = AddCompany(7, QStringLiteral("C7"), QStringLiteral("D7"));
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  // The change text is built with SetParamValue because the value for BMMC contains both the
  // equals sign and the semicolon that the text uses itself.
  QString changes;
  funcs->SetParamValue(changes, QStringLiteral("BMBH"), QStringLiteral("101"));
  funcs->SetParamValue(changes, QStringLiteral("FBMSBSFQY"), QStringLiteral("1"));
  funcs->SetParamValue(changes, QStringLiteral("BMMC"), QStringLiteral("一部=A;B"));
  // A name the record does not know is put in on purpose; the save must still return 0 and store
  // the other three.
  funcs->SetParamValue(changes, QStringLiteral("NOSUCHNAME"), QStringLiteral("x"));
  ASSERT_EQ(manager->SaveCompany(company.get(), changes), 0) << Errors();
  EXPECT_EQ(company->GetValue(QStringLiteral("BMMC")), QStringLiteral("一部=A;B"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT BMBH || '|' || FBMSBSFQY || '|' || BMMC FROM KJYWRXXBMFB WHERE KJYWRID = 7")),
            QStringLiteral("101|1|一部=A;B"));

  // A record of nobody's list.
  const IntfPtr<IKjywrInfo> stranger = GlobalVars()->NewKjywrInfo();
  // The copy carries the same id and code as company 7, so it can be refused only because the
  // object itself is not in the manager's list.
  stranger->AssignFrom(company.get());
  EXPECT_EQ(manager->SaveCompany(stranger.get(), QStringLiteral("BMBH=999;")), -1);
  EXPECT_TRUE(Errors().contains(QStringLiteral("无效的扣缴义务人，保存失败。")));
  // The refused text asked for 999, and the stored 101 shows that nothing was written.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT BMBH FROM KJYWRXXBMFB WHERE KJYWRID = 7")), QStringLiteral("101"));
}

TEST_F(CompanyManager, AnUnregisteredCompanyStaysStoredAsInvalidAndLeavesThePortal) {
  const IntfPtr<IKjywrInfo> company = AddCompany(7, QStringLiteral("C7"), QStringLiteral("D7"));
  // The portal has to list the code for there to be a company to delete there.
  portal->PortalCodes = {QStringLiteral("C7")};
  ASSERT_TRUE(manager->UnRegisteCompany(company.get())) << Errors();
  // Neither row is deleted; the flag goes to 0 in both tables.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT YXBZ FROM KJYWRXXB")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT YXBZ FROM KJYWRXXBMFB")), QStringLiteral("0"));
  EXPECT_EQ(portal->Calls, QStringList{QStringLiteral("DeleteCompany|ID-C7|T3|BSY")});
  EXPECT_FALSE(
      OperationLog().filter(QStringLiteral("注销企业：ID【7】，税号【C7】，申报方式【1】，登记序号【D7】")).isEmpty())
      << OperationLog().join(QLatin1Char('\n'));

  // The same record is no longer accepted after the first call, and the portal is not asked to
  // delete it again.
  EXPECT_FALSE(manager->UnRegisteCompany(company.get()));
  EXPECT_TRUE(Errors().contains(QStringLiteral("无效的扣缴义务人信息。")));
  EXPECT_EQ(portal->Calls.size(), 1);
}

TEST_F(CompanyManager, ADownloadWithoutACodeAsksTheOfficeNothing) {
  IntfPtr<IKjywrInfos> companies;
  EXPECT_FALSE(manager->DownLoadCompany(QString(), companies, nullptr));
  EXPECT_TRUE(Errors().contains(QStringLiteral("参数扣缴义务人编码未赋值。")));
  // The missing code is found before a request is made.
  EXPECT_TRUE(office->Office().JsonRequests().empty());

  ASSERT_TRUE(manager->DownLoadCompany(QStringLiteral("110108000000002"), companies, nullptr)) << Errors();
  ASSERT_EQ(companies->GetCount(), 1);
  EXPECT_EQ(companies->GetKjywrInfo(0)->GetDJXH(), QStringLiteral("10111010800000002"));
}

}  // namespace
