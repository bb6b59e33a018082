/*
 * Saves company records through TDKDJManageHelper and loads them back, on a database with one
 * table for companies and one for their departments. A loaded record stands for one department and
 * also carries the values of its company row, found through the code. Saving picks insert or
 * update for each table from the record's id, code and registration number, and writes both tables
 * or neither. The tests prepare special rows with plain SQL, then look at the loaded records, the
 * row counts and the store's error list.
 */
#include "DunmereTestSupport.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyManageHelper.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"

namespace {

// The store lives on the database of DunmereTest, so it is made after that fixture and released
// before it.
class CompanyStore : public DunmereTest {
 protected:
  void SetUp() override {
    DunmereTest::SetUp();
    // The company manager's list of all companies is what the store loads.
    store = IntfPtr<TDKDJManageHelper>(new TDKDJManageHelper([this] {
      // The lambda looks up the store member at the moment it is called, so it must not run before
      // the assignment around it is finished.
      IntfPtr<IKjywrInfos> all;
      EXPECT_TRUE(store->LoadCompanies(all));
      return all;
    }));
  }
  void TearDown() override {
    store = nullptr;
    DunmereTest::TearDown();
  }

  // Records a failure but still returns the list, which may then be null, so tests check the count
  // before they use it.
  IntfPtr<IKjywrInfos> Load() {
    IntfPtr<IKjywrInfos> companies;
    EXPECT_TRUE(store->LoadCompanies(companies)) << store->GetLastError()->GetText();
    return companies;
  }
  // Builds a record that is not yet stored, valid and with SBMS 1. The tests vary the id and code,
  // which decide how it is saved, and the two names, which show what went to which table: KJYWRMC
  // to the company row, BMMC to the department row.
  IntfPtr<IKjywrInfo> Company(int32_t id, const QString& code, const QString& name, const QString& department) {
    const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
    company->SetKJYWRID(id);
    company->SetKJYWRBM(code);
    company->SetValue(QStringLiteral("KJYWRMC"), name);
    company->SetValue(QStringLiteral("BMMC"), department);
    company->SetValue(QStringLiteral("YXBZ"), QStringLiteral("1"));
    company->SetValue(QStringLiteral("SBMS"), QStringLiteral("1"));
    return company;
  }
  // The table name goes into the SQL directly, as a name cannot be bound as a value.
  int Rows(const char* table) {
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
  }

  IntfPtr<TDKDJManageHelper> store;
};

TEST_F(CompanyStore, DepartmentsLoadAsRecordsSharingTheirCompanysValues) {
  Exec(QStringLiteral(
      "INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, SBMS, YXBZ, KJYWRMC, NSRSBH, DJXH, DZ, GSGBZE, NJBABZ, SFSSGS, DJRQ) "
      "VALUES (1, 'C1', 1, 1, '甲公司', 'C1', '10011', '某路1号', 12.5, 1, 1, '2019-03-04');"
      "INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, SBMS, YXBZ, BMBH, BMMC) VALUES (1, 'C1', 1, 1, '01', '总部');"
      "INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, SBMS, YXBZ, BMBH, BMMC) VALUES (2, 'C1', 1, 1, '02', '分部');"
      // A department whose company row is missing.
      "INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, SBMS, YXBZ, BMMC) VALUES (3, 'C9', 0, 1, NULL);"));
  const IntfPtr<IKjywrInfos> companies = Load();
  ASSERT_EQ(companies->GetCount(), 3);
  // Records are looked up by id, so the test does not depend on the order of loading.
  const IntfPtr<IKjywrInfo> head = companies->GetKjywrInfo(companies->IndexOfKJYWRID(1));
  const IntfPtr<IKjywrInfo> branch = companies->GetKjywrInfo(companies->IndexOfKJYWRID(2));
  for (const IntfPtr<IKjywrInfo>& company : {head, branch}) {
    EXPECT_EQ(company->GetKJYWRBM(), QStringLiteral("C1"));
    EXPECT_EQ(company->GetNSRMC(), QStringLiteral("甲公司"));
    EXPECT_EQ(company->GetSWDJZH(), QStringLiteral("C1"));
    // The record's name for the address differs from the column, which is DZ in the table.
    EXPECT_EQ(company->GetValue(QStringLiteral("LXDZ")), QStringLiteral("某路1号"));
    // The stored 12.5 comes back as text with two decimals.
    EXPECT_EQ(company->GetValue(QStringLiteral("GSGBZE")), QStringLiteral("12.50"));
    EXPECT_EQ(company->GetValue(QStringLiteral("NJBABZ")), QStringLiteral("1"));
    EXPECT_TRUE(company->IsGroupAgent());
    // A registration number without the new-number flag gets it.
    EXPECT_EQ(company->GetValue(QStringLiteral("XJHZBZ")), QStringLiteral("Y"));
  }
  EXPECT_EQ(head->GetValue(QStringLiteral("BMMC")), QStringLiteral("总部"));
  // The department name is the one value checked here that differs between the two records.
  EXPECT_EQ(branch->GetValue(QStringLiteral("BMMC")), QStringLiteral("分部"));

  // Without its company row: numbers, dates and flags "0", texts empty; the
  // columns of both tables still come from the department row.
  const IntfPtr<IKjywrInfo> orphan = companies->GetKjywrInfo(companies->IndexOfKJYWRID(3));
  // The code, the valid flag and the declare mode below are columns the department table has
  // itself, so they survive the missing company row.
  EXPECT_EQ(orphan->GetKJYWRBM(), QStringLiteral("C9"));
  EXPECT_TRUE(orphan->GetYXBZ());
  EXPECT_EQ(orphan->GetDeclareMode(), 0);
  for (const char* zero : {"NJBABZ", "SFTFDW", "FBMSBBABZ"})
    EXPECT_EQ(orphan->GetValue(QLatin1String(zero)), QStringLiteral("0")) << zero;
  EXPECT_FALSE(orphan->IsGroupAgent());
  for (const char* empty : {"KJYWRMC", "DJXH", "LXDZ", "XJHZBZ", "BMMC", "SWDJZH"})
    EXPECT_EQ(orphan->GetValue(QLatin1String(empty)), QString()) << empty;
}

TEST_F(CompanyStore, AColumnMissingFromTheTablesIsLoggedAndSkipped) {
  // The factory that records log lines has to be in place before the load that writes them.
  UseCountingFactory();
  Exec(
      QStringLiteral("ALTER TABLE KJYWRXXB DROP COLUMN SWGLM;"
                     "INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, KJYWRMC) VALUES (1, 'C1', '甲公司');"
                     "INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM) VALUES (1, 'C1');"));
  const IntfPtr<IKjywrInfos> companies = Load();
  ASSERT_EQ(companies->GetCount(), 1);
  // The columns after the missing one are still read, so one absent field does not cost the whole
  // record.
  EXPECT_EQ(companies->GetKjywrInfo(0)->GetNSRMC(), QStringLiteral("甲公司"));
  EXPECT_TRUE(
      Counter().Logged().contains(QStringLiteral("TDKDJManageHelper.FillCompanyByDBRecord 数据库缺少字段【SWGLM】。")));
}

TEST_F(CompanyStore, TheThreeShapesOfASaveReadBack) {
  // Unknown id and code: both rows are inserted; a quote survives.
  ASSERT_TRUE(
      store->SaveCompany(Company(1, QStringLiteral("C1"), QStringLiteral("甲公司"), QStringLiteral("O'Neil 部")).get()))
      << store->GetLastError()->GetText();
  // Unknown id, known code: the company row is updated and a department added.
  ASSERT_TRUE(store->SaveCompany(
      Company(2, QStringLiteral("C1"), QStringLiteral("甲公司（新）"), QStringLiteral("分部")).get()));
  // The second save found C1 by its code, so there is still one company row, now with two
  // departments.
  EXPECT_EQ(Rows("KJYWRXXB"), 1);
  EXPECT_EQ(Rows("KJYWRXXBMFB"), 2);
  // Known id: both rows are updated.
  ASSERT_TRUE(store->SaveCompany(
      Company(2, QStringLiteral("C1"), QStringLiteral("甲公司（再）"), QStringLiteral("二部")).get()));
  // Unchanged counts show that a known id is updated in place and not added again.
  EXPECT_EQ(Rows("KJYWRXXB"), 1);
  EXPECT_EQ(Rows("KJYWRXXBMFB"), 2);

  const IntfPtr<IKjywrInfos> companies = Load();
  ASSERT_EQ(companies->GetCount(), 2);
  EXPECT_EQ(companies->GetKjywrInfo(companies->IndexOfKJYWRID(1))->GetValue(QStringLiteral("BMMC")),
            QStringLiteral("O'Neil 部"));
  EXPECT_EQ(companies->GetKjywrInfo(companies->IndexOfKJYWRID(2))->GetValue(QStringLiteral("BMMC")),
            QStringLiteral("二部"));
  // The last save was made through department 2, but the name lives in the shared company row, so
  // department 1 shows it too.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(companies->GetKjywrInfo(i)->GetNSRMC(), QStringLiteral("甲公司（再）"));
  EXPECT_EQ(store->GetLastError()->GetCount(), 0);
}

TEST_F(CompanyStore, ACompanyFoundByItsRegistrationNumberTakesItsDepartmentsToTheNewCode) {
  // Two departments are stored under the old code first, so the test can see that both move and
  // not just the one being saved.
  for (int32_t id : {1, 2}) {
    const IntfPtr<IKjywrInfo> company =
        Company(id, QStringLiteral("OLD"), QStringLiteral("甲公司"), QStringLiteral("部%1").arg(id));
    company->SetDJXH(QStringLiteral("10011abc"));
    ASSERT_TRUE(store->SaveCompany(company.get()));
  }
  // A third department comes with the new code and the same number (other case).
  const IntfPtr<IKjywrInfo> renamed =
      Company(3, QStringLiteral("NEW"), QStringLiteral("甲公司"), QStringLiteral("部3"));
  // The number differs from the stored one only in upper case and must still be taken for the same
  // company.
  renamed->SetDJXH(QStringLiteral("10011ABC"));
  ASSERT_TRUE(store->SaveCompany(renamed.get())) << store->GetLastError()->GetText();

  const IntfPtr<IKjywrInfos> companies = Load();
  ASSERT_EQ(companies->GetCount(), 3);
  for (int i = 0; i < companies->GetCount(); ++i) {
    SCOPED_TRACE(i);
    // This covers the two older departments, which were never saved again themselves.
    EXPECT_EQ(companies->GetKjywrInfo(i)->GetKJYWRBM(), QStringLiteral("NEW"));
    EXPECT_EQ(companies->GetKjywrInfo(i)->GetNSRMC(), QStringLiteral("甲公司"));
  }
  // No department row may stay behind with the old code, since it would load without its company
  // row.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM KJYWRXXBMFB WHERE KJYWRBM = 'OLD'")), QStringLiteral("0"));
}

TEST_F(CompanyStore, AFailingDepartmentRowLeavesBothTablesAsTheyWere) {
  ASSERT_TRUE(
      store->SaveCompany(Company(1, QStringLiteral("C1"), QStringLiteral("甲公司"), QStringLiteral("总部")).get()));
  // The trigger is created after the first save, which it would refuse as well. It stops inserts
  // into the department table alone, so a change to the company table can disappear only by being
  // rolled back.
  Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON KJYWRXXBMFB BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  EXPECT_FALSE(
      store->SaveCompany(Company(2, QStringLiteral("C1"), QStringLiteral("改名"), QStringLiteral("分部")).get()));
  EXPECT_FALSE(
      store->SaveCompany(Company(3, QStringLiteral("C2"), QStringLiteral("乙公司"), QStringLiteral("总部")).get()));
  // The first refused save would have renamed company C1 and the second would have added C2. One
  // row with the old name shows that both were undone.
  EXPECT_EQ(Rows("KJYWRXXB"), 1);
  EXPECT_EQ(Rows("KJYWRXXBMFB"), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KJYWRMC FROM KJYWRXXB")), QStringLiteral("甲公司"));
  EXPECT_EQ(store->GetLastError()->GetErrorText(0), QStringLiteral("保存扣缴义务人信息失败。"));
  // A transaction left open would swallow the next save.
  EXPECT_FALSE(GetDBMechanism()->InTransaction());
}

TEST_F(CompanyStore, TheRegistrationTimeIsSetForANewOrInvalidCompanyAndKeptForAValidOne) {
  // A time far in the past cannot be mistaken for one set during the test.
  const QString earlier = QStringLiteral("2001-02-03 04:05:06");
  struct TCase {
    const char* what;
    bool stored;   // the company is stored before the save
    bool valid;    // ... as valid
    bool renewed;  // the save sets the time
  } const cases[] = {
      {"new", false, false, true},
      {"stored and invalid", true, false, true},
      {"stored and valid", true, true, false},
  };
  int32_t id = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QString code = QStringLiteral("R%1").arg(id);
    // These rows are written with SQL because the store would choose the registration time itself.
    if (c.stored)
      Exec(QStringLiteral("INSERT INTO KJYWRXXB (KJYWRID, KJYWRBM, YXBZ, REGISTETIME) VALUES (%1, '%2', %3, '%4');"
                          "INSERT INTO KJYWRXXBMFB (KJYWRID, KJYWRBM, YXBZ) VALUES (%1, '%2', %3);")
               .arg(id)
               .arg(code)
               .arg(c.valid ? 1 : 0)
               .arg(earlier));
    // The record to save is valid in all three cases, so the difference comes from the stored row
    // alone.
    const IntfPtr<IKjywrInfo> company = Company(id, code, QStringLiteral("公司"), QString());
    // The record brings the old time along too, so a changed value in the table was set by the
    // store and not copied from the record.
    company->SetValue(QStringLiteral("REGISTETIME"), earlier);
    ASSERT_TRUE(store->SaveCompany(company.get())) << store->GetLastError()->GetText();
    const QString stored = Scalar(QStringLiteral("SELECT REGISTETIME FROM KJYWRXXB WHERE KJYWRBM = '%1'").arg(code));
    if (c.renewed)
      EXPECT_NE(stored, earlier);
    else
      EXPECT_EQ(stored, earlier);
    // Moves on to a fresh id and code, R1 to R3, so the cases share the database without meeting
    // each other's rows.
    ++id;
  }
}

TEST_F(CompanyStore, ARecordWithoutCodeOrWithIdMinusOneIsRefused) {
  EXPECT_FALSE(store->SaveCompany(nullptr));
  // The id -1 is refused even with a good code, and the next line refuses an empty code even with
  // a good id.
  EXPECT_FALSE(store->SaveCompany(Company(-1, QStringLiteral("C1"), QString(), QString()).get()));
  EXPECT_FALSE(store->SaveCompany(Company(1, QString(), QString(), QString()).get()));
  // Each refusal adds one entry, the null record included.
  EXPECT_EQ(store->GetLastError()->GetCount(), 3);
  EXPECT_EQ(store->GetLastError()->GetErrorText(0), QStringLiteral("保存扣缴义务人信息失败，请联系服务提供商。"));
  EXPECT_EQ(Rows("KJYWRXXB"), 0);
}

}  // namespace
