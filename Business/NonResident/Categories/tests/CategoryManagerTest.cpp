/*
 * Tests the category manager on a host with the Quarrin deliverable loaded, from the configuration
 * file through categories and reports to the tax-item manager behind a report. The fixture sets up
 * the host, and a test that needs its own configuration or switch sets it before asking for the
 * manager. Category lists are compared as text made by Listing, while managers are compared by
 * their underlying object. The later tests follow the declaration manager, the reset and the list
 * operations, where the order of database rows, month changes and resets decides the result.
 */
#include "Business/NonResident/Items/TaxItemManagerIntf.h"

#include "Common/Framework/CipherKeys.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/f_VandleDESCryptFile.h"
#include "Host/Services/tests/HostTestSupport.h"
#include "Platform/Exceptions.h"

#include <vector>

namespace {

// "Name(Code): report [function code], ..." per category.
QStringList Listing(IKel_FJM_CategoryItems* categories) {
  QStringList lines;
  for (int i = 0; i < categories->GetCount(); ++i) {
    const IntfPtr<IKel_FJM_CategoryItem> category = categories->GetItem(i);
    // A category without reports still gets its line, ending in "): ", so an empty category that
    // slipped into the list shows up as a difference.
    QStringList reports;
    const IntfPtr<IKel_FJM_ReportItems> items = category->GetReportItems();
    for (int j = 0; j < items->GetCount(); ++j)
      reports << items->GetItem(j)->GetName() + QStringLiteral(" [") + items->GetItem(j)->GetNbFuncCode() +
                     QLatin1Char(']');
    lines << category->GetName() + QLatin1Char('(') + category->GetCode() + QStringLiteral("): ") +
                 reports.join(QStringLiteral(", "));
  }
  return lines;
}

// The tax-item managers of the categories' reports, in report order.
std::vector<IntfPtr<IKel_FJM_TaxItemManager>> ReportManagers(IKel_FJM_CategoryItems* categories) {
  // The entries are not checked here; the reset test asserts each one before using it. It passes
  // the income categories and not the schedules, whose services offer interfaces of their own.
  std::vector<IntfPtr<IKel_FJM_TaxItemManager>> managers;
  for (int i = 0; i < categories->GetCount(); ++i) {
    const IntfPtr<IKel_FJM_ReportItems> reports = categories->GetItem(i)->GetReportItems();
    for (int j = 0; j < reports->GetCount(); ++j)
      managers.push_back(reports->GetItem(j)->GetTaxItemManager().As<IKel_FJM_TaxItemManager>());
  }
  return managers;
}

// The same object can be reached through different interface pointers, so identity is compared on
// the object behind them. A null interface gives null.
TObject* ObjectOf(IBusinessObject* obj) { return obj ? obj->GetObject() : nullptr; }

// Order counts: tests address the categories by index, with GZXJ at 0, LWGCTX at 1 and FLSD at 2.
// Their 5, 3 and 6 reports make up the 14 managers the reset test expects, so a change to the
// shipped configuration has to be followed here and there.
const QStringList kShippedCategories = {
    QStringLiteral("工资薪金所得(GZXJ): 非居民正常工资薪金所得 [300-09-02-01-00], 外籍人员数月奖金 [300-09-02-02-00], "
                   "解除劳动合同一次性补偿金 [300-09-02-03-00], 非居民个人股权激励收入 [300-09-02-04-00], "
                   "非居民全年一次性奖金收入 [300-09-02-17-00]"),
    QStringLiteral("劳务报酬、稿酬、特许权使用费所得(LWGCTX): 非居民劳务报酬所得 [300-09-02-05-00], "
                   "非居民稿酬所得 [300-09-02-06-00], 非居民特许权使用费所得 [300-09-02-07-00]"),
    QStringLiteral("财产及偶然所得(FLSD): 利息股息红利所得 [300-09-02-08-00], 其他财产租赁所得 [300-09-02-09-00], "
                   "财产拍卖所得及回流文物拍卖所得 [300-09-02-10-00], 股权转让所得 [300-09-02-11-00], "
                   "其他财产转让所得 [300-09-02-12-00], 偶然所得 [300-09-02-13-00]"),
};

class CategoryManager : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    UseCountingFactory();
    ASSERT_TRUE(host.LoadDeliverable(QStringLiteral("Quarrin"))) << host.LastError().toStdString();
  }
  void TearDown() override {
    // Drops the folder a test may have set through UseConfig, so that a following test in the same
    // process does not read this one's configuration.
    UseInstallDir({});
    HostTest::TearDown();
  }

  // An installation whose configuration folder holds this document (none
  // for a null one), enciphered as shipped, beside the shipped code dictionaries.
  void UseConfig(const char* xml) {
    const QString install = root.Path() + QStringLiteral("/install");
    CopyShippedCodeDicts(install);
    UseInstallDir(install);
    // Stopping here leaves no configuration file at all, which differs from a document without
    // report types: the first case expects a logged failure, the second just empty lists.
    if (!xml) return;
    // CryptBytes changes its buffer, so it gets a copy of the literal.
    QByteArray data(xml);
    TDes(CategoryConfigCipherKey()).CryptBytes(data, false);
    WriteFile(install + QStringLiteral("/Config/Kel_FJM_CategoryConfig.dat"), data);
  }

  IntfPtr<IKel_FJM_CategoryManager> Manager() {
    // An ASSERT cannot be used in a function that returns a value, so a missing manager is merely
    // recorded here and callers that go on to use it assert it again.
    const IntfPtr<IKel_FJM_CategoryManager> manager = Kel_FJM_CategoryManager();
    EXPECT_TRUE(manager);
    return manager;
  }
};

}  // namespace

TEST_F(CategoryManager, TheShippedConfigurationListsTheCategoriesAndReports) {
  const IntfPtr<IKel_FJM_CategoryManager> manager = Manager();
  ASSERT_TRUE(manager);
  EXPECT_EQ(Listing(manager->GetCategoryItems().get()), kShippedCategories);
  EXPECT_EQ(Listing(manager->GetFBCategoryItems().get()),
            QStringList({QStringLiteral("减免事项附表(JMSX): 减免事项及税收协定 [300-09-02-14-00]"),
                         QStringLiteral("个人股东股权转让信息表(GQZRFB): 个人股东股权转让信息表 [300-09-02-15-00]")}));

  // Each report holds the manager service of its CLASS, enabled.
  const IntfPtr<IKel_FJM_ReportItem> first = manager->GetCategoryItems()->GetItem(0)->GetReportItems()->GetItem(0);
  EXPECT_TRUE(first->GetEnable());
  EXPECT_EQ(first->GetCode(), QStringLiteral("{01B335A8-6DC7-4238-9743-8894A91ABC23}"));
  // The report must hold the registered service itself and not a second instance: a reset or query
  // made through either one then reaches the same state.
  EXPECT_EQ(ObjectOf(first->GetTaxItemManager().get()), ObjectOf(Kel_FJM_TaxItemManagerWJRZCGZXJ().get()));
  EXPECT_TRUE(manager->GetCategoryItems()->GetItem(0)->GetEnable());
  EXPECT_EQ(manager->GetCategoryItems()->GetItem(0)->GetValue(QStringLiteral("Enable")), QStringLiteral("1"));

  const IntfPtr<IKel_FJM_CategoryItems> schedules = manager->GetFBCategoryItems();
  const IntfPtr<IKel_FJM_JMXXManager> reductions = Kel_FJM_JMXXManager();
  const IntfPtr<IFJM_GQZRFB_Manager> transfers = FJM_GQZRFB_Manager();
  ASSERT_TRUE(reductions && transfers);
  EXPECT_EQ(ObjectOf(schedules->GetItem(0)->GetReportItems()->GetItem(0)->GetTaxItemManager().get()),
            ObjectOf(reductions.get()));
  EXPECT_EQ(ObjectOf(schedules->GetItem(1)->GetReportItems()->GetItem(0)->GetTaxItemManager().get()),
            ObjectOf(transfers.get()));

  // The schedule services answer empty lists for a month without income rows.
  EXPECT_EQ(reductions->Init(QStringLiteral("202312"), QString()), 0);
  IntfPtr<IKel_FJM_JMSummarys> summarys;
  // The two summary getters share a signature, so one loop over member pointers applies the same
  // checks to both.
  for (auto get : {&IKel_FJM_JMXXManager::GetJMSESummarys, &IKel_FJM_JMXXManager::GetMSSDSummarys}) {
    ((*reductions).*get)(summarys);
    ASSERT_TRUE(summarys);
    EXPECT_EQ(summarys->GetCount(), 0);
  }
  IntfPtr<IKel_FJM_SSXDItems> treaties;
  reductions->GetSSXDItems(treaties);
  ASSERT_TRUE(treaties);
  EXPECT_EQ(treaties->Count(), 0);
  IntfPtr<IFJM_GQZR_Items> list;
  // Init does not consult its parameter text and accepts having no progress view, so an empty
  // string and null are enough.
  EXPECT_TRUE(transfers->Init(QString(), nullptr));
  transfers->GetItems(list);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(CategoryManager, TheAuctionKindIsHiddenWhenItsSwitchIsOff) {
  // The switch is written before the manager is first asked for, so that it is in place when the
  // categories are built.
  GetSubAppInfo()->WriteConfigText(QStringLiteral("IncomeKinds"), QStringLiteral("PMSD"), QStringLiteral("0"));
  QStringList expected = kShippedCategories;
  // The separator after the report is removed with it, so the text closes up as Listing would join
  // it: FLSD keeps five of its six reports.
  expected[2].remove(QStringLiteral("财产拍卖所得及回流文物拍卖所得 [300-09-02-10-00], "));
  EXPECT_EQ(Listing(Manager()->GetCategoryItems().get()), expected);
}

namespace {

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// A null logged fragment skips the log check.
struct TConfigCase {
  const char* name;
  const char* xml;  // none: no configuration file
  QStringList categories;
  QStringList schedules;
  const char* logged;  // a fragment of a log line
};

// The macro builds the element by joining adjacent string literals, so every argument must be a
// literal or a macro that expands to one, as LWBC does.
#define REPORT(guid, caption, enable, code) \
  "<Report CLASS=\"" guid "\" CAPTION=\"" caption "\" ENABLE=\"" enable "\" NbFuncCode=\"" code "\"/>"
#define LWBC "{F67DA4AB-BB58-4EC2-A601-63C61560CA11}"
#define GCSD "{70143A2A-09CF-4BEE-823C-D814B7873275}"
#define JMXX "{AB13F46D-58A5-46F5-877C-AC30164CC0C3}"

// EnableTypesAndEmptyCategories holds several rules at once. Report type 3 is passed over. "true"
// enables a report whatever its case, while "FALSE", "no" and an empty text do not, so category A
// keeps one report of three. Category B has no enabled report and C has none at all, so neither is
// listed. Under type 2, the income manager LWBC is left out and the schedule manager JMXX stays.
const TConfigCase kConfigCases[] = {
    {"UnknownClassIsLeftOut",
     "<Root UniqueID=\"1\"><RepType TYPE=\"1\" CAPTION=\"\"><RepCategory CODE=\"A\" CAPTION=\"甲\">" REPORT(
         "{00000000-0000-0000-0000-0000000000AB}", "未知", "TRUE", "9")
         REPORT(LWBC, "劳务", "TRUE", "5") "</RepCategory></RepType></Root>",
     {QStringLiteral("甲(A): 劳务 [5]")},
     {},
     "报表[未知]的管理对象[{00000000-0000-0000-0000-0000000000AB}]不存在"},
    {"EnableTypesAndEmptyCategories",
     "<Root UniqueID=\"1\">"
     "<RepType TYPE=\"3\" CAPTION=\"\"><RepCategory CODE=\"X\" CAPTION=\"丙\">" REPORT(
         LWBC, "劳务", "TRUE",
         "5") "</RepCategory></RepType>"
              "<RepType TYPE=\"1\" CAPTION=\"\">"
              "<RepCategory CODE=\"A\" CAPTION=\"甲\">" REPORT(LWBC, "劳务", "true", "5")
                  REPORT(GCSD, "稿酬", "FALSE", "6") REPORT(
                      GCSD, "稿酬", "",
                      "6") "</RepCategory>"
                           "<RepCategory CODE=\"B\" CAPTION=\"乙\">" REPORT(
                               GCSD, "稿酬", "no",
                               "6") "</RepCategory>"
                                    "<RepCategory CODE=\"C\" CAPTION=\"空\"/></RepType>"
                                    "<RepType TYPE=\"2\" CAPTION=\"\"><RepCategory CODE=\"F\" CAPTION=\"附\">" REPORT(
                                        LWBC, "劳务", "TRUE", "5")
                                        REPORT(JMXX, "减免", "TRUE", "14") "</RepCategory></RepType></Root>",
     {QStringLiteral("甲(A): 劳务 [5]")},
     {QStringLiteral("附(F): 减免 [14]")},
     nullptr},
    {"MissingAttributeEndsTheLoading",
     "<Root UniqueID=\"1\"><RepType TYPE=\"1\" CAPTION=\"\">"
     "<RepCategory CODE=\"A\" CAPTION=\"甲\">" REPORT(
         LWBC, "劳务", "TRUE", "5") "</RepCategory>"
                                    "<RepCategory CODE=\"B\" CAPTION=\"乙\"><Report CLASS=\"" GCSD
                                    "\" CAPTION=\"稿酬\" ENABLE=\"TRUE\"/>"
                                    "</RepCategory></RepType>"
                                    "<RepType TYPE=\"2\" CAPTION=\"\"><RepCategory CODE=\"F\" CAPTION=\"附\">" REPORT(
                                        JMXX, "减免", "TRUE", "14") "</RepCategory></RepType></Root>",
     {QStringLiteral("甲(A): 劳务 [5]")},
     {},
     "[TKel_FJM_CategoryManager.LoadItemFromXML]"},
    {"MalformedClassEndsTheLoading",
     "<Root UniqueID=\"1\"><RepType TYPE=\"1\" CAPTION=\"\"><RepCategory CODE=\"A\" CAPTION=\"甲\">" REPORT(
         LWBC, "劳务", "TRUE", "5") REPORT("F67DA4AB", "坏", "TRUE", "6")
         REPORT(GCSD, "稿酬", "TRUE", "6") "</RepCategory></RepType></Root>",
     {QStringLiteral("甲(A): 劳务 [5]")},
     {},
     "[TKel_FJM_CategoryManager.LoadItemFromXML]"},
    {"NoReportTypes", "<Root UniqueID=\"1\"/>", {}, {}, nullptr},
    {"NoConfigurationFile", nullptr, {}, {}, "[TKel_FJM_CategoryManager.LoadItemFromXML]系统异常，解密失败！"},
};

#undef REPORT
#undef LWBC
#undef GCSD
#undef JMXX

class CategoryConfigLoading : public CategoryManager, public ::testing::WithParamInterface<TConfigCase> {};

}  // namespace

// The failing cases show that loading keeps what it had built before the error. A well-formed but
// unknown class costs just its own report, and the next one is still loaded. A malformed class or
// missing attribute ends the loading: in MissingAttributeEndsTheLoading category A stays, while B
// and the type 2 category after it are lost.
TEST_P(CategoryConfigLoading, ListsWhatQualifies) {
  const TConfigCase& c = GetParam();
  // The configuration has to be in place before the manager is asked for, because the lists are
  // built from it.
  UseConfig(c.xml);
  const IntfPtr<IKel_FJM_CategoryManager> manager = Manager();
  ASSERT_TRUE(manager);
  EXPECT_EQ(Listing(manager->GetCategoryItems().get()), c.categories);
  EXPECT_EQ(Listing(manager->GetFBCategoryItems().get()), c.schedules);
  if (c.logged) {
    const QString fragment = QString::fromUtf8(c.logged);
    EXPECT_TRUE(std::any_of(Counter().Logged().begin(), Counter().Logged().end(), [&](const QString& line) {
      return line.contains(fragment);
    })) << Counter().Logged().join(QLatin1Char('\n')).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CategoryConfigLoading, ::testing::ValuesIn(kConfigCases),
                         [](const ::testing::TestParamInfo<TConfigCase>& param) { return param.param.name; });

TEST_F(CategoryManager, TheDeclarationManagerIsMadeOnceAndAnswersFromTheRecords) {
  const IntfPtr<IKel_FJM_CategoryManager> manager = Manager();
  ASSERT_TRUE(manager);
  const IntfPtr<IFJMDeclareManager> declare = manager->GetDeclareManager();
  ASSERT_TRUE(declare);
  // The second request must give the very same object, since the month and record it keeps would
  // be lost with a new one.
  EXPECT_EQ(manager->GetDeclareManager(), declare);

  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202312"), 0, nullptr));
  // The agent number 12 is what ties the rows below to the current agent.
  const IntfPtr<IKjywrInfo> company = GlobalVars()->NewKjywrInfo();
  company->SetKJYWRID(12);
  company->SetNSRSBH(QStringLiteral("91310000MA1FL1234X"));
  GlobalVars()->SetCurrentKjywr(company.get());
  // This read also fixes the month in the declaration manager; the later change to 202401 is not
  // seen until a reset.
  EXPECT_EQ(declare->GetSDYF(), QStringLiteral("202312"));

  const IntfPtr<IDBCommand> command = GetDBMechanism()->NewCommand();
  // For agent 12 the row with SBCS 2 decides, and its SBBZ of 1 is not declared, although SBCS 1
  // has 2. Agent 13's row has the greatest SBCS of all with SBBZ 2, so ignoring the agent would
  // wrongly give true.
  ASSERT_TRUE(command->ExecuteSQL(
      QStringLiteral("INSERT INTO Kel_FJM_SBZB (KJYWRID, SDYF, SBCS, SBBZ) VALUES (12, '202312', 1, 2);"
                     "INSERT INTO Kel_FJM_SBZB (KJYWRID, SDYF, SBCS, SBBZ) VALUES (12, '202312', 2, 1);"
                     "INSERT INTO Kel_FJM_SBZB (KJYWRID, SDYF, SBCS, SBBZ) VALUES (13, '202312', 3, 2)")))
      << command->GetLastError().toStdString();
  EXPECT_FALSE(declare->IsDeclared()) << "the correction, the greatest SBCS of the agent, is not declared";
  // The new row is now agent 12's greatest, SBCS 3 with SBBZ 2. The answer stays false until ReSet
  // drops the kept record, and turns true on the next question.
  ASSERT_TRUE(command->ExecuteSQL(
      QStringLiteral("INSERT INTO Kel_FJM_SBZB (KJYWRID, SDYF, SBCS, SBBZ) VALUES (12, '202312', 3, 2)")));
  EXPECT_FALSE(declare->IsDeclared()) << "the record is kept until a reset";
  EXPECT_EQ(manager->ReSet(), 0);
  EXPECT_TRUE(declare->IsDeclared());

  ASSERT_TRUE(GetCurrentPeriod()->ChangeIncomeMonth(QStringLiteral("202401"), 0, nullptr));
  EXPECT_EQ(declare->GetSDYF(), QStringLiteral("202312")) << "the month is kept until a reset";
  EXPECT_EQ(manager->ReSet(), 0);
  EXPECT_EQ(declare->GetSDYF(), QStringLiteral("202401"));
  EXPECT_FALSE(declare->IsDeclared()) << "a month without records gets a new, undeclared one";
}

TEST_F(CategoryManager, ReSetResetsEveryReportManagerAndEmptiesTheTransferSchedules) {
  const IntfPtr<IKel_FJM_CategoryManager> manager = Manager();
  ASSERT_TRUE(manager);
  // This list is fetched once and counted again after the reset, so the reset has to empty the
  // manager's own list and not put a new one in its place.
  IntfPtr<IFJM_GQZR_Items> schedules;
  FJM_GQZRFB_Manager()->GetItems(schedules);
  IntfPtr<IFJM_GQZR_Item> schedule;
  FJM_GQZRFB_Manager()->NewItem(schedule);
  schedules->Add(schedule.get());
  // Gives up the test's own reference, leaving the schedule to the list.
  schedule = nullptr;
  const std::vector<IntfPtr<IKel_FJM_TaxItemManager>> managers = ReportManagers(manager->GetCategoryItems().get());
  ASSERT_EQ(managers.size(), 14U);
  for (const IntfPtr<IKel_FJM_TaxItemManager>& kind : managers) {
    ASSERT_TRUE(kind);
    ASSERT_EQ(kind->Init(), 0) << kind->GetErrorInfo()->GetText().toStdString();
    // The value is a mark for the reset to wipe. Since it is set on each manager, one that ReSet
    // passed over would still answer P001 and be named in the failure.
    kind->GetQueryCondition()->SetNSRID(QStringLiteral("P001"));
  }

  EXPECT_EQ(manager->ReSet(), 0);
  for (const IntfPtr<IKel_FJM_TaxItemManager>& kind : managers)
    EXPECT_EQ(kind->GetQueryCondition()->GetNSRID(), QString()) << kind->GetSDXMName().toStdString();
  EXPECT_EQ(schedules->GetCount(), 0);
  EXPECT_EQ(Listing(manager->GetCategoryItems().get()), kShippedCategories) << "the categories stay as loaded";
}

TEST_F(CategoryManager, ListsFindCopyAndRemoveTheirItems) {
  const IntfPtr<IKel_FJM_CategoryManager> manager = Manager();
  ASSERT_TRUE(manager);
  const IntfPtr<IKel_FJM_CategoryItems> categories = manager->GetCategoryItems();
  // The two lists compare codes differently: a category is found in lower case, while a report's
  // class text has to match letter for letter and gives -1 otherwise.
  EXPECT_EQ(categories->IndexOfCode(QStringLiteral("lwgctx")), 1) << "category codes regardless of case";
  EXPECT_EQ(categories->IndexOfName(QStringLiteral("财产及偶然所得")), 2);
  const IntfPtr<IKel_FJM_ReportItems> reports = categories->GetItem(0)->GetReportItems();
  EXPECT_EQ(reports->IndexOfCode(QStringLiteral("{01B335A8-6DC7-4238-9743-8894A91ABC23}")), 0);
  EXPECT_EQ(reports->IndexOfCode(QStringLiteral("{01b335a8-6dc7-4238-9743-8894a91abc23}")), -1)
      << "report codes exactly";
  EXPECT_EQ(reports->IndexOfName(QStringLiteral("外籍人员数月奖金")), 1);

  // A copy of a category appends copies of its reports, with their managers, to those there are.
  const IntfPtr<IKel_FJM_CategoryItem> target = categories->NewItem();
  target->SetName(QStringLiteral("副本"));
  const IntfPtr<IKel_FJM_ReportItem> own = target->GetReportItems()->NewItem();
  own->SetName(QStringLiteral("原有"));
  // The name is overwritten but the reports are added to: one own report plus the three of LWGCTX
  // makes four, with the own one still at index 0.
  target->AssignFrom(categories->GetItem(1).get());
  EXPECT_EQ(target->GetName(), QStringLiteral("劳务报酬、稿酬、特许权使用费所得"));
  const IntfPtr<IKel_FJM_ReportItems> targetReports = target->GetReportItems();
  ASSERT_EQ(targetReports->GetCount(), 4);
  EXPECT_EQ(targetReports->GetItem(0), own);
  EXPECT_EQ(targetReports->GetItem(1)->GetName(), QStringLiteral("非居民劳务报酬所得"));
  EXPECT_EQ(ObjectOf(targetReports->GetItem(1)->GetTaxItemManager().get()),
            ObjectOf(Kel_FJM_TaxItemManagerLWBC().get()));

  // Remove answers the index the item had, or -1 when it is not in the list. The test's reference
  // keeps the target alive, so it can be inserted again.
  EXPECT_EQ(categories->Remove(target.get()), 3);
  EXPECT_EQ(categories->Remove(target.get()), -1);
  categories->Insert(0, target.get());
  EXPECT_EQ(categories->IndexOf(target.get()), 0);
  EXPECT_EQ(categories->IndexOfCode(QStringLiteral("GZXJ")), 1);
  // With the target back in, the list has four items, so index 9 lies beyond the end and raises.
  EXPECT_THROW(categories->Insert(9, target.get()), EListError);
  categories->Remove(target.get());

  // A report whose code names no manager says so when its manager is asked for.
  const IntfPtr<IKel_FJM_ReportItem> unknown = target->NewReportItems()->NewItem();
  unknown->SetName(QStringLiteral("未知报表"));
  // Setting a code looks nothing up; the manager is sought when it is asked for. The error names
  // the report by its caption and not by its code. The configuration loader instead leaves out a
  // report with this class and logs it.
  unknown->SetCode(QStringLiteral("{00000000-0000-0000-0000-0000000000AB}"));
  try {
    unknown->GetTaxItemManager();
    ADD_FAILURE() << "an unknown manager raises";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("未找到[未知报表]相关的税项管理对象！"));
  }
}
