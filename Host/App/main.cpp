// The host application stand-in: starts the service library, loads the
// deliverables in order and takes them down again.

#include "Host/Loader/PluginHost.h"

#include "Platform/Application.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);

  TPluginHost host(QCoreApplication::applicationDirPath());
  if (!host.StartServiceLibrary()) {
    err << "brevik: " << host.LastError() << Qt::endl;
    return 1;
  }
  const HWND hostWindow = 1;  // the main frame's handle, until the host window exists
  Application().SetHandle(hostWindow);
  host.SetAppHandle(hostWindow);
  for (const QString& name : TPluginHost::DeliverableNames()) {
    if (!host.LoadDeliverable(name)) {
      err << "brevik: " << name << ": " << host.LastError() << Qt::endl;
      return 1;
    }
    out << "loaded " << name << Qt::endl;
  }
  out << "All eight deliverables are loaded. The main window is not built yet; shutting down." << Qt::endl;
  host.Shutdown();
  return 0;
}
