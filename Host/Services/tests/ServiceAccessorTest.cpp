/*
 * Checks where a service accessor's answer comes from: the module's cache, the service factory, or
 * nowhere. The tests note how often the counting factory was asked for an IID, call an accessor in
 * the host or through a probe exported by a plugin, and compare the raw pointers and the counts
 * afterwards. Plugins matter because a library keeps its own accessor caches while the factory is
 * shared. The DB library test at the end stands apart and runs without the host fixture.
 */
#include "HostTestSupport.h"

#include "Common/Framework/DBLibraryBinding.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ManagerDispatch.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/f_ColumnSetMgrIntf.h"
#include "Host/Services/BaseFuncs.h"
#include "Platform/Exceptions.h"

namespace {

QString PluginPath(const char* name) { return QStringLiteral(ACCESSOR_PLUGIN_DIR "/%1.so").arg(QLatin1String(name)); }

using TProbe = void* (*)();

void* Probe(TPluginLibrary* library, const char* name) {
  // A missing export and a probe that returns null both end as nullptr, so callers assert on the
  // first pointer before comparing others with it.
  const auto probe = reinterpret_cast<TProbe>(library->Symbol(name));
  return probe ? probe() : nullptr;
}

// The current reference count of an interface's object.
int RefCount(IInterface* obj) {
  // Release returns the count left after undoing the AddRef, which is the count before the call.
  // The object must be held by someone else, or this would destroy it.
  obj->_AddRef();
  return obj->_Release();
}

class ServiceAccessor : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    UseCountingFactory();
  }
};

}  // namespace

TEST_F(ServiceAccessor, ASecondCallIsAnsweredFromTheCache) {
  const IntfPtr<IGlobalVars> first = GlobalVars();
  ASSERT_TRUE(first);
  // Taken as a baseline: only growth from here on counts, however often the first call asked.
  const int asked = Counter().Asked(IGlobalVars::IID);
  EXPECT_EQ(Counter().Created(IGlobalVars::IID), 1);
  EXPECT_EQ(GlobalVars(), first);
  EXPECT_EQ(Counter().Asked(IGlobalVars::IID), asked) << "the second call does not reach the factory";
  // The sub-service getters take the same instance and ask nothing more.
  EXPECT_TRUE(GetDBMechanism());
  EXPECT_EQ(Counter().Asked(IGlobalVars::IID), asked);
}

TEST_F(ServiceAccessor, AnotherLibrarysInstanceIsTakenAndNothingCreated) {
  TPluginLibrary* a = host.LoadDeliverable(PluginPath("AccessorPluginA"));
  TPluginLibrary* b = host.LoadDeliverable(PluginPath("AccessorPluginB"));
  ASSERT_TRUE(a && b) << host.LastError().toStdString();
  void* fromA = Probe(a, "AccessorProbeGlobalVars");
  ASSERT_NE(fromA, nullptr);
  // B's cache is still empty here, so its accessor has to ask the factory and must be handed the
  // instance A already uses.
  EXPECT_EQ(Probe(b, "AccessorProbeGlobalVars"), fromA);
  EXPECT_EQ(GlobalVars().get(), fromA);
  EXPECT_EQ(Counter().Created(IGlobalVars::IID), 1);
}

TEST_F(ServiceAccessor, TheHostsTaxpayerStoreIsOneInstanceForEveryModule) {
  TPluginLibrary* a = host.LoadDeliverable(PluginPath("AccessorPluginA"));
  ASSERT_TRUE(a);
  void* fromA = Probe(a, "AccessorProbeTaxNsrManager");
  ASSERT_NE(fromA, nullptr);
  EXPECT_EQ(TaxNsrManager().get(), fromA);
  EXPECT_EQ(Counter().Created(ITaxNsrManager::IID), 1);
}

TEST_F(ServiceAccessor, FailuresOfTheThreeVariants) {
  // Logged: nothing registered under the GUID; the tag and the text are logged, none is given.
  EXPECT_EQ(ColumnSetManager(), nullptr);
  EXPECT_TRUE(Counter().Logged().contains(QStringLiteral("[ColumnSetManager]创建列设置管理接口失败！")));

  // Plain raises its text; named makes the instance "Default" once (every
  // named service of the host is registered now).
  struct Case {
    IntfPtr<IInterface> (*call)();
    const char* text;
  };
  const Case cases[] = {
      {[] {
         // A plain accessor of a service nobody registered.
         static constexpr TAccessorSpec spec{TGUID::Literal("{6B0C4B52-1F8E-4E55-9A0C-2C1D5E7F9A31}"),
                                             TAccessorVariant::Plain, "", "创建限售股转让所得扣缴表管理接口失败！"};
         // Static, because the factory remembers the caches it has filled and empties them later;
         // the address must outlive the call.
         static void* cache = nullptr;
         return IntfPtr<IInterface>(AccessService<IKel_DeclareManager>(spec, cache).get());
       },
       "创建限售股转让所得扣缴表管理接口失败！"},
  };
  ASSERT_TRUE(HttpClient());
  EXPECT_EQ(HttpClient().get(), HttpClient().get());
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.text << " was not raised";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.text));
    }
  }
}

TEST_F(HostTest, WithoutAFactoryPlainAccessorsRaiseAndLoggedOnesGiveNone) {
  // Shutdown takes the factory away, which separates the variants: GlobalVars is plain and raises,
  // TaxNsrManager is logged and returns null.
  host.Shutdown();
  EXPECT_FALSE(HasServiceFactory());
  EXPECT_THROW(GlobalVars(), Exception);
  EXPECT_EQ(TaxNsrManager(), nullptr);
}

TEST_F(ServiceAccessor, AfterTheFactoryLetsTheInstanceGoTheNextCallAsksAgain) {
  const IntfPtr<IBaseFuncs> first = BaseFuncs();
  ASSERT_TRUE(first);
  const int asked = Counter().Asked(IBaseFuncs::IID);
  // Another instance takes the name's place: the factory empties the caches it knows.
  const IntfPtr<IBaseFuncs> replacement(new TBaseFuncs());
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  factory->RegisterNamedService(IBaseFuncs::IID, QStringLiteral("Default"), replacement.get());
  // A cache left filled would still give the first instance here.
  EXPECT_EQ(BaseFuncs(), replacement);
  EXPECT_GT(Counter().Asked(IBaseFuncs::IID), asked);
}

TEST_F(ServiceAccessor, UnloadEmptiesTheCachesWithoutReleasing) {
  const IntfPtr<IGlobalVars> vars = GlobalVars();
  const int count = RefCount(vars.get());
  const int asked = Counter().Asked(IGlobalVars::IID);
  // What the module's finalization runs at unload.
  framework_detail::ClearAccessorCaches();
  // The cache is a bare pointer that owns no reference; a release while clearing would take one
  // that belongs to somebody else.
  EXPECT_EQ(RefCount(vars.get()), count) << "nothing released";
  EXPECT_EQ(GlobalVars(), vars);
  EXPECT_GT(Counter().Asked(IGlobalVars::IID), asked) << "an emptied cache asks the factory again";

  // A library whose caches the factory knows is unloaded, loaded again and
  // asks anew; stopping the factory afterwards touches none of the old caches.
  TPluginLibrary* a = host.LoadDeliverable(PluginPath("AccessorPluginA"));
  ASSERT_EQ(Probe(a, "AccessorProbeGlobalVars"), vars.get());
  host.UnloadDeliverable(a);
  const int beforeReload = Counter().Asked(IGlobalVars::IID);
  a = host.LoadDeliverable(PluginPath("AccessorPluginA"));
  EXPECT_EQ(Probe(a, "AccessorProbeGlobalVars"), vars.get());
  // Exactly one more request: the reloaded library starts with an empty cache, and its first call
  // fills it again.
  EXPECT_EQ(Counter().Asked(IGlobalVars::IID), beforeReload + 1);
}

TEST_F(ServiceAccessor, ManagersByGUID) {
  ASSERT_TRUE(host.LoadDeliverable(PluginPath("AccessorPluginA")));
  IntfPtr<IBusinessObject> manager;
  GetTaxItemManagerByGUID(IKel_FJM_TaxItemManagerQNJ::IID, manager);
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager.As<IKel_FJM_TaxItemManagerQNJ>());
  // The dispatcher and the direct accessor must agree on one object; both are compared as
  // IBusinessObject, so the pointers have the same type.
  EXPECT_EQ(IntfPtr<IBusinessObject>(Kel_FJM_TaxItemManagerQNJ().get()), manager);

  struct Case {
    void (*dispatch)(const TGUID&, IntfPtr<IBusinessObject>&);
    TGUID iid;
  };
  // A GUID outside the dispatcher's table, and a kind whose class nobody registered.
  for (const Case& c :
       {Case{&GetFJMScheduleManagerByGUID, IKel_FJM_TaxItemManagerQNJ::IID},
        Case{&GetTaxItemManagerByGUID, IKel_FJM_JMXXManager::IID}, Case{&GetTaxItemManagerByGUID, IGlobalVars::IID},
        Case{&GetTaxItemManagerByGUID, IKel_FJM_TaxItemManagerLWBC::IID}}) {
    // Starts out filled, so a dispatcher that fails without clearing its out parameter is caught.
    // The first case passes a GUID that worked above to a different dispatcher.
    IntfPtr<IBusinessObject> none = manager;
    c.dispatch(c.iid, none);
    EXPECT_FALSE(none) << GUIDToString(c.iid).toStdString();
  }
  EXPECT_TRUE(Counter().Logged().contains(QStringLiteral("[Kel_FJM_TaxItemManagerLWBC]创建劳务报酬管理接口失败！")));
}

TEST(DBLibraryBinding, LoadsOnceAndGivesTheLibrarysService) {
  IntfPtr<IDBService> service;
  EXPECT_FALSE(LoadDBLibrary(PluginPath("NoSuchLibrary")));
  CreateDBService(PluginPath("NoSuchLibrary"), service);
  EXPECT_FALSE(service);

  // Without the export the library loads, but gives no service.
  EXPECT_TRUE(LoadDBLibrary(QStringLiteral("  ") + PluginPath("AccessorPluginB") + QStringLiteral(" ")));
  CreateDBService(PluginPath("AccessorPluginB"), service);
  EXPECT_FALSE(service);
  // Needed before switching to plugin A: while a library is loaded, a load request succeeds
  // whatever its path, so B would stay bound and still give no service.
  FreeDBLibrary();

  CreateDBService(PluginPath("AccessorPluginA"), service);
  ASSERT_TRUE(service);
  EXPECT_TRUE(service->LoadConfig(QString(), QString(), nullptr, 1));
  EXPECT_TRUE(LoadDBLibrary(QStringLiteral("/already/loaded/so/any/path")));
  // The service's code lies in the library, so the last reference has to go before the library is
  // freed; releasing it afterwards would call into unmapped code.
  service = nullptr;
  FreeDBLibrary();
}
