#pragma once

#include "PluginLibrary.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The service configuration in the installation folder.
inline QString ServiceConfigFileName() { return QStringLiteral("ServiceConfig.app"); }

// Loads the service library and the deliverables of a staged installation in
// the documented order, and takes them down in reverse.
class TPluginHost {
 public:
  explicit TPluginHost(QString installDir);
  ~TPluginHost();

  // The deliverables in loading order.
  static QStringList DeliverableNames();

  // Loads Common/Hollin.so, starts the factory for the application code, has
  // it load the installation's "ServiceConfig.app" and select the application.
  bool StartServiceLibrary(const QString& appCode = QStringLiteral("KelKHD"));
  // Loads one deliverable by name ("Quarrin") or path and initialises its services.
  TPluginLibrary* LoadDeliverable(const QString& nameOrPath);
  bool LoadAll();
  // ServicesFinal, withdrawal from the factory and unload of one deliverable.
  void UnloadDeliverable(TPluginLibrary* library);
  // Unloads every deliverable (last first), then stops the factory and unloads it.
  void Shutdown();

  void SetAppHandle(HWND handle) { FAppHandle = handle; }
  const QString& LastError() const { return FError; }
  QString ServiceLibraryPath() const;
  QString DeliverablePath(const QString& name) const;
  const std::vector<std::unique_ptr<TPluginLibrary>>& Deliverables() const { return FDeliverables; }

 private:
  QString FInstallDir;
  QString FError;
  HWND FAppHandle = 0;
  TSharedLibrary FHollin;
  std::vector<std::unique_ptr<TPluginLibrary>> FDeliverables;
};
