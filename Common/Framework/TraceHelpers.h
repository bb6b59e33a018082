#pragma once

// Trace and log helpers over the service library's debugger. Without a
// factory, or (for the trace helpers) with tracing off, they do nothing; none
// of them ever fails.

#include "Platform/Format.h"

#include <QString>

#include <exception>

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

  // Inside a catch block: logs the failure being handled as
  // "[Class.Method]message", adds that text under code 1000001 to errorInfo
  // when one is given, and returns it.
  QString LogFailure(IErrorInfo* errorInfo = nullptr) const;

 private:
  QString FMethodName;
  QString FSource;
};
