#pragma once

// The shell's own log writer, apart from the host's debugger: time-stamped
// lines appended to "KelKHDDataTransfer.log" in logs/ under the data root,
// and echoed into a memo, list box or list view of a form. The migration of the
// previous-generation database writes its progress through it.

#include "Platform/Format.h"
#include "Platform/Object.h"

#include <QMutex>
#include <QString>

class TControl;

// Levels; a negative level only shows the line in the container.
inline constexpr int kLogInformation = 0;
inline constexpr int kLogNotice = 1;
inline constexpr int kLogWarning = 2;
inline constexpr int kLogError = 3;

class TLogger : public TObject {
 public:
  // The container may be nothing, a memo, a list box or a list view. A folder that is
  // not there and cannot be made raises "日志路径错误，日志类对象不能被创建".
  TLogger(TControl* container, const QString& folder);

  // Shows the line in the container and, for a level of 0 or more, appends it
  // to the log file. Another kind of container raises "日志容器类型不支持:" and its class.
  void Log(const QString& text, int level);
  void LogFmt(const QString& format, TFormatArgs args, int level);

  // The file every logger writes to.
  static QString LogFile();

 private:
  void Show(const QString& text, int level);
  void Append(const QString& text, int level);

  QMutex FLock;
  TControl* FContainer;
  QString FFolder;
  QString FFileName;
};

// The shell's one logger, without a container.
TLogger& Logger();
