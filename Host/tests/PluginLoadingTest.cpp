/*
 * Loads two small plug-ins through the real host and checks the life of a plug-in library:
 * initialisation, its own class registry, creation through the shared factory, finalisation and
 * unloading. The plug-ins write each step into a variable store reached through the factory, and
 * the tests read that record back to verify the order. Two further tests follow the application
 * handle across an unload and load the full set of deliverables.
 */
#include "plugins/TestService.h"

#include "Common/Framework/f_ServiceIntf.h"
#include "Host/Loader/PluginHost.h"
#include "Platform/Application.h"

#include <gtest/gtest.h>

namespace {

QString StageDir() { return qEnvironmentVariable("BREVIK_STAGE_DIR"); }
// TEST_PLUGIN_DIR has to be a string literal from the build, since it is joined to the rest of the
// path at compile time.
QString PluginPath(const char* name) { return QStringLiteral(TEST_PLUGIN_DIR "/%1.so").arg(QLatin1String(name)); }

IntfPtr<IServiceFactory> Factory() {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  return factory;
}

// Each library has its own entry, "logA" or "logB"; trimming takes off the blanks at the ends, so
// the steps compare as one line.
QString Log(const char* library) {
  IntfPtr<IVariables> store;
  Factory()->GetVariables(store);
  return store->GetValue(QStringLiteral("log") + QLatin1String(library)).trimmed();
}

class PluginLoading : public ::testing::Test {
 protected:
  // Both libraries have to be in before any test body runs. The two pointers are only borrowed:
  // the tests never delete them.
  void SetUp() override {
    ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString();
    a = host.LoadDeliverable(PluginPath("TestPluginA"));
    b = host.LoadDeliverable(PluginPath("TestPluginB"));
    ASSERT_TRUE(a && b) << host.LastError().toStdString();
  }
  TPluginHost host{StageDir()};
  TPluginLibrary* a = nullptr;
  TPluginLibrary* b = nullptr;
};

}  // namespace

TEST_F(PluginLoading, InitProceduresRunInOrderAndAFailingOneDoesNotStopTheOthers) {
  // The failing procedure appears in the record and init2 still follows it; the load itself
  // counted as successful, or SetUp would have stopped.
  EXPECT_EQ(Log("A"), QStringLiteral("init1 initFailing init2"));
  EXPECT_EQ(Log("B"), QStringLiteral("init1 initFailing init2"));
}

TEST_F(PluginLoading, EachLibraryKeepsItsOwnRegistry) {
  QString error;
  // The first call fetches the library's lookup function, the second runs it with the class name;
  // on success the error text stays empty.
  EXPECT_NE(a->GetServiceClass()(GUIDToString(kServiceOfA), error), nullptr);
  EXPECT_TRUE(error.isEmpty());

  const QString nameOfB = GUIDToString(kServiceOfB);
  // Both libraries are loaded in the same process, yet A does not find a class of B. The error
  // begins with the name that was asked for.
  EXPECT_EQ(a->GetServiceClass()(nameOfB, error), nullptr);
  EXPECT_EQ(error, nameOfB + QStringLiteral("服务不存在或尚未注册！"));
  EXPECT_NE(b->GetServiceClass()(nameOfB, error), nullptr);

  // The name is reported as given, also when it is not a GUID at all.
  EXPECT_EQ(b->GetServiceClass()(QStringLiteral("{nonsense}"), error), nullptr);
  EXPECT_EQ(error, QStringLiteral("{nonsense}服务不存在或尚未注册！"));
}

TEST_F(PluginLoading, TheFactoryCreatesThroughTheLibraryThatRegisteredTheClass) {
  IntfPtr<IServiceFactory> factory = Factory();
  ASSERT_TRUE(factory);
  for (const auto& [guid, library] : {std::pair{kServiceOfA, "A"}, std::pair{kServiceOfB, "B"}}) {
    IntfPtr<ITestService> service;
    ASSERT_TRUE(factory->CreateObject(GUIDToString(guid), ITestService::IID, service.put_void()));
    EXPECT_EQ(service->Library(), QLatin1String(library));
  }
  IntfPtr<ITestService> none;
  EXPECT_FALSE(factory->CreateObject(QStringLiteral("{C0000000-0000-0000-0000-00000000000C}"), ITestService::IID,
                                     none.put_void()));
  // A failed creation leaves the pointer empty.
  EXPECT_FALSE(none);
}

TEST_F(PluginLoading, FinalProceduresRunOnceEachInReverseOrder) {
  b->ServicesFinal();
  EXPECT_EQ(Log("B"), QStringLiteral("init1 initFailing init2 final3 final2 final1"));
  QString error;
  EXPECT_EQ(b->GetServiceClass()(GUIDToString(kServiceOfB), error), nullptr) << "unregistered after final";
  // Finalising B leaves no trace in the record of A.
  EXPECT_EQ(Log("A"), QStringLiteral("init1 initFailing init2"));
}

TEST_F(PluginLoading, FactoryEmptiesKnownCachesWhenTheInstanceGoes) {
  IntfPtr<IServiceFactory> factory = Factory();
  IntfPtr<ITestService> created;
  ASSERT_TRUE(factory->CreateObject(GUIDToString(kServiceOfA), ITestService::IID, created.put_void()));
  factory->RegisterService(kServiceOfA, created.get());

  ITestService* cache = nullptr;
  ASSERT_TRUE(factory->GetService(kServiceOfA, reinterpret_cast<void**>(&cache)));
  // GetService returned a counted reference. It is given back here, and the object stays alive
  // through the pointer above and the factory's registration.
  cache->_Release();  // the cache holds no reference
  // The factory tracks the address of the variable, not the object in it, so that it can set the
  // variable to null later.
  void** address = reinterpret_cast<void**>(&cache);
  EXPECT_FALSE(factory->HasServiceRef(address));
  factory->AddServiceRef(address);
  EXPECT_TRUE(factory->HasServiceRef(address));

  // Replacing the registered instance lets the old one go.
  IntfPtr<ITestService> other;
  ASSERT_TRUE(factory->CreateObject(GUIDToString(kServiceOfA), ITestService::IID, other.put_void()));
  factory->RegisterService(kServiceOfA, other.get());
  // The first pointer still holds the old instance here, so it is the replacement of the
  // registration that empties the cache, not the object's destruction.
  EXPECT_EQ(cache, nullptr);
  EXPECT_FALSE(factory->HasServiceRef(address));
}

// Loading gives the library's application object the host's handle 42, and unloading puts the
// earlier one back only if there was one: 7 returns to 7, while after 0 the handle stays 42.
TEST(ApplicationHandle, HostHandleStaysWhenALibraryWhoseOwnHandleWasZeroIsUnloaded) {
  struct Case {
    HWND before;
    HWND afterUnload;
  };
  for (const Case c : {Case{0, 42}, Case{7, 7}}) {
    Application().SetHandle(c.before);
    TPluginHost host(StageDir());
    ASSERT_TRUE(host.StartServiceLibrary());
    host.SetAppHandle(42);
    TPluginLibrary* library = host.LoadDeliverable(PluginPath("TestPluginA"));
    ASSERT_TRUE(library);
    EXPECT_EQ(Application().Handle(), 42u);
    host.UnloadDeliverable(library);
    EXPECT_EQ(Application().Handle(), c.afterUnload);
    host.Shutdown();
  }
  // The application object outlives this test, so its handle is set back to 0 for those that
  // follow.
  Application().SetHandle(0);
}

TEST(Deliverables, AllEightLoadAndUnload) {
  TPluginHost host(StageDir());
  ASSERT_TRUE(host.StartServiceLibrary());
  EXPECT_TRUE(host.LoadAll()) << host.LastError().toStdString();
  EXPECT_EQ(host.Deliverables().size(), 8u);
  host.Shutdown();
  // Shutting down also takes the service library away, so no factory may be left to ask.
  EXPECT_FALSE(HasServiceFactory());
}
