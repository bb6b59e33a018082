#pragma once

#include "Common/Framework/PluginEntryPoints.h"

#include <QString>

// A shared library loaded by path, with its exports looked up by name.
class TSharedLibrary {
 public:
  TSharedLibrary() = default;
  TSharedLibrary(const TSharedLibrary&) = delete;
  TSharedLibrary& operator=(const TSharedLibrary&) = delete;
  ~TSharedLibrary() { Unload(); }

  bool Load(const QString& path);
  void Unload();
  bool IsLoaded() const { return FHandle != nullptr; }
  const QString& Path() const { return FPath; }
  const QString& LastError() const { return FError; }
  void* Symbol(const char* name) const;
  template <class F>
  F Proc(const char* name) const {
    return reinterpret_cast<F>(Symbol(name));
  }

 private:
  void* FHandle = nullptr;
  QString FPath;
  QString FError;
};

// One deliverable, driven through its five entry points in the host's order:
// load, SetAppHandle, ServicesInit, (the factory asks for classes), ServicesFinal, unload.
class TPluginLibrary {
 public:
  bool Load(const QString& path);
  const QString& LastError() const { return FError; }
  const QString& Path() const { return FLibrary.Path(); }
  bool IsLoaded() const { return FLibrary.IsLoaded(); }

  void SetAppHandle(HWND handle) const;
  void ServicesInit(const QString& serviceLibraryPath) const;
  void ServicesFinal() const;
  TGetServiceClassProc GetServiceClass() const { return FGetServiceClass; }
  void* Symbol(const char* name) const { return FLibrary.Symbol(name); }
  void Unload();
  // The service factory had loaded the library already: it runs the library's
  // ServicesInit and ServicesFinal, and withdraws its classes.
  bool StartedByFactory() const { return FStartedByFactory; }

 private:
  TSharedLibrary FLibrary;
  QString FError;
  TGetServiceClassProc FGetServiceClass = nullptr;
  TSetAppHandleProc FSetAppHandle = nullptr;
  TSetServiceFactoryProc FSetServiceFactory = nullptr;
  TServicesInitProc FServicesInit = nullptr;
  TServicesFinalProc FServicesFinal = nullptr;
  bool FStartedByFactory = false;
};
