#pragma once

// Trace and log helpers over the service library's debugger. Without a
// factory, or (for the trace helpers) with tracing off, they do nothing; none
// of them ever fails.

#include "Platform/Format.h"

#include <QString>

#include <concepts>
#include <exception>
#include <type_traits>
#include <utility>

class IErrorInfo;

void TraceMsg(const QString& message, const QString& source = {}, int level = 0);
void TraceFmt(const QString& format, TFormatArgs args, const QString& source = {}, int level = 0);
// Every line break (CR LF, CR or LF) becomes one blank; "SQL:<sql>" is traced.
void TraceSQL(const QString& sql, const QString& source = {}, int level = 0);
void TraceSeparator();
// methodName is "Class.Method".
void LogEnter(const QString& methodName, const QString& source = {});
void LogLeave(const QString& methodName, const QString& source = {});
// A message beginning with "[" is written as an error, any other as a log line.
void LogMessage(const QString& message, const QString& source = {}, int level = 0);
// As LogMessage; the choice is made on the first character of the format.
void LogMessageFmt(const QString& format, TFormatArgs args, const QString& source = {}, int level = 0);
// Writes "【<sql>】:<message>" as a text line, the SQL on one line; whenever a
// factory is present, also with tracing off.
void LogSQLError(const QString& sql, const QString& message, const QString& source = {}, int level = 0);

// "[Class.Method]" followed by the message of a caught failure.
QString FailureText(const QString& methodName, const std::exception_ptr& error);

// Traces entry into a logged operation and its exit, also when it fails.
class TLogScope {
 public:
  explicit TLogScope(QString methodName, QString source = {});
  ~TLogScope();
  TLogScope(const TLogScope&) = delete;
  TLogScope& operator=(const TLogScope&) = delete;
  const QString& MethodName() const { return FMethodName; }
  const QString& Source() const { return FSource; }

  // Inside a catch block: logs the failure being handled as
  // "[Class.Method]message", adds that text under code 1000001 to errorInfo
  // when one is given, and returns it.
  QString LogFailure(IErrorInfo* errorInfo = nullptr) const;

 private:
  QString FMethodName;
  QString FSource;
  bool FTraced = false;  // the entry was traced, so the exit is
};

// Where a guarded body's failure is logged: under an open scope's name and
// source, or under a method name alone where the operation opens no scope.
// Both convert implicitly, so that a guard names its site as it stands.
class TFailureSite {
 public:
  TFailureSite(const TLogScope& scope) : FMethodName(scope.MethodName()), FSource(scope.Source()) {}
  TFailureSite(QString methodName) : FMethodName(std::move(methodName)) {}

  // As TLogScope::LogFailure.
  QString LogFailure(IErrorInfo* errorInfo) const;

 private:
  QString FMethodName;
  QString FSource;
};

// What an operation does on failure besides logging it, given the logged text
// when it takes one.
template <class Step>
concept FailureStep = std::is_invocable_v<Step&> || std::is_invocable_v<Step&, const QString&>;

// An operation's body, with a result or without one.
template <class Body>
concept ResultBody = std::invocable<Body&> && !std::is_void_v<std::invoke_result_t<Body&>>;
template <class Body>
concept PlainBody = std::invocable<Body&> && std::is_void_v<std::invoke_result_t<Body&>>;

namespace trace_detail {

template <class Step>
void RunFailureStep(Step& step, const QString& failure) {
  if constexpr (std::is_invocable_v<Step&, const QString&>)
    step(failure);
  else
    step();
}

inline void NoFailureStep() {}

}  // namespace trace_detail

// The guard of an operation at the library boundary: runs body and gives its
// result. Whatever body raises is logged as "[Class.Method]message", entered
// under code 1000001 in errorInfo when one is given (TLogScope::LogFailure),
// and gives `failed`, the operation's documented failure result (-1, false,
// nothing). An onFailure step, given before the body, then runs for what the
// operation undoes or keeps on failure (a rollback, a progress view finished,
// the logged text handed to the caller); a step that raises lets its own
// failure through.
//
//   const TLogScope scope(QStringLiteral("TKel_FJM_SBCBManager.SaveObject"));
//   return Guarded(scope, FErrorInfo.get(), -1, [&] {
//     ...
//     return 0;
//   });
template <FailureStep OnFailure, ResultBody Body>
std::invoke_result_t<Body&> Guarded(const TFailureSite& site, IErrorInfo* errorInfo, std::invoke_result_t<Body&> failed,
                                    OnFailure&& onFailure, Body&& body) {
  try {
    return body();
  } catch (...) {
    trace_detail::RunFailureStep(onFailure, site.LogFailure(errorInfo));
    return failed;
  }
}

template <ResultBody Body>
std::invoke_result_t<Body&> Guarded(const TFailureSite& site, IErrorInfo* errorInfo, std::invoke_result_t<Body&> failed,
                                    Body&& body) {
  return Guarded(site, errorInfo, std::move(failed), trace_detail::NoFailureStep, body);
}

// As above, for a body without a result.
template <FailureStep OnFailure, PlainBody Body>
void Guarded(const TFailureSite& site, IErrorInfo* errorInfo, OnFailure&& onFailure, Body&& body) {
  try {
    body();
  } catch (...) {
    trace_detail::RunFailureStep(onFailure, site.LogFailure(errorInfo));
  }
}

template <PlainBody Body>
void Guarded(const TFailureSite& site, IErrorInfo* errorInfo, Body&& body) {
  Guarded(site, errorInfo, trace_detail::NoFailureStep, body);
}
