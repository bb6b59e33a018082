/*
 * Checks which persons of the register a tax item manager attaches to a tax item, and what it
 * reports when it refuses one. The fixture fills the register for income month 201902; a test then
 * picks the agent, takes a manager, has it make an item and passes that item to UpdateNsrInfo. A
 * refusal shows in two places, as JSON records on the item and as an error code on the manager.
 * The later tests turn to the item's own person lookup, the manager's list of taxpayers and its
 * query.
 */
#include "ManagerTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <string>

namespace {

const QString kGroupA = QStringLiteral("901_SSGSGDZ0000000");

// Four persons of the register: one the royalties kind accepts in February
// 2019, one from home, one in an abnormal state and one who joins in May.
class ManagerNsr : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // The values follow AddPerson's column list from NSRID on, and the doubled quote is SQL's
    // escape for O'Brien. The other rows each carry a reason for refusal: P002 has SFWJR 0, P003
    // has NSRZT 1 and P004 has an RZSGRQ after February 2019.
    AddPerson(QStringLiteral("'P001', '007', 'O''Brien', '208', 'E1234', 'USA', 1, 0, 1, 0, 0, 1, '2018-01-01'"));
    AddPerson(
        QStringLiteral("'P002', '008', '张三', '201', '110101199001011234', 'CHN', 2, 0, 0, 0, 0, 0, '2018-01-01'"));
    AddPerson(QStringLiteral("'P003', '009', 'Ann Lee', '208', 'E5555', 'GBR', 2, 1, 0, 0, 0, 1, '2018-01-01'"));
    AddPerson(QStringLiteral("'P004', '010', 'Max Roe', '208', 'E7777', 'DEU', 1, 0, 0, 0, 0, 1, '2019-05-01'"));
  }

  IntfPtr<IKel_FJM_TaxItemManager> Royalties() {
    return Kel_FJM_TaxItemManagerTXQSYFSD().As<IKel_FJM_TaxItemManager>();
  }
  IntfPtr<IKel_FJM_TaxItem> NewItem() {
    IntfPtr<IKel_FJM_TaxItem> item;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns one.
    EXPECT_EQ(Royalties()->NewTaxItem(item, QString()), 0);
    return item;
  }
};

// "PropName:ErrorMsg" of the item's first error record.
QString FirstRecord(IKel_FJM_TaxItem* item) {
  // Text that is empty or no JSON array parses to an empty array, so an item without errors yields
  // a null string, which compares equal to an empty one.
  const QJsonArray records = QJsonDocument::fromJson(item->GetErrorMsg().toUtf8()).array();
  if (records.isEmpty()) return {};
  const QJsonObject record = records.first().toObject();
  return record.value(QStringLiteral("PropName")).toString() + QLatin1Char(':') +
         record.value(QStringLiteral("ErrorMsg")).toString();
}

struct TBindCase {
  const char* name;
  bool groupAgent;
  // The NSRID when byNsrId is set, otherwise ZZLX and ZZHM joined by an underscore: 208_E1234
  // finds P001.
  const char* key;
  bool byNsrId;
  bool bound;
  int code;            // the manager's error, 0 for none
  const char* record;  // the item's first error record, or its XM when bound
};

// NotYetEmployed rests on the fixture's month, as P004 joins on 2019-05-01 and the item is for
// 201902. The two group A rows share one key and differ only in the agent, which alone decides
// whether the group is bound.
const TBindCase kBindCases[] = {
    {"ByNsrId", false, "P001", true, true, 0, "O'Brien"},
    {"ByDocument", false, "208_E1234", false, true, 0, "O'Brien"},
    {"EmptyDocumentType", false, "_E1234", false, false, 0, "ZZLX:证照类型[或证照号码]不符合校验规则，请检查。"},
    {"UnknownDocument", false, "208_X9", false, false, 2002022, "ZZHM:当前企业没有证照号码为[X9]的人员信息，请检查。"},
    {"NotForeign", false, "P002", true, false, 2002033, "XM:纳税人需为[境外人员]。"},
    {"Abnormal", false, "P003", true, false, 2002023, "XM:纳税人[Ann Lee]证照号码[E5555]状态不能为[非正常]。"},
    {"NotYetEmployed", false, "P004", true, false, 2002050, "XM:纳税人[Max Roe]在[201902]月份不存在。"},
    {"GroupBInLowerCase", false, "901_ncxys0000000000", true, true, 0, "农村信用社"},
    {"GroupAForAnUnlistedAgent", false, "901_SSGSGDZ0000000", true, false, 2002022,
     "ZZHM:当前企业没有证照号码为[]的人员信息，请检查。"},
    {"GroupAForAListedCompany", true, "901_SSGSGDZ0000000", true, true, 0, "上市公司股东组"},
};

// gtest builds a new fixture for each case, so the agent chosen by one case does not carry over to
// the next.
class ManagerNsrBinding : public ManagerNsr, public ::testing::WithParamInterface<TBindCase> {};

}  // namespace

TEST_P(ManagerNsrBinding, APersonIsBoundOnlyWhenTheKindAcceptsIt) {
  const TBindCase& c = GetParam();
  UseAgent(c.groupAgent);
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Royalties();
  const IntfPtr<IKel_FJM_TaxItem> item = NewItem();
  EXPECT_EQ(manager->UpdateNsrInfo(QString::fromUtf8(c.key), item.get(), c.byNsrId, 0, -1), c.bound ? 0 : -1);
  if (c.bound) {
    EXPECT_EQ(item->GetXM(), QString::fromUtf8(c.record));
    EXPECT_EQ(item->GetErrorMsg(), QString());
    return;
  }
  EXPECT_EQ(FirstRecord(item.get()), QString::fromUtf8(c.record));
  // EmptyDocumentType is refused although its code is 0; the manager's code is simply not compared
  // there.
  if (c.code != 0) {
    EXPECT_EQ(manager->GetErrorInfo()->GetErrorCode(0), c.code);
  }
}

// gtest takes only letters, digits and underscores in these names and needs them unique, which
// limits what the table's name column may hold.
INSTANTIATE_TEST_SUITE_P(Cases, ManagerNsrBinding, ::testing::ValuesIn(kBindCases),
                         [](const ::testing::TestParamInfo<TBindCase>& param) { return param.param.name; });

// Only P001's employment type changes between the cases. Type 10 passes for 0102 but is refused
// for 0401, where 99 passes; 0402 takes 11 and refuses 99, while 0403 takes 12 and 0404 refuses
// it.
TEST_F(ManagerNsr, TheWageKindsTakeEmployeesAndLabourRemunerationEachSubItemsOwnType) {
  struct TCase {
    const char* kind;
    std::function<IntfPtr<IKel_FJM_TaxItemManager>()> manager;
    const char* sdxm;
    int type;            // the person's employment type
    const char* record;  // the item's first error record; empty when the person is bound
  };
  // Wraps an accessor so that it is called inside the loop, not while the table is built, and
  // gives all kinds the common manager interface.
  const auto of = [](auto accessor) { return [accessor] { return IntfPtr<IKel_FJM_TaxItemManager>(accessor()); }; };
  const TCase cases[] = {
      {"WJRZCGZXJ", of(&Kel_FJM_TaxItemManagerWJRZCGZXJ), "0102", 10, ""},
      {"WJRZCGZXJ", of(&Kel_FJM_TaxItemManagerWJRZCGZXJ), "0102", 99, "XM:纳税人需为[雇员]。"},
      {"GPQQXQSR", of(&Kel_FJM_TaxItemManagerGPQQXQSR), "0108", 11, "XM:纳税人需为[雇员]。"},
      {"LWBC", of(&Kel_FJM_TaxItemManagerLWBC), "0401", 10, "XM:雇员不允许填写劳务报酬所得"},
      {"LWBC", of(&Kel_FJM_TaxItemManagerLWBC), "0401", 99, ""},
      {"LWBC", of(&Kel_FJM_TaxItemManagerLWBC), "0402", 99,
       "XM:【人员信息采集】中人员的任职受雇从业类型为[保险营销员]才允许填写该所得项目"},
      {"LWBC", of(&Kel_FJM_TaxItemManagerLWBC), "0402", 11, ""},
      {"LWBC", of(&Kel_FJM_TaxItemManagerLWBC), "0403", 12, ""},
      {"LWBC", of(&Kel_FJM_TaxItemManagerLWBC), "0404", 12,
       "XM:【人员信息采集】中人员的任职受雇从业类型为[其他]才允许填写该所得项目"},
      {"GCSD", of(&Kel_FJM_TaxItemManagerGCSD), "0500", 10, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.sdxm + " " + std::to_string(c.type));
    Execute(QStringLiteral("UPDATE NSRJCXXZB SET RZSGCYLX = %1 WHERE NSRID = 'P001'").arg(c.type));
    // The UPDATE goes straight to the table, so the register has to be reset to see the new type.
    // Init comes after it because a manager keeps its taxpayers until then, and LWBC serves
    // several cases.
    TaxNsrManager()->Reset();
    const IntfPtr<IKel_FJM_TaxItemManager> manager = c.manager();
    ASSERT_EQ(manager->Init(), 0);
    IntfPtr<IKel_FJM_TaxItem> item;
    ASSERT_EQ(manager->NewTaxItem(item, QLatin1String(c.sdxm)), 0);
    const bool bound = *c.record == 0;
    EXPECT_EQ(manager->UpdateNsrInfo(QStringLiteral("P001"), item.get(), true, 0, -1), bound ? 0 : -1);
    EXPECT_EQ(FirstRecord(item.get()), QString::fromUtf8(c.record));
  }
}

TEST_F(ManagerNsr, TheItemsPersonLoaderOffersGroupAOnlyToAListedCompany) {
  IntfPtr<IKel_FJM_TaxItem> item = NewItem();
  item->SetNSRID(kGroupA);
  EXPECT_FALSE(item->GetNsr()) << "looked up in the register, which has no such person";

  UseAgent(true);
  item = NewItem();
  item->SetNSRID(kGroupA);
  ASSERT_TRUE(item->GetNsr());
  EXPECT_EQ(item->GetNsr()->GetXM(), QStringLiteral("上市公司股东组"));
  EXPECT_EQ(item->GetNsr()->GetZZLX(), QStringLiteral("901"));

  // The key is given in lower case and the person comes back with it in upper case.
  item = NewItem();
  item->SetNSRID(QStringLiteral("901_hzsb0000000000"));
  ASSERT_TRUE(item->GetNsr());
  EXPECT_EQ(item->GetNsr()->GetNSRID(), QStringLiteral("901_HZSB0000000000"));
}

// Of the four persons only P001 suits the kind. AddPerson already resets the register, yet the
// manager goes on returning the same list object; it takes Init to bring in P005.
TEST_F(ManagerNsr, TheKindsTaxpayersAreReadOnceUntilTheNextInit) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Royalties();
  IntfPtr<INsrItems> first, second;
  manager->GetNsrInfos(first);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->GetCount(), 1);
  EXPECT_EQ(first->GetNsrItem(0)->GetNSRID(), QStringLiteral("P001"));

  AddPerson(QStringLiteral("'P005', '011', 'Eve Kim', '210', 'H1', 'HKG', 2, 0, 0, 0, 0, 1, '2018-06-01'"));
  manager->GetNsrInfos(second);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->GetCount(), 1) << "not read again";
  ASSERT_EQ(manager->Init(), 0);
  manager->GetNsrInfos(second);
  EXPECT_EQ(second->GetCount(), 2);
}

TEST_F(ManagerNsr, TheTaxpayerQueryTakesItsOptionText) {
  const IntfPtr<IKel_FJM_TaxItemManager> manager = Royalties();
  struct Case {
    const char* option;
    int result;
    QStringList found;
  };
  // Without QUERYMATCH a name matches in part and in either case, so o'b finds O'Brien, while
  // PRECISE wants the whole name and Brie finds nobody. GJ=CHN is empty although P002 has that
  // value, as P002 is not a person this kind accepts.
  for (const Case& c :
       {Case{"", 0, {QStringLiteral("P001")}}, Case{"XM=O'Brien;QUERYMATCH=PRECISE;", 0, {QStringLiteral("P001")}},
        Case{"XM=o'b;", 0, {QStringLiteral("P001")}}, Case{"XM=Brie;QUERYMATCH=PRECISE;", 0, {}},
        Case{"GJ=CHN;", 0, {}}, Case{"SFWJR=many;", -1, {}}}) {
    IntfPtr<INsrItems> persons;
    EXPECT_EQ(manager->QueryNsrInfos(QString::fromUtf8(c.option), persons), c.result) << c.option;
    if (c.result != 0) {
      EXPECT_EQ(manager->GetErrorInfo()->GetCode(), 1000001);
      continue;
    }
    QStringList found;
    for (int i = 0; i < persons->GetCount(); ++i) found << persons->GetNsrItem(i)->GetNSRID();
    EXPECT_EQ(found, c.found) << c.option;
  }
}
