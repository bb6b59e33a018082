#include "TraceHelpers.h"

#include "f_ServiceIntf.h"

namespace {

// The debugger when a factory is present; with traceOnly, only when tracing is on.
IntfPtr<IDebugger> Debugger(bool traceOnly) {
  IntfPtr<IDebugger> debugger;
  try {
    GetDebugger(debugger);
    if (debugger && traceOnly && !debugger->IsEnabled()) debugger = nullptr;
  } catch (...) {
    debugger = nullptr;
  }
  return debugger;
}

}  // namespace

void TraceMsg(const QString& message, const QString& source, int level) {
  if (IntfPtr<IDebugger> d = Debugger(true)) d->Trace(message.toUtf8(), source.toUtf8(), level);
}

void TraceSQL(const QString& sql, const QString& source, int level) {
  if (IntfPtr<IDebugger> d = Debugger(true)) {
    QString oneLine = sql;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    d->Trace(QStringLiteral("SQL:%1").arg(oneLine).toUtf8(), source.toUtf8(), level);
  }
}

void TraceSeparator() {
  if (IntfPtr<IDebugger> d = Debugger(true)) d->TraceSeparator();
}

void LogEnter(const QString& methodName, const QString& source) {
  if (IntfPtr<IDebugger> d = Debugger(true)) d->EnterMethod(methodName, source);
}

void LogLeave(const QString& methodName, const QString& source) {
  if (IntfPtr<IDebugger> d = Debugger(true)) d->LeaveMethod(methodName, source);
}

void LogMessage(const QString& message, const QString& source, int level) {
  IntfPtr<IDebugger> d = Debugger(false);
  if (!d) return;
  if (message.startsWith(QLatin1Char('[')))
    d->WriteError(message, source, level);
  else
    d->WriteLog(message.toUtf8(), source.toUtf8(), level);
}

TLogScope::TLogScope(QString methodName, QString source)
    : FMethodName(std::move(methodName)), FSource(std::move(source)) {
  LogEnter(FMethodName, FSource);
}

TLogScope::~TLogScope() { LogLeave(FMethodName, FSource); }
