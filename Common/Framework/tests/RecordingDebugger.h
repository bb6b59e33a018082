#pragma once

// A service factory for tests that offers only a debugger, which records what
// the framework's trace and log helpers write.

#include "Common/Framework/f_ServiceIntf.h"

#include <QString>
#include <QStringList>

class TRecordingDebuggerScope {
 public:
  // Publishes the factory for the scope's lifetime, with tracing on or off.
  explicit TRecordingDebuggerScope(bool tracing = true);
  ~TRecordingDebuggerScope();
  TRecordingDebuggerScope(const TRecordingDebuggerScope&) = delete;
  TRecordingDebuggerScope& operator=(const TRecordingDebuggerScope&) = delete;

  // "Trace: <message>", "Log: <message>", "Error: <message>" in the order written.
  const QStringList& Lines() const;
};
