// The resident services as the factory loads them: the category manager
// found by its identity, the kinds' managers it hands out, and nothing left
// once the host stops.

#include "ResidentTestSupport.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/YKYJJMXXManagerIntf.h"
#include "Common/Framework/YKYJZBXManagerIntf.h"

namespace {

using TGetter = IntfPtr<IKel_YKYJ_TaxItemManager> (IKel_YKYJ_CategoryManager::*)();

// One row of the table the first test walks. The getter is a pointer to member, so the loop can
// call any kind's method on the one category manager it holds. Four kinds share Kel_YKYJ_QTSDB and
// four share Kel_YKYJ_FGZXJB, so the table alone does not identify a kind; its code and its
// interface do.
struct TKindCase {
  const char* Name;
  TGetter Getter;
  TGUID KindIID;
  const char* SDXM;
  const char* Table;
};

// clang-format off
const TKindCase kKinds[] = {
    {"GZXJ", &IKel_YKYJ_CategoryManager::GetGZXJManager, IKel_YKYJ_TaxItemManagerGZXJ::IID, "0101", "Kel_YKYJ_GZXJB"},
    {"QNJ", &IKel_YKYJ_CategoryManager::GetQNJManager, IKel_YKYJ_TaxItemManagerQNJ::IID, "0103", "Kel_YKYJ_QNJMXB"},
    {"NJLQ", &IKel_YKYJ_CategoryManager::GetNJLQManager, IKel_YKYJ_TaxItemManagerNJLQ::IID, "0111", "Kel_YKYJ_QTSDB"},
    {"JCHT", &IKel_YKYJ_CategoryManager::GetJCHTManager, IKel_YKYJ_TaxItemManagerJCHT::IID, "0107", "Kel_YKYJ_QTSDB"},
    {"TQTX", &IKel_YKYJ_CategoryManager::GetTQTXManager, IKel_YKYJ_TaxItemManagerTQTX::IID, "0109", "Kel_YKYJ_QTSDB"},
    {"GQJL", &IKel_YKYJ_CategoryManager::GetGQJLManager, IKel_YKYJ_TaxItemManagerGQJL::IID, "0108", "Kel_YKYJ_QTSDB"},
    {"LWBC", &IKel_YKYJ_CategoryManager::GetLWBCManager, IKel_YKYJ_TaxItemManagerLWBC::IID, "0401", "Kel_YKYJ_FGZXJB"},
    {"LWBCAccumulate", &IKel_YKYJ_CategoryManager::GetLWBCAccumulateManager,
     IKel_YKYJ_TaxItemManagerLWBCAccumulate::IID, "0402", "Kel_YKYJ_FGZXJB"},
    {"GCSD", &IKel_YKYJ_CategoryManager::GetGCSDManager, IKel_YKYJ_TaxItemManagerGCSD::IID, "0500", "Kel_YKYJ_FGZXJB"},
    {"TXQSD", &IKel_YKYJ_CategoryManager::GetTXQSDManager, IKel_YKYJ_TaxItemManagerTXQSD::IID, "0600", "Kel_YKYJ_FGZXJB"},
};
// clang-format on

bool Offers(IInterface& object, const TGUID& iid) {
  IntfPtr<IInterface> found;
  // Both the result code and the pointer must agree: S_OK with a null pointer counts as not
  // offered.
  return object.QueryInterface(iid, found.put_void()) == S_OK && found;
}

class ResidentLibraryTest : public ResidentTest {};

TEST_F(ResidentLibraryTest, TheCategoryManagerHandsOutEachKindsManagerOnce) {
  const IntfPtr<IKel_YKYJ_CategoryManager> categories = Categories();
  ASSERT_TRUE(categories);
  for (const TKindCase& kind : kKinds) {
    SCOPED_TRACE(kind.Name);
    // The member pointer needs a raw object on its left, hence get() before the call.
    const IntfPtr<IKel_YKYJ_TaxItemManager> manager = (categories.get()->*kind.Getter)();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(Offers(*manager, kind.KindIID));
    EXPECT_EQ(manager->GetSDXM(), QLatin1String(kind.SDXM));
    EXPECT_EQ(manager->GetTableName(), QLatin1String(kind.Table));
    // A second call must give the very same object. The first one is still held by manager here,
    // so a newly made object could not share its address by chance.
    EXPECT_EQ(manager.get(), (categories.get()->*kind.Getter)().get());
    // Zero means the manager is ready to work. That depends on a current agent and on the kind's
    // column file, as the set-up test below shows by taking each away.
    EXPECT_EQ(manager->CheckDataState(), 0) << manager->GetErrorInfo()->GetText().toStdString();
    EXPECT_GT(manager->GetColumnInfos()->GetCount(), 0);
  }
  // Cumulative labour is a kind of labour; general labour is not cumulative.
  EXPECT_TRUE(Offers(*categories->GetLWBCAccumulateManager(), IKel_YKYJ_TaxItemManagerLWBC::IID));
  // The relation runs one way: a caller can ask a labour manager for the cumulative interface to
  // tell the two kinds apart.
  EXPECT_FALSE(Offers(*categories->GetLWBCManager(), IKel_YKYJ_TaxItemManagerLWBCAccumulate::IID));
  EXPECT_FALSE(Offers(*categories->GetQNJManager(), IKel_YKYJ_TaxItemManagerGZXJ::IID));
  EXPECT_TRUE(categories->GetZBXSYJKBXManager().As<IKel_YKYJ_ZBXManager>());
  EXPECT_TRUE(categories->GetJMXXManager().As<IKel_YKYJ_JMXXManager>());
  EXPECT_TRUE(categories->GetCalcItemManager().As<IYKYJCalcItemManager>());
  EXPECT_TRUE(categories->GetDeclareManager());
  // Init comes after the managers have been handed out and must still report success.
  EXPECT_EQ(categories->Init(), 0);
}

TEST_F(ResidentLibraryTest, TheUserGetsTheCalculationColumnFiles) {
  ASSERT_TRUE(Categories());
  const IntfPtr<ISubAppInfo> info = GetSubAppInfo();
  for (const char* name : {"Kel_YKYJ_CalcTax.dat", "Kel_YKYJ_CalcTax_QNJ.dat", "Kel_YKYJ_CalcTax_NJLQ.dat",
                           "Kel_YKYJ_CalcTax_JCLDHTYCXBC.dat", "Kel_YKYJ_CalcTax_TQTX.dat", "Kel_YKYJ_CalcTax_GQJL.dat",
                           "Kel_YKYJ_CalcTax_AccuLabor.dat", "Kel_YKYJ_CalcTax_FGZXJ.dat"}) {
    SCOPED_TRACE(name);
    // Each file gets a new list, so columns read from one file cannot make up for a short one
    // after it.
    IntfPtr<IColumnInfos> columns;
    NewColumnInfos(columns);
    ASSERT_TRUE(columns->LoadFromFile(info->GetUserDataPath() + QLatin1String(name)));
    // Exactly 10 columns would fail; at least 11 are needed.
    EXPECT_GT(columns->GetCount(), 10);
  }
}

TEST_F(ResidentLibraryTest, TheDisplayNamesAndMonthsOfTheImportDialogs) {
  const IntfPtr<IKel_YKYJ_TaxItemManagerGZXJ> wages = Categories()->GetGZXJManager().As<IKel_YKYJ_TaxItemManagerGZXJ>();
  ASSERT_TRUE(wages);
  EXPECT_EQ(wages->GetDisplayName(), QStringLiteral("正常工资薪金所得"));
  // With no rows stored the answer is an empty string, not an error.
  EXPECT_EQ(wages->GetMonthsWithData(), QString());
  Execute(
      QStringLiteral("INSERT INTO Kel_YKYJ_GZXJB (KJYWRID, NSRID, SDYF, SDXM) VALUES (12, 'A', '202401', '0101'), "
                     "(12, 'A', '202403', '0101'), (13, 'A', '202402', '0101')"));
  // Newest month first, one per line, although 202401 was inserted first. 202402 is missing
  // because that row belongs to agent 13.
  EXPECT_EQ(wages->GetMonthsWithData(), QStringLiteral("202403\n202401"));
  const IntfPtr<IKel_YKYJ_TaxItemManagerLWBCAccumulate> labour =
      Categories()->GetLWBCAccumulateManager().As<IKel_YKYJ_TaxItemManagerLWBCAccumulate>();
  ASSERT_TRUE(labour);
  EXPECT_FALSE(labour->GetDisplayName().isEmpty());
}

TEST_F(ResidentLibraryTest, WithoutAnAgentOrColumnFileTheSetUpFailsWithTheReason) {
  const IntfPtr<IKel_YKYJ_TaxItemManager> wages = Categories()->GetGZXJManager();
  const IntfPtr<IKjywrInfo> agent = GlobalVars()->NewKjywrInfo();
  // The agent's values are copied before the current agent is replaced; line by line below, this
  // copy is what brings the set-up back.
  agent->AssignFrom(GetCurrentKjywr().get());
  GlobalVars()->SetCurrentKjywr(GlobalVars()->NewKjywrInfo().get());
  EXPECT_EQ(wages->CheckDataState(), -1);
  EXPECT_TRUE(wages->GetErrorInfo()->GetText().contains(QStringLiteral("扣缴义务人")));

  // The agent returns first, so that the column file is the one thing lacking in the next check.
  GlobalVars()->SetCurrentKjywr(agent.get());
  const QString install = root.Path() + QStringLiteral("/install");
  CopyShippedCodeDicts(install);
  // The new install folder has been given the code dictionaries alone, so the set-up gets as far
  // as the column configuration and stops there.
  UseInstallDir(install);
  EXPECT_EQ(wages->CheckDataState(), -1);
  EXPECT_TRUE(wages->GetErrorInfo()->GetText().contains(QStringLiteral("列信息配置")));
  UseInstallDir({});
  // The same manager object recovers: an earlier failure is not held against it once the cause is
  // gone.
  EXPECT_EQ(wages->CheckDataState(), 0);
}

TEST_F(ResidentLibraryTest, NoServiceIsLeftOnceTheHostStops) {
  // Shows that the service was there beforehand, without which its absence after the shutdown
  // would prove nothing.
  ASSERT_TRUE(Categories());
  host.Shutdown();
  EXPECT_FALSE(Categories());
  // A stopped host must be able to load the library a second time.
  ASSERT_TRUE(host.StartServiceLibrary());
}

}  // namespace
