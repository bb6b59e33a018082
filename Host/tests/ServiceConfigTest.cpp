// The service configuration as the factory reads it: what it refuses, and
// that selecting an application loads each of its libraries once.

#include "Host/Services/tests/HostTestSupport.h"
#include "plugins/TestService.h"

#include <QDir>
#include <QFile>

namespace {

// Writes small configuration files and plug-in copies into an installation folder below the test's
// data root, then checks how the factory takes them. A test fills the folder first, calls
// LoadConfig, and then SetCurrentApp, which is the step that loads libraries. The plug-ins note
// their registration procedures in the factory's variable store, so the fixture takes that store
// in SetUp and the second test reads "logA" from it to see what ran.
QString TestPlugin(const char* name) { return QStringLiteral(TEST_PLUGIN_DIR "/%1.so").arg(QLatin1String(name)); }

class ServiceConfig : public FactoryTest {
 protected:
  void SetUp() override {
    FactoryTest::SetUp();
    // When the base set-up leaves no factory, the store stays null as well.
    if (factory) factory->GetVariables(variables);
  }
  void TearDown() override {
    // The store comes from the factory, so its reference is dropped before the base class tears
    // down.
    variables = nullptr;
    FactoryTest::TearDown();
  }

  // A file of the installation folder below the test's data root.
  QString Install(const QString& name = QString()) const {
    // cleanPath works on the text alone: it resolves "../outside/x" to a sibling of the install
    // folder and strips a trailing slash, which is put back when the folder itself is asked for.
    return QDir::cleanPath(root.Path() + QStringLiteral("/install/") + name) +
           (name.isEmpty() ? QStringLiteral("/") : QString());
  }
  // QFile::copy neither overwrites a file nor creates folders, hence the two steps before it. A
  // failed assertion leaves this helper, not the calling test.
  void CopyInto(const QString& from, const QString& name) {
    QDir().mkpath(QFileInfo(Install(name)).absolutePath());
    QFile::remove(Install(name));
    ASSERT_TRUE(QFile::copy(from, Install(name))) << from.toStdString();
  }
  QString Config(const char* text) { return WriteFile(Install(QStringLiteral("ServiceConfig.app")), text); }

  IntfPtr<IVariables> variables;
};

TEST_F(ServiceConfig, RefusalsNameTheFileAndTheLineOrLibrary) {
  // A real plug-in lies outside the folder, so its refusal is due to the place and not to a
  // missing file.
  CopyInto(TestPlugin("TestPluginA"), QStringLiteral("../outside/TestPluginA.so"));
  CopyInto(TestPlugin("NoEntryPoints"), QStringLiteral("Common/NoEntryPoints.so"));
  WriteFile(Install(QStringLiteral("Common/NotALibrary.so")), "not a library\n");
  QDir().mkpath(Install(QStringLiteral("Common")));
  // The link's own name is inside the folder and its target is not, so a check of the name alone
  // would let it pass.
  QFile::link(TestPlugin("TestPluginA"), Install(QStringLiteral("Common/Linked.so")));

  struct TCase {
    const char* name;
    const char* config;  // null: no file at all
    // A fragment that the error text must contain.
    QString reason;
  };
  const QString file = Install(QStringLiteral("ServiceConfig.app"));
  const TCase cases[] = {
      {"no file", nullptr, QStringLiteral("服务配置文件[%1]不存在。").arg(file)},
      {"an unreadable line", "[KelKHD]\nServiceLibraries=Common/NoEntryPoints.so\nnot a key\n",
       QStringLiteral("服务配置文件[%1]第3行无法识别：not a key").arg(file)},
      {"a key before any section", "PageSize=10\n[KelKHD]\n", QStringLiteral("第1行无法识别")},
      {"a section without libraries", "[KelKHD]\nPageSize=10\n", QStringLiteral("应用[KelKHD]没有列出服务库")},
      {"a library that does not exist", "[KelKHD]\nServiceLibraries=Common/Missing.so\n",
       QStringLiteral("服务库[Common/Missing.so]不存在。")},
      {"a library above the installation folder", "[KelKHD]\nServiceLibraries=../outside/TestPluginA.so\n",
       QStringLiteral("服务库[../outside/TestPluginA.so]不在安装目录")},
      {"a library by an absolute path", "[KelKHD]\nServiceLibraries=" TEST_PLUGIN_DIR "/TestPluginA.so\n",
       QStringLiteral("不在安装目录")},
      {"a link that leads out of the installation", "[KelKHD]\nServiceLibraries=Common/Linked.so\n",
       QStringLiteral("服务库[Common/Linked.so]不在安装目录")},
      {"a file that is not a library", "[KelKHD]\nServiceLibraries=Common/NotALibrary.so\n",
       QStringLiteral("NotALibrary.so]无法加载")},
      {"a library without the entry points", "[KelKHD]\nServiceLibraries=Common/NoEntryPoints.so\n",
       QStringLiteral("NoEntryPoints.so]缺少入口函数GetServiceClass_50F165E61988。")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file of the case before, so that the null case finds none.
    QFile::remove(file);
    if (c.config) Config(c.config);
    EXPECT_FALSE(factory->LoadConfig(file, 0));
    EXPECT_TRUE(factory->GetLastError().contains(c.reason)) << factory->GetLastError().toStdString();
    // The null case already has the path in its reason.
    if (c.config) {
      EXPECT_TRUE(factory->GetLastError().contains(file)) << factory->GetLastError().toStdString();
    }
  }
  // The texts above name [KelKHD], yet a refused file must leave no application to select.
  EXPECT_FALSE(factory->SetCurrentApp(QStringLiteral("KelKHD"))) << "no configuration was taken";
}

TEST_F(ServiceConfig, SelectingTheApplicationLoadsItsLibrariesOnceAndSetsItsVariables) {
  CopyInto(TestPlugin("TestPluginA"), QStringLiteral("Common/TestPluginA.so"));
  // Both sections list the same library, which the last step relies on.
  const QString file = Config(
      "; the test's application\n[Other]\nServiceLibraries=Common/TestPluginA.so\n"
      "[KelKHD]\nServiceLibraries = Common/TestPluginA.so\nPageSize=50\n");
  ASSERT_TRUE(factory->LoadConfig(file, 0)) << factory->GetLastError().toStdString();
  EXPECT_TRUE(variables->GetValue(QStringLiteral("logA")).isEmpty()) << "reading the file registers nothing";
  EXPECT_FALSE(factory->SetCurrentApp(QStringLiteral("Missing")));
  EXPECT_TRUE(factory->GetLastError().contains(QStringLiteral("没有应用[Missing]")))
      << factory->GetLastError().toStdString();

  ASSERT_TRUE(factory->SetCurrentApp(QStringLiteral("KelKHD"))) << factory->GetLastError().toStdString();
  const QString once = variables->GetValue(QStringLiteral("logA"));
  // The failing unit notes itself before it throws, and init2 still follows. It stands there once
  // although two units register it.
  EXPECT_EQ(once, QStringLiteral("init1 initFailing init2 "));
  EXPECT_EQ(variables->GetValue(QStringLiteral("PageSize")), QStringLiteral("50"));
  EXPECT_EQ(variables->GetValue(QStringLiteral("CurrentApp")), QStringLiteral("KelKHD"));
  EXPECT_EQ(variables->GetValue(QStringLiteral("InstallDir")), QDir(Install()).canonicalPath() + QLatin1Char('/'));
  IntfPtr<ITestServiceA> service;
  ASSERT_TRUE(factory->CreateObject(GUIDToString(ITestServiceA::IID), ITestServiceA::IID, service.put_void()));
  EXPECT_EQ(service->Library(), QStringLiteral("A"));
  service = nullptr;

  // Again, and again after reading the file afresh: nothing is loaded twice.
  EXPECT_TRUE(factory->SetCurrentApp(QStringLiteral("KelKHD")));
  ASSERT_TRUE(factory->LoadConfig(file, 0));
  EXPECT_TRUE(factory->SetCurrentApp(QStringLiteral("Other")));
  // A second registration would have appended to the log, so an equal text shows that none ran.
  EXPECT_EQ(variables->GetValue(QStringLiteral("logA")), once);
}

}  // namespace
