#include "TraceHelpers.h"

#include "ErrorInfo.h"
#include "f_ServiceIntf.h"

#include "Platform/Exceptions.h"
#include "Platform/WindowClassEpoch.h"

#include <atomic>
#include <mutex>

namespace {

// The running factory's debugger, looked up again only when the window
// classes (under one of which the factory is found) have changed since it
// was last looked up: a scope opens for every row of a list, and with
// tracing off it costs a compare and the debugger's flag. The factory owns
// its one debugger until it unregisters its class, so the uncounted pointer
// never outlives it. Kept for the module rather than per thread: a module's
// thread-local storage goes with the module when it is unloaded.
std::atomic<uint64_t> gDebuggerEpoch{0};  // no epoch is 0: not looked up yet
std::atomic<IDebugger*> gDebugger{nullptr};
std::mutex gDebuggerLookUp;

IDebugger* CurrentDebugger() {
  const uint64_t epoch = WindowClassEpoch();
  if (gDebuggerEpoch.load(std::memory_order_acquire) != epoch) {
    const std::lock_guard guard(gDebuggerLookUp);
    if (gDebuggerEpoch.load(std::memory_order_relaxed) != epoch) {
      IntfPtr<IDebugger> found;
      try {
        GetDebugger(found);
      } catch (...) {
        found = nullptr;
      }
      gDebugger.store(found.get(), std::memory_order_relaxed);
      gDebuggerEpoch.store(epoch, std::memory_order_release);
    }
  }
  return gDebugger.load(std::memory_order_relaxed);
}

// The debugger when a factory is present; with traceOnly, only when tracing is on.
IntfPtr<IDebugger> Debugger(bool traceOnly) {
  IDebugger* const debugger = CurrentDebugger();
  if (!debugger || (traceOnly && !debugger->IsEnabled())) return nullptr;
  return IntfPtr<IDebugger>(debugger);
}

// A log line is never lost to a format that does not fit its arguments:
// the format is written as it stands.
QString SafeFormat(const QString& format, TFormatArgs args) {
  try {
    return Format(format, args);
  } catch (...) {
    return format;
  }
}

QString OneLine(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

void WriteMessage(IDebugger* debugger, bool asError, const QString& message, const QString& source, int level) {
  if (asError)
    debugger->WriteError(message, source, level);
  else
    debugger->WriteLog(message.toUtf8(), source.toUtf8(), level);
}

bool IsErrorText(const QString& text) { return text.startsWith(QLatin1Char('[')); }

}  // namespace

void TraceMsg(const QString& message, const QString& source, int level) {
  if (IntfPtr<IDebugger> d = Debugger(true)) d->Trace(message.toUtf8(), source.toUtf8(), level);
}

void TraceFmt(const QString& format, TFormatArgs args, const QString& source, int level) {
  if (IntfPtr<IDebugger> d = Debugger(true)) d->Trace(SafeFormat(format, args).toUtf8(), source.toUtf8(), level);
}

void TraceSQL(const QString& sql, const QString& source, int level) {
  if (IntfPtr<IDebugger> d = Debugger(true))
    d->Trace((QStringLiteral("SQL:") + OneLine(sql)).toUtf8(), source.toUtf8(), level);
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
  if (IntfPtr<IDebugger> d = Debugger(false)) WriteMessage(d.get(), IsErrorText(message), message, source, level);
}

void LogMessageFmt(const QString& format, TFormatArgs args, const QString& source, int level) {
  if (IntfPtr<IDebugger> d = Debugger(false))
    WriteMessage(d.get(), IsErrorText(format), SafeFormat(format, args), source, level);
}

void LogSQLError(const QString& sql, const QString& message, const QString& source, int level) {
  if (IntfPtr<IDebugger> d = Debugger(false))
    d->WriteText(QStringLiteral("【") + OneLine(sql) + QStringLiteral("】:") + message, source, level);
}

QString FailureText(const QString& methodName, const std::exception_ptr& error) {
  QString text = QLatin1Char('[') + methodName + QLatin1Char(']');
  if (error) text += ExceptionMessage(error);
  return text;
}

// With tracing off a scope costs the look at the debugger's flag: scopes
// open for every row of a list.
TLogScope::TLogScope(QString methodName, QString source)
    : FMethodName(std::move(methodName)), FSource(std::move(source)) {
  IDebugger* const d = CurrentDebugger();
  if (d && d->IsEnabled()) {
    d->EnterMethod(FMethodName, FSource);
    FTraced = true;
  }
}

TLogScope::~TLogScope() {
  if (FTraced) LogLeave(FMethodName, FSource);
}

QString TLogScope::LogFailure(IErrorInfo* errorInfo) const { return TFailureSite(*this).LogFailure(errorInfo); }

QString TFailureSite::LogFailure(IErrorInfo* errorInfo) const {
  const QString text = FailureText(FMethodName, std::current_exception());
  LogMessage(text, FSource);
  if (errorInfo) errorInfo->Add(kExceptionErrorCode, text);
  return text;
}
