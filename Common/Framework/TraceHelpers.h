#pragma once

// Trace and log helpers over the service library's debugger. Without a
// factory, or (for the trace helpers) with tracing off, they do nothing.

#include <QString>

void TraceMsg(const QString& message, const QString& source = {}, int level = 0);
// Every CR LF pair becomes one blank; the text "SQL:<sql>" is traced.
void TraceSQL(const QString& sql, const QString& source = {}, int level = 0);
void TraceSeparator();
// methodName is "Class.Method".
void LogEnter(const QString& methodName, const QString& source = {});
void LogLeave(const QString& methodName, const QString& source = {});
// A message beginning with "[" is written as an error, any other as a log line.
void LogMessage(const QString& message, const QString& source = {}, int level = 0);

// Traces entry into a logged operation and its exit, also when it fails.
class TLogScope {
 public:
  explicit TLogScope(QString methodName, QString source = {});
  ~TLogScope();
  TLogScope(const TLogScope&) = delete;
  TLogScope& operator=(const TLogScope&) = delete;
  const QString& MethodName() const { return FMethodName; }

 private:
  QString FMethodName;
  QString FSource;
};
