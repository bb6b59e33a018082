/*
 * Prepares the state that the resident tests run in and gives them short ways to fill and read it.
 * SetUp fixes the income month 202403 and agent 12, and AddPerson writes its persons under that
 * same agent, so NewItem can find them. Execute and Scalar go straight to the database, past the
 * managers, which lets a test plant rows and see what a save really stored.
 */
#include "ResidentTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"

void ResidentTest::SetUp() {
  HostTest::SetUp();
  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202403"), 0, nullptr));
  const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
  company->SetKJYWRID(12);
  company->SetNSRSBH(QStringLiteral("91310000MA1FL00001"));
  GlobalVars()->SetCurrentKjywr(company.get());
}

void ResidentTest::TearDown() {
  // Runs before the host is torn down, while the manager can still be reached. It may be null, so
  // it is tested first.
  if (const IntfPtr<IKel_YKYJ_CategoryManager> categories = Categories()) categories->Init();
  HostTest::TearDown();
}

void ResidentTest::AddPerson(const QString& nsrId, const QString& name, int type, int state, const QString& since) {
  // The id fills three columns: "A" gives NSRID A, GH A and ZZHM IDA. Mind the order at the end,
  // where %5 (since) stands before %4 (state).
  Execute(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, NSRID, GH, XM, ZZLX, ZZHM, RZSGCYLX, RZSGRQ, NSRZT) "
                         "VALUES (12, '%1', '%1', '%2', '201', 'ID%1', %3, '%5', %4)")
              .arg(nsrId, name)
              .arg(type)
              .arg(state)
              .arg(since));
  // The row was written past the register's manager, which is reset so that NewItem finds the new
  // person.
  TaxNsrManager()->Reset();
}

void ResidentTest::AddTwoEmployees() {
  AddPerson(QStringLiteral("A"), QStringLiteral("甲"), kEmployee);
  AddPerson(QStringLiteral("B"), QStringLiteral("乙"), kEmployee);
}

void ResidentTest::Execute(const QString& script) {
  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  // A failed ASSERT leaves only this function; the calling test runs on, marked as failed.
  ASSERT_TRUE(command->ExecuteSQL(script)) << command->GetLastError().toStdString();
}

QString ResidentTest::Scalar(const QString& sql) {
  const IntfPtr<IDBQuery> query = GetDBMechanism()->NewQuery();
  if (!query->OpenSQL(sql)) {
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded and an
    // empty text returned.
    ADD_FAILURE() << query->GetLastError().toStdString();
    return {};
  }
  return query->Eof() ? QString() : query->Fields(0)->AsString();
}

IntfPtr<IKel_YKYJ_CategoryManager> ResidentTest::Categories() { return Kel_YKYJ_CategoryManager(); }

IntfPtr<IKel_YKYJ_TaxItem> ResidentTest::NewItem(IKel_YKYJ_TaxItemManager& manager, const QString& nsrId,
                                                 const QString& sre, const QString& sdxm) {
  IntfPtr<IKel_YKYJ_TaxItem> item;
  EXPECT_EQ(manager.NewTaxItem(item, sdxm), 0) << manager.GetErrorInfo()->GetText().toStdString();
  if (!item) return item;
  IntfPtr<INsrItem> person;
  TaxNsrManager()->FindNsrItem(nsrId, person);
  // A person missing from the register still gives an item, with the bare id only.
  if (person)
    item->SetNsr(person.get());
  else
    item->SetNSRID(nsrId);
  item->SetValue(QStringLiteral("SRE"), sre);
  return item;
}

IntfPtr<IKel_YKYJ_TaxItems> ResidentTest::Load(IKel_YKYJ_TaxItemManager& manager) {
  IntfPtr<IKel_YKYJ_TaxItems> items;
  EXPECT_EQ(manager.LoadObjects(items, true, nullptr, nullptr, nullptr), 0)
      << manager.GetErrorInfo()->GetText().toStdString();
  return items;
}

IntfPtr<IKel_YKYJ_TaxItems> ResidentTest::ListOf(IKel_YKYJ_TaxItemManager& manager,
                                                 std::initializer_list<IKel_YKYJ_TaxItem*> items) {
  IntfPtr<IKel_YKYJ_TaxItems> list;
  manager.NewTaxItems(list);
  for (IKel_YKYJ_TaxItem* item : items) list->AddTaxItem(item);
  return list;
}
