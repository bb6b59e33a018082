#pragma once

// The service library's interfaces and the look-up of its service factory.

#include "Platform/ClassRef.h"
#include "Platform/IntfPtr.h"

#include <QByteArray>
#include <QString>

// The shared name/value store of the factory.
class IVariables : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{2A9C51E4-6B0D-4F3A-9E27-7C1D0B5F8A13}")
  virtual QString GetValue(const QString& name) = 0;
  virtual void SetValue(const QString& name, const QString& value) = 0;
  virtual int IndexOf(const QString& name) = 0;
  virtual void Remove(const QString& name) = 0;
};

// A list of texts made by the list service.
class IStringList : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{7E3B2F90-1C4D-4A6E-8B5F-3D2A9C0E1F47}")
  virtual int GetCount() = 0;
  virtual QString GetString(int index) = 0;
  virtual void Add(const QString& text) = 0;
  virtual int IndexOf(const QString& text) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  // Name = value pairs, one a line "name=value"; names compared without regard
  // to case. Sets the first pair of the name, appending it when absent.
  virtual void SetValue(const QString& name, const QString& value) = 0;
  // The value of the first pair of the name; empty when absent.
  virtual QString GetValue(const QString& name) = 0;
};

// Service names (GUID strings) mapped to class references.
class INamedClassList : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{48F523B4-3FE6-4274-A7C1-BE4EC9CF6FF4}")
  virtual const TClassRef* GetClass(int index) = 0;
  virtual void SetClass(int index, const TClassRef* cls) = 0;
  virtual void AddClass(const QString& name, const TClassRef* cls) = 0;
  // Negative when the name is absent; names are compared without regard to case.
  virtual int IndexOf(const QString& name) = 0;
  virtual void Delete(int index) = 0;
  virtual int GetCount() = 0;
};

// Interfaces kept under names: the processors of a manager by business code.
class INamedInterfaceList : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{0B7F4A2E-93C5-4D1B-A6E8-52F1C9D03B74}")
  // Null outside 0 to count - 1.
  virtual IntfPtr<IInterface> GetItem(int index) = 0;
  // Adds the interface under the name; a name already held keeps its first entry.
  virtual void Add(const QString& name, IInterface* item) = 0;
  // Negative when the name is absent; names are compared without regard to case.
  virtual int IndexOf(const QString& name) = 0;
  virtual int GetCount() = 0;
};

class IListService : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{5674C3D3-36FB-4541-8F42-73A32ABB45AC}")
  virtual void NewNamedClassList(int creationValue, IntfPtr<INamedClassList>& list) = 0;
  virtual void NewStringList(IntfPtr<IStringList>& list) = 0;
  // The creation value of the managers' lists is 10.
  virtual void NewNamedInterfaceList(int creationValue, IntfPtr<INamedInterfaceList>& list) = 0;
};

// The host's debugger. Calls never fail; nothing is written while it is disabled.
class IDebugger : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{58D16229-D65F-4693-BEA3-29BD8E9ECAD9}")
  virtual bool IsEnabled() = 0;
  virtual void TraceSeparator() = 0;
  virtual void EnterMethod(const QString& method, const QString& source) = 0;
  virtual void LeaveMethod(const QString& method, const QString& source) = 0;
  virtual void Trace(const QByteArray& message, const QByteArray& source, int level) = 0;
  virtual void WriteLog(const QByteArray& message, const QByteArray& source, int level) = 0;
  virtual void WriteText(const QString& message, const QString& source, int level) = 0;
  virtual void WriteError(const QString& message, const QString& source, int level) = 0;
};

class IServiceFactory : public virtual IInterface {
 public:
  BREVIK_INTERFACE(IInterface, "{B822F3A3-8EEF-4176-A790-35A9112982E5}")
  virtual void GetVariables(IntfPtr<IVariables>& store) = 0;
  virtual void GetListService(IntfPtr<IListService>& service) = 0;
  virtual void GetDebugger(IntfPtr<IDebugger>& debugger) = 0;
  // The instance registered under iid, as a counted reference of that interface; false when none.
  virtual bool GetService(const TGUID& iid, void** service) = 0;
  virtual bool GetNamedService(const TGUID& iid, const QString& name, void** service) = 0;
  // The factory keeps one counted reference to the instance.
  virtual void RegisterService(const TGUID& iid, IInterface* service) = 0;
  virtual void RegisterNamedService(const TGUID& iid, const QString& name, IInterface* service) = 0;
  // The factory empties *cache when the instance cached there goes away.
  virtual void AddServiceRef(void** cache) = 0;
  virtual bool HasServiceRef(void** cache) = 0;
  // A new instance of the class a plug-in registered under className, as iid.
  virtual bool CreateObject(const QString& className, const TGUID& iid, void** obj) = 0;
  virtual bool CreateNamedObject(const QString& className, const TGUID& iid, void** obj, const QString& name) = 0;
  // The address of one of the factory's routines ("NewErrorInfo", ...), or null.
  virtual void* GetProc(const QString& name) = 0;
  // Reads and checks the service configuration ("ServiceConfig.app"; a relative
  // name lies in the installation folder); false with the reason in GetLastError.
  virtual bool LoadConfig(const QString& file, int32_t flags) = 0;
  // Selects an application of the configuration: its service libraries are
  // loaded once each, in order, and its other keys become variables.
  virtual bool SetCurrentApp(const QString& appCode) = 0;
  virtual QString GetLastError() = 0;
};

// The record that the service library's window class publishes.
struct TServiceFactoryEntry {
  void (*GetInstance)(IntfPtr<IServiceFactory>& factory);
  void (*Release)();
};

// The window class through which every module finds the service factory.
inline constexpr const char16_t* kServiceFactoryClassName = u"_com.trevasse.servcie.kel.hollinclass";

// The host's service factory, asked afresh on each call; empty when there is none.
void GetServiceFactory(IntfPtr<IServiceFactory>& factory);
bool HasServiceFactory();
void GetListService(IntfPtr<IListService>& service);
void GetDebugger(IntfPtr<IDebugger>& debugger);
