#pragma once

#include "Common/Framework/f_ServiceIntf.h"
#include "Platform/InterfacedObject.h"

#include <QFile>

#include <mutex>

// Writes a log file under the data root while enabled (the setting
// BREVIK_DEBUG=1); every call is a no-op otherwise and none ever fails.
class TDebugger final : public TInterfaced<TInterfacedObject, IDebugger> {
 public:
  TDebugger();
  bool IsEnabled() override { return FEnabled; }
  void TraceSeparator() override;
  void EnterMethod(const QString& method, const QString& source) override;
  void LeaveMethod(const QString& method, const QString& source) override;
  void Trace(const QByteArray& message, const QByteArray& source, int level) override;
  void WriteLog(const QByteArray& message, const QByteArray& source, int level) override;
  void WriteText(const QString& message, const QString& source, int level) override;
  void WriteError(const QString& message, const QString& source, int level) override;

  // The file the debugger writes to.
  static QString LogFilePath();

 private:
  void Write(const char* kind, const QString& message, const QString& source, int level);

  bool FEnabled = false;
  std::mutex FLock;
  QFile FFile;
};
