/*
 * Publishes a minimal service factory under the window class name where the framework looks for
 * one, and records what is written to its debugger. Opening a scope creates the factory and
 * registers the entry; a lookup then goes through the entry to the current factory and on to its
 * debugger, which appends prefixed lines. Closing the scope undoes the registration and drops the
 * factory. One global pointer holds the current factory, so scopes must follow one another and not
 * nest.
 */
#include "RecordingDebugger.h"

#include "Platform/InterfacedObject.h"
#include "Platform/Windows.h"

namespace {

class TRecordingDebugger final : public TInterfaced<TInterfacedObject, IDebugger> {
 public:
  // Reports the scope's tracing choice. The write methods below do not test it themselves, so
  // whatever reaches them is recorded.
  bool IsEnabled() override { return Tracing; }
  void TraceSeparator() override {}
  void EnterMethod(const QString&, const QString&) override {}
  void LeaveMethod(const QString&, const QString&) override {}
  // The bytes are read as UTF-8; the other two arguments are not recorded.
  void Trace(const QByteArray& message, const QByteArray&, int) override {
    Lines.append(QStringLiteral("Trace: ") + QString::fromUtf8(message));
  }
  void WriteLog(const QByteArray& message, const QByteArray&, int) override {
    Lines.append(QStringLiteral("Log: ") + QString::fromUtf8(message));
  }
  void WriteText(const QString& message, const QString&, int) override {
    Lines.append(QStringLiteral("Text: ") + message);
  }
  void WriteError(const QString& message, const QString&, int) override {
    Lines.append(QStringLiteral("Error: ") + message);
  }

  bool Tracing = true;
  QStringList Lines;
};

// Answers requests for other services and objects with nothing, and ignores registrations, so code
// under test behaves as if the host offered only a debugger.
class TDebuggerOnlyFactory final : public TInterfaced<TInterfacedObject, IServiceFactory> {
 public:
  void GetVariables(IntfPtr<IVariables>& store) override { store = nullptr; }
  void GetListService(IntfPtr<IListService>& service) override { service = nullptr; }
  void GetDebugger(IntfPtr<IDebugger>& debugger) override { debugger = Debugger; }
  bool GetService(const TGUID&, void** service) override { return Nothing(service); }
  bool GetNamedService(const TGUID&, const QString&, void** service) override { return Nothing(service); }
  void RegisterService(const TGUID&, IInterface*) override {}
  void RegisterNamedService(const TGUID&, const QString&, IInterface*) override {}
  void AddServiceRef(void**) override {}
  bool HasServiceRef(void**) override { return false; }
  bool CreateObject(const QString&, const TGUID&, void** obj) override { return Nothing(obj); }
  bool CreateNamedObject(const QString&, const TGUID&, void** obj, const QString&) override { return Nothing(obj); }
  void* GetProc(const QString&) override { return nullptr; }
  bool LoadConfig(const QString&, int32_t) override { return false; }
  bool SetCurrentApp(const QString&) override { return false; }
  QString GetLastError() override { return {}; }

  IntfPtr<TRecordingDebugger> Debugger{new TRecordingDebugger()};

 private:
  // Clears the caller's pointer before refusing, so no stale value is taken for a service; a null
  // address is accepted.
  static bool Nothing(void** out) {
    if (out) *out = nullptr;
    return false;
  }
};

// The framework keeps the entry it found for the process; while no scope is
// open the entry answers no factory.
TDebuggerOnlyFactory* gFactory = nullptr;

void GetFactory(IntfPtr<IServiceFactory>& factory) { factory = gFactory; }
void ReleaseFactory() {}
// The framework holds on to this entry's address, so it has static storage and outlives every
// scope.
const TServiceFactoryEntry gEntry{&GetFactory, &ReleaseFactory};

}  // namespace

TRecordingDebuggerScope::TRecordingDebuggerScope(bool tracing) {
  gFactory = new TDebuggerOnlyFactory();
  // The global is a plain pointer, so its reference is counted by hand and given back by _Release
  // in the destructor.
  gFactory->_AddRef();
  gFactory->Debugger->Tracing = tracing;
  // Registered last, once the factory is complete, because a lookup can find it from here on. The
  // entry's address travels as the integer stored with the window class.
  RegisterWindowClass(QString::fromUtf16(kServiceFactoryClassName), reinterpret_cast<LONG_PTR>(&gEntry));
}

TRecordingDebuggerScope::~TRecordingDebuggerScope() {
  UnregisterWindowClass(QString::fromUtf16(kServiceFactoryClassName));
  // The global is cleared before the release, so a lookup made while the factory is being
  // destroyed gets none.
  std::exchange(gFactory, nullptr)->_Release();
}

// The reference points into the current recorder: it grows with later writes and ends with the
// scope, so copy it to keep a state.
const QStringList& TRecordingDebuggerScope::Lines() const { return gFactory->Debugger->Lines; }
