#pragma once

// The service configuration "ServiceConfig.app": an ini file with one section
// per application code. "ServiceLibraries" lists the application's service
// libraries, relative to the file's folder and separated by commas, in load
// order; the section's other keys are the application's variables.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct TServiceApp {
  QString Code;
  QStringList Libraries;  // resolved paths inside the configuration's folder, in load order
  // Loaded after them when a program drives the client without the host
  // (the factory's variable "GatewayMode" is "1"): key GatewayLibraries.
  QStringList GatewayLibraries;
  std::vector<std::pair<QString, QString>> Variables;
};

class TServiceConfig {
 public:
  // Reads the file and checks every library it names: inside the file's
  // folder once resolved, present, and a library with the five entry points.
  // False with the reason (naming the file and the line or library) in error.
  bool Load(const QString& file, QString& error);

  // The application of that code, or null.
  const TServiceApp* App(const QString& code) const;
  const QString& File() const { return FFile; }
  // The folder the file lies in, with a trailing slash: the installation folder.
  const QString& Folder() const { return FFolder; }

 private:
  bool Parse(const QString& text, QString& error);
  bool ResolveLibrary(const QString& entry, QString& resolved, QString& error) const;

  QString FFile;
  QString FFolder;
  std::vector<TServiceApp> FApps;
};

// Opens a library by its resolved path and checks its five entry points;
// false with the reason. Used by the check and by the loading alike.
bool OpenServiceLibrary(const QString& path, void*& handle, QString& error);
