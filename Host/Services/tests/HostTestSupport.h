#pragma once

// What the tests of the host's services share: a fresh data root per test,
// the host started through the real service library, and a factory wrapper
// that counts what the accessors ask and records what is logged.

#include "DatabaseFault.h"

#include "Common/Framework/f_ServiceIntf.h"
#include "Host/Loader/PluginHost.h"
#include "Platform/InterfacedObject.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

QString StageDir();

// Whole files for fixtures: written with their folders, read back; empty when missing.
QString WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// The staged installation's code dictionaries copied into another installation folder.
void CopyShippedCodeDicts(const QString& install);

// Gives every test its own data root below the test executable's one.
class TFreshDataRoot {
 public:
  TFreshDataRoot();
  ~TFreshDataRoot();
  const QString& Path() const { return FPath; }

 private:
  QByteArray FBase;
  QString FPath;
};

// Forwards to the real factory, counting per GUID how often it was asked for
// or to create a service, and keeping every line written to the debugger.
class TCountingFactory final : public TInterfaced<TInterfacedObject, IServiceFactory, IDebugger> {
 public:
  explicit TCountingFactory(IntfPtr<IServiceFactory> real) : FReal(std::move(real)) {}

  int Asked(const TGUID& iid) const { return FAsked.value(GUIDToString(iid)); }
  int Created(const TGUID& iid) const { return FCreated.value(GUIDToString(iid)); }
  const QStringList& Logged() const { return FLogged; }

  void GetVariables(IntfPtr<IVariables>& store) override { FReal->GetVariables(store); }
  void GetListService(IntfPtr<IListService>& service) override { FReal->GetListService(service); }
  void GetDebugger(IntfPtr<IDebugger>& debugger) override { debugger = IntfPtr<IDebugger>(this); }
  bool GetService(const TGUID& iid, void** service) override;
  bool GetNamedService(const TGUID& iid, const QString& name, void** service) override;
  void RegisterService(const TGUID& iid, IInterface* service) override { FReal->RegisterService(iid, service); }
  void RegisterNamedService(const TGUID& iid, const QString& name, IInterface* service) override {
    FReal->RegisterNamedService(iid, name, service);
  }
  void AddServiceRef(void** cache) override { FReal->AddServiceRef(cache); }
  bool HasServiceRef(void** cache) override { return FReal->HasServiceRef(cache); }
  bool CreateObject(const QString& className, const TGUID& iid, void** obj) override;
  bool CreateNamedObject(const QString& className, const TGUID& iid, void** obj, const QString& name) override;
  void* GetProc(const QString& name) override { return FReal->GetProc(name); }
  bool LoadConfig(const QString& file, int32_t flags) override { return FReal->LoadConfig(file, flags); }
  bool SetCurrentApp(const QString& appCode) override { return FReal->SetCurrentApp(appCode); }
  QString GetLastError() override { return FReal->GetLastError(); }

  bool IsEnabled() override { return true; }
  void TraceSeparator() override {}
  void EnterMethod(const QString&, const QString&) override {}
  void LeaveMethod(const QString&, const QString&) override {}
  void Trace(const QByteArray&, const QByteArray&, int) override {}
  void WriteLog(const QByteArray& message, const QByteArray&, int) override { FLogged << QString::fromUtf8(message); }
  void WriteText(const QString& message, const QString&, int) override { FLogged << message; }
  void WriteError(const QString& message, const QString&, int) override { FLogged << message; }

 private:
  IntfPtr<IServiceFactory> FReal;
  QHash<QString, int> FAsked;
  QHash<QString, int> FCreated;
  QStringList FLogged;
};

// Points the host's services at another installation folder (the factory's
// variable "InstallDir"); an empty folder means the staged installation.
void UseInstallDir(const QString& folder);

// Points the host's request channels at the tax office stand-in on the
// loopback port, waiting 5 seconds for an answer.
void UseTaxOfficePort(int port);

// The service library loaded by the test itself and its factory started for
// "KelKHD", as a program without the host program (a payroll program) does.
class FactoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TFreshDataRoot root;
  TSharedLibrary hollin;
  IntfPtr<IServiceFactory> factory;
};

// The host with its service library started; optionally the counting factory
// published in place of the real one for every module of the process.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void UseCountingFactory();
  TCountingFactory& Counter() { return *FCounter; }

  TFreshDataRoot root;
  TPluginHost host{StageDir()};

 private:
  IntfPtr<TCountingFactory> FCounter;
  LONG_PTR FRealEntry = 0;
};
