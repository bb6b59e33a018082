// The registration of a company: the download from the tax office (or a
// local company for a media declaration without an answer), the match with
// the companies already known, the picker, the id and the declaration
// password.

#include "DunmereTestSupport.h"
#include "RecordingPlatformManager.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrImpl.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "TaxOffice/TaxOfficeServer.h"

namespace {

// Two companies of the tax office's register.
const QString kFirst = QStringLiteral("110108000000002");
const QString kFirstDjxh = QStringLiteral("10111010800000002");
const QString kSecond = QStringLiteral("110108000000003");
const QString kSecondDjxh = QStringLiteral("10111010800000003");

// The picker of several downloaded companies: the one at Choice, or none.
class TPicker final : public TInterfaced<TInterfacedObject, IDKDJCompanyPicker> {
 public:
  int32_t Choice = -1;
  int32_t Offered = 0;
  void Pick(IKjywrInfos* companies, IntfPtr<IKjywrInfo>& company) override {
    Offered = companies->GetCount();
    company = Choice >= 0 ? companies->GetKjywrInfo(Choice) : nullptr;
  }
};

// The branch selector of a start into a company with several departments:
// the department of id Choice.
class TBranchSelector final : public TInterfaced<TInterfacedObject, IDKDJBranchSelector> {
 public:
  int32_t Choice = -1;
  int32_t Offered = 0;
  void Select(IKjywrInfos* departments, IntfPtr<IKjywrInfo>& company) override {
    Offered = departments->GetCount();
    const int32_t index = departments->IndexOfKJYWRID(Choice);
    company = index >= 0 ? departments->GetKjywrInfo(index) : nullptr;
  }
};

class Registe : public CompanyManagerTest {
 protected:
  void SetUp() override {
    CompanyManagerTest::SetUp();
    OfferIdentityManager();
    manager->SetCompanyPicker(picker.get());
  }

  IntfPtr<IKjywrInfo> Register(const QString& code, uint8_t sbms = 1) {
    IntfPtr<IDKDJRegisteInfo> info;
    manager->NewRegisteInfo(info);
    info->SetKJYWRBM(code);
    info->SetKJYWRMC(QStringLiteral("本地企业"));
    info->SetSBMS(sbms);
    return Register(info.get());
  }
  IntfPtr<IKjywrInfo> Register(IDKDJRegisteInfo* info) {
    IntfPtr<IKjywrInfo> company;
    manager->GetLastError()->Clear();
    manager->RegisteCompany(info, nullptr, company);
    return company;
  }
  int32_t Rows() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM KJYWRXXB")).toInt(); }

  IntfPtr<TPicker> picker{new TPicker()};
};

TEST_F(Registe, NewCompaniesTakeTheNextIdOfTheDepartmentTable) {
  const IntfPtr<IKjywrInfo> first = Register(kFirst);
  ASSERT_TRUE(first) << Errors();
  EXPECT_EQ(first->GetKJYWRID(), 0);
  EXPECT_TRUE(first->GetYXBZ());
  const IntfPtr<IKjywrInfo> second = Register(kSecond);
  ASSERT_TRUE(second) << Errors();
  EXPECT_EQ(second->GetKJYWRID(), 1);
  IntfPtr<IKjywrInfos> all;
  manager->GetAllCompanies(all);
  EXPECT_EQ(all->GetKjywrInfo(all->IndexOfKJYWRID(1)).get(), second.get());
  EXPECT_EQ(Rows(), 2);
  EXPECT_TRUE(OperationLog().join(u'\n').contains(QStringLiteral("新增企业：ID【0】，税号【%1】").arg(kFirst)));
}

TEST_F(Registe, AValidCompanyIsNotRegisteredTwice) {
  AddCompany(1, kFirst, kFirstDjxh);
  // Without department filing the code is refused before anything is sent.
  portal->PlatformType = QStringLiteral("13");
  const size_t requests = office->Office().JsonRequests().size();
  EXPECT_FALSE(Register(kFirst));
  EXPECT_EQ(Errors(), QStringLiteral("纳税人识别号【%1】已存在，请勿重复注册。").arg(kFirst));
  EXPECT_EQ(office->Office().JsonRequests().size(), requests);
  // With department filing the download runs; the same registration number is refused then.
  Exec(QStringLiteral("UPDATE KJYWRXXB SET FBMSBBABZ = 1"));
  IntfPtr<IKjywrInfos> all;
  manager->GetAllCompanies(all);
  all->Clear();
  manager->GetAllCompanies(all);
  EXPECT_FALSE(Register(kFirst));
  EXPECT_EQ(Errors(), QStringLiteral("纳税人识别号【%1】已存在，请勿重复注册。").arg(kFirst));
  EXPECT_GT(office->Office().JsonRequests().size(), requests);
  EXPECT_EQ(Rows(), 1);
}

TEST_F(Registe, AnUnregisteredCompanyComesBackUnderItsOldIdAsTheSameInstance) {
  const IntfPtr<IKjywrInfo> company = AddCompany(5, kFirst, kFirstDjxh);
  ASSERT_TRUE(manager->UnRegisteCompany(company.get())) << Errors();
  const IntfPtr<IKjywrInfo> again = Register(kFirst);
  ASSERT_TRUE(again) << Errors();
  EXPECT_EQ(again.get(), company.get());
  EXPECT_EQ(again->GetKJYWRID(), 5);
  EXPECT_TRUE(again->GetYXBZ());
  EXPECT_EQ(Rows(), 1);
  EXPECT_TRUE(OperationLog().join(u'\n').contains(QStringLiteral("更新企业：原ID【5】")));
}

TEST_F(Registe, AMediaRegistrationWithoutAnAnswerMakesALocalCompany) {
  office->Stop();
  const IntfPtr<IKjywrInfo> company = Register(kFirst, 0);
  ASSERT_TRUE(company) << Errors();
  EXPECT_EQ(company->GetKJYWRBM(), kFirst);
  EXPECT_EQ(company->GetValue(QStringLiteral("KJYWRMC")), QStringLiteral("本地企业"));
  EXPECT_EQ(company->GetDeclareMode(), 0);
  // A network registration without an answer registers nothing.
  EXPECT_FALSE(Register(kSecond, 1));
  EXPECT_EQ(Rows(), 1);
}

TEST_F(Registe, SeveralDownloadedCompaniesAreOfferedToThePicker) {
  office->Office().AddOnlineUser(QStringLiteral("zhang"), QStringLiteral("pa55word"), {kFirst, kSecond});
  IntfPtr<IDKDJRegisteInfo> info;
  manager->NewRegisteInfo(info);
  info->SetRegisteType(rtByNetAccount);
  info->SetAccount(QStringLiteral("zhang"));
  info->SetPassword(QStringLiteral("pa55word"));
  EXPECT_FALSE(Register(info.get()));
  EXPECT_EQ(picker->Offered, 2);
  EXPECT_EQ(Errors(), QStringLiteral("用户取消操作。"));
  // The password is not kept after a registration.
  EXPECT_TRUE(info->GetPassword().isEmpty());
  info->SetPassword(QStringLiteral("pa55word"));
  picker->Choice = 1;
  const IntfPtr<IKjywrInfo> company = Register(info.get());
  ASSERT_TRUE(company) << Errors();
  EXPECT_EQ(company->GetKJYWRBM(), kSecond);
}

TEST_F(Registe, AFailedDeclarationPasswordCheckSavesNothingAndKeepsTheCurrentCompany) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("CheckDeclarePassword"),
                                   QStringLiteral("1"));
  office->Office().SetDeclarePassword(QStringLiteral("10111010800000002"), QStringLiteral("Sb-7731"));
  const QString before = GetCurrentKjywr()->GetKJYWRBM();
  const auto withPassword = [&](const QString& password) {
    IntfPtr<IDKDJRegisteInfo> info;
    manager->NewRegisteInfo(info);
    info->SetKJYWRBM(kFirst);
    info->SetSBMS(1);
    info->SetPassword(password);
    return Register(info.get());
  };
  EXPECT_FALSE(withPassword(QStringLiteral("wrong")));
  EXPECT_EQ(Errors(), QStringLiteral("申报密码不正确。"));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(GetCurrentKjywr()->GetKJYWRBM(), before);
  // The office's password passes the check, and the company is registered.
  const IntfPtr<IKjywrInfo> company = withPassword(QStringLiteral("Sb-7731"));
  ASSERT_TRUE(company) << Errors();
  EXPECT_EQ(Rows(), 1);
}

TEST_F(Registe, APortalStartEntersTheKnownCompanyUnsavedOrTheChosenDepartment) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("PortalMode"), QStringLiteral("1"));
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kSecond, kSecondDjxh);
  const auto byTicket = [&] {
    IntfPtr<IDKDJRegisteInfo> info;
    manager->NewRegisteInfo(info);
    info->SetRegisteType(rtByStartParam);
    info->SetAccount(office->Office().IssueTicket(kSecond));
    return Register(info.get());
  };
  const QStringList log = OperationLog();
  EXPECT_EQ(byTicket().get(), company.get()) << Errors();
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(OperationLog(), log);

  // A second department of the company: the branch selector chooses.
  const IntfPtr<TBranchSelector> selector(new TBranchSelector());
  manager->SetBranchSelector(selector.get());
  // A department keeps a registration number of its own under the company's taxpayer number.
  const IntfPtr<IKjywrInfo> department = AddCompany(2, kSecond + QStringLiteral("01"), kSecondDjxh);
  ASSERT_TRUE(department);
  Exec(QStringLiteral("UPDATE KJYWRXXB SET NSRSBH = '%1' WHERE KJYWRID = 2").arg(kSecond));
  department->SetNSRSBH(kSecond);
  selector->Choice = 2;
  EXPECT_EQ(byTicket().get(), department.get()) << Errors();
  EXPECT_EQ(selector->Offered, 2);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(OperationLog(), log);
}

}  // namespace
