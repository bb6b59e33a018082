// The company information update and the registration-number update
// against the tax office stand-in and a recording portal.

#include "DunmereTestSupport.h"
#include "RecordingPlatformManager.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrImpl.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "TaxOffice/TaxOfficeServer.h"

#include <QDir>

#include <utility>

namespace {

// In the office's register: a company whose number is current, one whose
// stored number was merged into a new one, one whose taxpayer number changed.
const QString kCurrent = QStringLiteral("110108000000002");
// The two numbers of each company in this group are what the tests compare, so they must match the
// entries in the office's register exactly. For the merged company the old and the new number
// differ in the first digit alone.
const QString kCurrentDjxh = QStringLiteral("10111010800000002");
const QString kMerged = QStringLiteral("110108000000003");
const QString kMergedOldDjxh = QStringLiteral("20111010800000003");
const QString kMergedNewDjxh = QStringLiteral("10111010800000003");
const QString kChanged = QStringLiteral("110108000000004");
const QString kChangedDjxh = QStringLiteral("10111010800000004");

// The manager, the portal and the company rows come from the base fixture. This class adds two
// ways to look behind a return value: what the office was asked, and what the database holds.
class CompanyUpdate : public CompanyManagerTest {
 protected:
  // Counts over the office's whole list of requests, which the tests here do not empty, so a test
  // that calls the manager several times must compare with a running total. It reads through the
  // office pointer and therefore cannot be used after office.reset().
  int Requests(const char* code) {
    int count = 0;
    for (const TTaxRequest& request : office->Office().JsonRequests())
      if (request.businessCode == QLatin1String(code)) ++count;
    return count;
  }
  // Goes to the table instead of the company record, because the two can differ after a partial
  // update. An empty text may also mean that there is no row with this id.
  QString Stored(const QString& column, int32_t id = 1) {
    return Scalar(QStringLiteral("SELECT %1 FROM KJYWRXXB WHERE KJYWRID = %2").arg(column).arg(id));
  }
};

TEST_F(CompanyUpdate, TheRegistrationNumberIsAskedWhereAndWhenTheRulesSay) {
  struct TCase {
    const char* name;
    bool switchOn;
    int checked;  // DJXHGXBZ of the row
    const char* region;
    int requests;
  };
  // clang-format off
  const TCase cases[] = {
      {"switch off",            false, 0, "1100", 0},
      {"checked in 3100",       true,  1, "3100", 0},
      {"checked in 3302",       true,  1, "3302", 0},
      {"checked, asked in 3301", true, 1, "3301", 1},
      {"not checked yet",       true,  0, "1100", 1},
  };
  // clang-format on
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kCurrent, kCurrentDjxh);
  // Running total over the cases: it stays 0 for the first three, then becomes 1 and 2.
  int sent = 0;
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.name);
    GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("UpdateDJXH"),
                                     row.switchOn ? QStringLiteral("1") : QStringLiteral("0"));
    // Sets the flag anew for each case, since a successful check leaves it at 1. Without this the
    // last case would start as already checked. No WHERE is needed, as company 1 is the only row.
    Exec(QStringLiteral("UPDATE KJYWRXXB SET DJXHGXBZ = %1").arg(row.checked));
    portal->Region = QLatin1String(row.region);
    EXPECT_EQ(manager->UpdateDJXH(company.get(), nullptr), 0) << Errors();
    sent += row.requests;
    EXPECT_EQ(Requests("J116"), sent);
  }
  // The current number: only the flag is set.
  EXPECT_EQ(Stored(QStringLiteral("DJXHGXBZ")), QStringLiteral("1"));
  // The flag was 0 when the last case began, so the 1 above was written by that update, while the
  // number the office confirmed stayed the same.
  EXPECT_EQ(Stored(QStringLiteral("DJXH")), kCurrentDjxh);

  // A company id without a row asks nothing.
  const IntfPtr<IKjywrInfo> stranger = GlobalVars()->NewKjywrInfo();
  // The switch is still on and the region is still 1100 from the last case, so it is the missing
  // row 99 that prevents the request. The answer is 0 here, whereas UpdateCompanyInfo returns -1
  // for a taxpayer it cannot find.
  stranger->SetKJYWRID(99);
  EXPECT_EQ(manager->UpdateDJXH(stranger.get(), nullptr), 0);
  EXPECT_EQ(Requests("J116"), sent);
}

// The code is judged by its leading digits: "640100" and "350200" carry more digits than are
// needed, and the bare "33" is accepted. Four digits can make the difference within a province:
// 3301 checks and 3302 does not, 3702 checks and 3701 does not. The update test relies on the same
// split for companies already checked.
TEST(DJXHRegion, SomeRegionsCheckTheNumberAtEveryLogin) {
  // clang-format off
  const std::pair<const char*, bool> cases[] = {
      {"640100", true}, {"1301", true}, {"3702", true}, {"350200", true},
      {"3301", true},   {"33", true},   {"3302", false}, {"3701", false},
      {"3100", false},  {"", false},
  };
  // clang-format on
  for (const auto& [region, checks] : cases) {
    SCOPED_TRACE(region);
    EXPECT_EQ(TDKDJCompanyManager::IsDJXHRegion(QLatin1String(region)), checks);
  }
}

// The office is reached and asked once, but does not know the number. The flag has to stay 0,
// because a 1 would mark the unconfirmed number as checked.
TEST_F(CompanyUpdate, AnUnknownNumberFailsTheCheck) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("UpdateDJXH"), QStringLiteral("1"));
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kCurrent, QStringLiteral("99999999999999999"));
  EXPECT_EQ(manager->UpdateDJXH(company.get(), nullptr), -1);
  EXPECT_EQ(Requests("J116"), 1);
  EXPECT_EQ(Stored(QStringLiteral("DJXHGXBZ")), QStringLiteral("0"));
}

TEST_F(CompanyUpdate, AMergedNumberIsStoredAndLoggedWhileTheCurrentCompanyKeepsItsOwn) {
  GetSubAppInfo()->WriteConfigText(QStringLiteral("SysConfig"), QStringLiteral("UpdateDJXH"), QStringLiteral("1"));
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kMerged, kMergedOldDjxh);
  // The current company gets values that match neither the updated company nor the office's
  // answer, so any write that went to the current record instead of the one passed in would show
  // below.
  const IntfPtr<IKjywrInfo> current = GetCurrentKjywr();
  current->SetKJYWRBM(QStringLiteral("OTHER"));
  current->SetDJXH(QStringLiteral("OTHERDJXH"));
  ASSERT_EQ(manager->UpdateDJXH(company.get(), nullptr), 0) << Errors();
  EXPECT_EQ(Stored(QStringLiteral("DJXH")), kMergedNewDjxh);
  EXPECT_EQ(Stored(QStringLiteral("DJXHGXBZ")), QStringLiteral("1"));
  EXPECT_EQ(company->GetDJXH(), kMergedNewDjxh);
  EXPECT_EQ(
      OperationLog()
          .filter(
              QStringLiteral("纳税人：【%1】的登记序号由【%2】改为【%3】").arg(kMerged, kMergedOldDjxh, kMergedNewDjxh))
          .size(),
      1);
  EXPECT_EQ(current->GetKJYWRBM(), QStringLiteral("OTHER"));
  EXPECT_EQ(current->GetDJXH(), QStringLiteral("OTHERDJXH"));

  // A stopped office: the check fails and nothing changes.
  Exec(QStringLiteral("UPDATE KJYWRXXB SET DJXHGXBZ = 0"));
  // The flag was put back to 0 so that the update has a reason to ask again. Left at 1, the call
  // might return 0 without ever trying the stopped office.
  office.reset();
  EXPECT_EQ(manager->UpdateDJXH(company.get(), nullptr), -1);
  EXPECT_EQ(company->GetDJXH(), kMergedNewDjxh);
  EXPECT_EQ(current->GetKJYWRBM(), QStringLiteral("OTHER"));
  EXPECT_EQ(current->GetDJXH(), QStringLiteral("OTHERDJXH"));
  EXPECT_EQ(Stored(QStringLiteral("DJXHGXBZ")), QStringLiteral("0"));
}

// Runs the full update twice, first with the office up and then with it stopped. The second call
// finds the rule sets stored by the first, which is what separates its -1 from the 3 in the next
// test.
TEST_F(CompanyUpdate, ANetworkCompanyIsUpdatedFromTheOfficeAndThePortalTold) {
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kCurrent, kCurrentDjxh);
  ASSERT_EQ(manager->UpdateCompanyInfo(company.get(), QString(), nullptr), 0) << Errors();
  EXPECT_FALSE(Stored(QStringLiteral("GXSJ")).isEmpty());
  EXPECT_FALSE(company->GetValue(QStringLiteral("GXSJ")).isEmpty());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PZB_NEW WHERE KJYWRID = 1")), QStringLiteral("27"));
  // The recorder keeps each call as a name followed by its arguments, parted by bars. Including
  // the bar in the filter ties the match to the end of the method name.
  EXPECT_EQ(portal->Calls.filter(QStringLiteral("WriteCompanyInfo|")).size(), 2);
  EXPECT_EQ(portal->Calls.filter(QStringLiteral("RefreshFrameCompanyInfo|1|")).size(), 1);

  // The office stopped: the company is saved with the data it has, -1.
  const QString updated = Stored(QStringLiteral("GXSJ"));
  office.reset();
  // A result of -1 does not mean that the row is lost: the code and the time of the last
  // successful update must both still be there.
  EXPECT_EQ(manager->UpdateCompanyInfo(company.get(), QString(), nullptr), -1);
  EXPECT_EQ(Stored(QStringLiteral("GXSJ")), updated);
  EXPECT_EQ(Stored(QStringLiteral("KJYWRBM")), kCurrent);
}

TEST_F(CompanyUpdate, WithoutNumberOrRuleSetsNothingIsStored) {
  const IntfPtr<IKjywrInfo> bare = AddCompany(1, kCurrent, QString());
  EXPECT_EQ(manager->UpdateCompanyInfo(bare.get(), QString(), nullptr), -1);
  EXPECT_TRUE(Errors().contains(QStringLiteral("更新核定信息失败，企业登记序号为空。")));
  // The empty number is caught before anything is sent, so J042 never reaches the office.
  EXPECT_EQ(Requests("J042"), 0);

  const IntfPtr<IKjywrInfo> company = AddCompany(2, kMerged, kMergedNewDjxh);
  office.reset();
  // Company 2 has no rule sets from an earlier download to fall back on, so the unreachable office
  // gives 3 here and no update time is written.
  EXPECT_EQ(manager->UpdateCompanyInfo(company.get(), QString(), nullptr), 3);
  EXPECT_TRUE(Stored(QStringLiteral("GXSJ"), 2).isEmpty());

  const IntfPtr<IKjywrInfo> stranger = GlobalVars()->NewKjywrInfo();
  // Carrying the data of company 2 is not enough. This record was made directly and not through
  // AddCompany, and the update refuses it.
  stranger->AssignFrom(company.get());
  EXPECT_EQ(manager->UpdateCompanyInfo(stranger.get(), QString(), nullptr), -1);
  EXPECT_TRUE(Errors().contains(QStringLiteral("指定纳税人信息不存在。")));
}

// The result 1 is a third outcome besides success and failure. The row is saved under the old
// code, the portal is handed the change to the new one, and the usual WriteCompanyInfo is not
// sent.
TEST_F(CompanyUpdate, ANewTaxpayerNumberIsLeftToThePortalsChange) {
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kChanged, kChangedDjxh);
  EXPECT_EQ(manager->UpdateCompanyInfo(company.get(), QString(), nullptr), 1) << Errors();
  // Stored under the old code; the record keeps its values.
  EXPECT_EQ(Stored(QStringLiteral("KJYWRBM")), kChanged);
  EXPECT_FALSE(Stored(QStringLiteral("GXSJ")).isEmpty());
  EXPECT_EQ(company->GetKJYWRBM(), kChanged);
  // The row has its update time by now but the record was not refreshed. An unset date may read as
  // empty text or as a date in 1899, so both are accepted.
  EXPECT_TRUE(company->GetValue(QStringLiteral("GXSJ")).isEmpty() ||
              company->GetValue(QStringLiteral("GXSJ")).startsWith(QStringLiteral("1899")));
  // Compares the whole filtered list, so a second change request would fail the test as well as a
  // wrong argument.
  EXPECT_EQ(portal->Calls.filter(QStringLiteral("ChangeCompanyCode|")),
            QStringList{QStringLiteral("ChangeCompanyCode|%1|110108000000014|ignoreNgHzErr=1;").arg(kChanged)});
  EXPECT_EQ(Shown().filter(QStringLiteral("纳税人识别号由%1变更为110108000000014").arg(kChanged)).size(), 1)
      << Shown().join(QLatin1Char('\n'));
  EXPECT_TRUE(portal->Calls.filter(QStringLiteral("WriteCompanyInfo|")).isEmpty());
}

TEST_F(CompanyUpdate, AMediaCompanyImportsTheInformationFileOfItsConfiguration) {
  const QString install = root.Path() + QStringLiteral("/install");
  CopyShippedCodeDicts(install);
  UseInstallDir(install);
  WriteFile(install + QStringLiteral("/Config/RevenueFile/RevenueFile.dat"), office->Office().MediaFile(kCurrent));
  // The last argument 0 makes this a media company. Its registration number is empty, which stops
  // a network company with -1 but is no obstacle here.
  const IntfPtr<IKjywrInfo> company = AddCompany(1, kCurrent, QString(), 0);
  EXPECT_EQ(manager->UpdateCompanyInfo(company.get(), QString(), nullptr), 0) << Errors();
  // The office is running and could have answered, so the zero count proves that the 27 sets came
  // from the file.
  EXPECT_EQ(Requests("J042"), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PZB_NEW WHERE KJYWRID = 1")), QStringLiteral("27"));
  UseInstallDir({});
}

}  // namespace
