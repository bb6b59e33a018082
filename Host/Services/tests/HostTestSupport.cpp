/*
 * Runs the host for the tests and gives them ways to look inside it. HostTest starts the service
 * library and can publish a counting wrapper by swapping the window class entry through which
 * modules find the factory. Other helpers reach the loaded host services by looking up exported
 * functions by name, so they work only while the host runs. Teardown goes in reverse: the real
 * entry returns, the wrapper is released and the host shuts down last.
 */
#include "HostTestSupport.h"
#include "HostHooks.h"

#include "Host/Hollin/Hollin.h"
#include "Host/Services/NetProtocol.h"

#include "Common/Framework/DBMechanismIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Platform/Windows.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Does not own the wrapper: HostTest holds it in FCounter, and clears this pointer before letting
// go.
TCountingFactory* gPublished = nullptr;

void GetPublished(IntfPtr<IServiceFactory>& factory) { factory = gPublished; }
void ReleasePublished() {}
// The address of this entry is what the window class stores, so it has to outlive each
// registration; a static object does.
const TServiceFactoryEntry gCountingEntry{&GetPublished, &ReleasePublished};

}  // namespace

QString StageDir() { return qEnvironmentVariable("BREVIK_STAGE_DIR"); }

// Replaces a file that exists, and returns the path so that a call can stand in place of an
// argument.
QString WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
  return path;
}

void CopyShippedCodeDicts(const QString& install) {
  const QDir dictionaries(StageDir() + QStringLiteral("/Config/CodeDict"));
  for (const QString& name : dictionaries.entryList(QDir::Files)) {
    QFile file(dictionaries.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    WriteFile(install + QStringLiteral("/Config/CodeDict/") + name, file.readAll());
  }
}

// A file that cannot be opened and an empty file give the same result.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Goes through the running host's configuration, so the host must be started first; the values
// land in that test's data root.
void UseTaxOfficePort(int port) {
  const IntfPtr<ISubAppInfo> app = GetSubAppInfo();
  app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Port"), QString::number(port));
  app->WriteConfigText(QLatin1String(kNetConfigSection), QStringLiteral("Timeout"), QStringLiteral("5"));
}

void UseInstallDir(const QString& folder) {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  ASSERT_TRUE(factory);
  IntfPtr<IVariables> variables;
  factory->GetVariables(variables);
  variables->SetValue(QStringLiteral("InstallDir"), folder.isEmpty() ? StageDir() : folder);
}

namespace {

// An export of the host services the factory loaded; null when they are not loaded.
void* HostServicesExport(const char* name) {
  const QByteArray path =
      QFile::encodeName(QFileInfo(StageDir() + QStringLiteral("/Common/BrevikHostServices.so")).canonicalFilePath());
  // NOLOAD gives a handle only if the library is already in the process, so a lookup never brings
  // in a second copy with its own state. The path is resolved through links first, to name the
  // file itself.
  void* library = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
  if (!library) return nullptr;
  void* symbol = dlsym(library, name);
  dlclose(library);  // only the reference NOLOAD took
  return symbol;
}

}  // namespace

void ArmDatabaseFault(int32_t step) {
  // The export has no type, so the signature in the cast must match the one the library defines.
  // The ASSERT returns before a null pointer is called.
  const auto arm = reinterpret_cast<void (*)(int32_t)>(HostServicesExport("BrevikHostServicesFaultCountdown"));
  ASSERT_TRUE(arm) << "the host services are not loaded";
  arm(step);
}

void ArmDatabaseKill(int32_t step) {
  const auto arm = reinterpret_cast<void (*)(int32_t)>(HostServicesExport("BrevikHostServicesKillCountdown"));
  ASSERT_TRUE(arm) << "the host services are not loaded";
  arm(step);
}

// Writes the whole database as text, one line per row, such as "Kel_FJM_SBCB:1|201902|A". Tables
// come in name order and the rows are sorted within each, so two dumps compare equal whatever
// order the rows were stored in.
QString DatabaseRows() {
  const IntfPtr<IDBQuery> tables = GetDBMechanism()->NewQuery();
  EXPECT_TRUE(tables->OpenSQL(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
  QStringList names;
  for (; !tables->Eof(); tables->Next()) names << tables->Fields(0)->AsString();
  QStringList lines;
  for (const QString& table : names) {
    const IntfPtr<IDBQuery> rows = GetDBMechanism()->NewQuery();
    EXPECT_TRUE(rows->OpenSQL(QStringLiteral("SELECT * FROM \"%1\"").arg(table))) << table.toStdString();
    QStringList tableLines;
    for (; !rows->Eof(); rows->Next()) {
      QStringList cells;
      for (int i = 0; i < rows->FieldCount(); ++i) cells << rows->Fields(i)->AsString();
      tableLines << table + QLatin1Char(':') + cells.join(QLatin1Char('|'));
    }
    tableLines.sort();
    lines << tableLines;
  }
  return lines.join(QLatin1Char('\n'));
}

// Compares two dumps line by line. A changed row appears twice: "T:1|5" turning into "T:1|6" gives
// "-T:1|5" and then "+T:1|6", as removals come first. Only the presence of a line counts, not how
// often it occurs.
QString RowChanges(const QString& before, const QString& after) {
  const QStringList old = before.split(QLatin1Char('\n'));
  const QStringList now = after.split(QLatin1Char('\n'));
  QStringList changed;
  for (const QString& line : old)
    if (!now.contains(line)) changed << QStringLiteral("-") + line;
  for (const QString& line : now)
    if (!old.contains(line)) changed << QStringLiteral("+") + line;
  return changed.join(QLatin1Char('\n'));
}

// Gives -1 when the host services are not loaded, where the arming functions fail the test
// instead.
int32_t DatabaseFaultSteps() {
  const auto steps = reinterpret_cast<int32_t (*)()>(HostServicesExport("BrevikHostServicesFaultSteps"));
  return steps ? steps() : -1;
}

// The folder is named after suite and test, for example HostTest.StartParameters, and emptied of
// what an earlier run left. The fixtures declare this object before the host, so the variable is
// set by the time the host is built.
TFreshDataRoot::TFreshDataRoot() : FBase(qgetenv("BREVIK_DATA_ROOT")) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  FPath = QString::fromLocal8Bit(FBase) + QLatin1Char('/') + QLatin1String(test->test_suite_name()) + QLatin1Char('.') +
          QLatin1String(test->name());
  QDir(FPath).removeRecursively();
  QDir().mkpath(FPath);
  qputenv("BREVIK_DATA_ROOT", FPath.toLocal8Bit());
}

// Puts the base back, or the next test's folder would be nested inside this one.
TFreshDataRoot::~TFreshDataRoot() { qputenv("BREVIK_DATA_ROOT", FBase); }

// Counts before forwarding, so a request that fails is counted too. Named and unnamed requests for
// one GUID share a count.
bool TCountingFactory::GetService(const TGUID& iid, void** service) {
  ++FAsked[GUIDToString(iid)];
  return FReal->GetService(iid, service);
}

bool TCountingFactory::GetNamedService(const TGUID& iid, const QString& name, void** service) {
  ++FAsked[GUIDToString(iid)];
  return FReal->GetNamedService(iid, name, service);
}

bool TCountingFactory::CreateObject(const QString& className, const TGUID& iid, void** obj) {
  ++FAsked[GUIDToString(iid)];
  const bool created = FReal->CreateObject(className, iid, obj);
  // Only successes count here, so Asked can be higher than Created for the same GUID.
  if (created) ++FCreated[GUIDToString(iid)];
  return created;
}

bool TCountingFactory::CreateNamedObject(const QString& className, const TGUID& iid, void** obj, const QString& name) {
  ++FAsked[GUIDToString(iid)];
  const bool created = FReal->CreateNamedObject(className, iid, obj, name);
  if (created) ++FCreated[GUIDToString(iid)];
  return created;
}

void FactoryTest::SetUp() {
  ASSERT_TRUE(hollin.Load(StageDir() + QStringLiteral("/Common/Hollin.so"))) << hollin.LastError().toStdString();
  ASSERT_TRUE(hollin.Proc<TInitServiceFactoryProc>("InitServiceFactory")(QStringLiteral("KelKHD")));
  GetServiceFactory(factory);
  ASSERT_TRUE(factory);
}

void FactoryTest::TearDown() {
  // Our reference goes first, then the factory is ended, then its library is unloaded, as the
  // object's code lies in that library. Teardown also runs after a failed SetUp, hence the check
  // that it is loaded.
  factory = nullptr;
  if (hollin.IsLoaded()) hollin.Proc<TUnServiceFactoryProc>("UnServiceFactory")();
  hollin.Unload();
}

void HostTest::SetUp() { ASSERT_TRUE(host.StartServiceLibrary()) << host.LastError().toStdString(); }

void HostTest::UseCountingFactory() {
  const QString name = QString::fromUtf16(kServiceFactoryClassName);
  // The real entry is saved and the real factory fetched before the swap; afterwards the lookup
  // would return the wrapper.
  ASSERT_TRUE(GetWindowClassInfo(name, FRealEntry));
  IntfPtr<IServiceFactory> real;
  GetServiceFactory(real);
  FCounter = IntfPtr<TCountingFactory>(new TCountingFactory(real));
  gPublished = FCounter.get();
  UnregisterWindowClass(name);
  RegisterWindowClass(name, reinterpret_cast<LONG_PTR>(&gCountingEntry));
}

void HostTest::TearDown() {
  // The real factory comes back, and the wrapper lets go of it, before the
  // service library is unloaded.
  const QString name = QString::fromUtf16(kServiceFactoryClassName);
  LONG_PTR current = 0;
  // The entry is put back only if ours is still registered, so a test that never asked for the
  // wrapper, or one that changed the class since, is left alone.
  if (FCounter && GetWindowClassInfo(name, current) && current == reinterpret_cast<LONG_PTR>(&gCountingEntry)) {
    UnregisterWindowClass(name);
    RegisterWindowClass(name, FRealEntry);
  }
  gPublished = nullptr;
  FCounter = nullptr;
  host.Shutdown();
}

void SetTestEncryptNotices(TCANotice before, TCANotice after) {
  const auto set = reinterpret_cast<void (*)(const TCANotice*, const TCANotice*)>(
      HostServicesExport("BrevikHostServicesSetEncryptNotices"));
  ASSERT_TRUE(set) << "the host services are not loaded";
  set(&before, &after);
}

namespace {

using TListenerHook = int32_t (*)(const TTableChangedListener*, int32_t);
// One export serves both directions: a listener with 0 adds it and returns its number, and null
// with that number removes it.
TListenerHook ListenerHook() {
  return reinterpret_cast<TListenerHook>(HostServicesExport("BrevikHostServicesTableListener"));
}

}  // namespace

TTableChangeRecorder::TTableChangeRecorder() {
  const TListenerHook hook = ListenerHook();
  EXPECT_TRUE(hook) << "the host services are not loaded";
  // A constructor cannot use ASSERT, which returns a value expression, so the failure is reported
  // and FId stays 0, telling the destructor that there is nothing to remove.
  if (!hook) return;
  // The listener holds this object's address, which is why the recorder cannot be copied and must
  // remove the listener before it dies. The lock covers changes reported from another thread.
  const TTableChangedListener listener = [this](const TTableChange& change) {
    const std::lock_guard guard(FLock);
    FChanges.push_back(change);
  };
  FId = hook(&listener, 0);
}

TTableChangeRecorder::~TTableChangeRecorder() {
  // The hook is looked up afresh, so after the host services have been unloaded it is null and no
  // call is made.
  if (const TListenerHook hook = ListenerHook(); hook && FId > 0) hook(nullptr, FId);
}

std::vector<TTableChange> TTableChangeRecorder::Changes() {
  // The copy is made under the lock, so the caller can walk it while further changes arrive.
  const std::lock_guard guard(FLock);
  return FChanges;
}

void TTableChangeRecorder::Clear() {
  const std::lock_guard guard(FLock);
  FChanges.clear();
}
