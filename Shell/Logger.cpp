/*
 * Writes a message to two places under one lock: first to an optional form control, then to a log
 * file. Log does both through Show and Append, and LogFmt formats and hands over to Log. The file
 * is opened and closed for each line, while the control is updated only on the user-interface
 * thread.
 */
#include "Logger.h"

#include "Platform/DataRoot.h"
#include "Platform/Exceptions.h"
#include "Platform/UI/ListBox.h"
#include "Platform/UI/ListView.h"
#include "Platform/UI/Memo.h"
#include "Platform/UI/MessageQueue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMetaObject>

namespace {

constexpr int kMaxContainerLines = 1000;

const QString kLogFileName = QStringLiteral("KelKHDDataTransfer.log");

QString DefaultFolder() { return DataRootPath() + QStringLiteral("logs/"); }

QString Prefix(int level) {
  static const QString prefixes[] = {QStringLiteral("[Information] "), QStringLiteral("[Notice] "),
                                     QStringLiteral("[Warning] "), QStringLiteral("[Error] ")};
  // A level outside 0 to 3 gets no prefix and does not index the table.
  return level >= 0 && level < 4 ? prefixes[level] : QString();
}

QString DisplayStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")); }

void ShowInMemo(TMemo* memo, const QString& text) {
  const int index = memo->Lines()->Add(DisplayStamp() + QLatin1Char(' ') + text);
  memo->ScrollLines(1);
  // The index counts from 0, so the 1001st line has index 1000 and empties the memo, itself
  // included.
  if (index >= kMaxContainerLines) memo->Clear();
}

void ShowInListBox(TCustomListBox* box, const QString& text) {
  const int index = box->Items()->Add(DisplayStamp() + QLatin1Char(' ') + text);
  box->SetTopIndex(box->TopIndex() + 1);
  if (index >= kMaxContainerLines) box->Clear();
}

void ShowInListView(TListView* view, const QString& text, int level) {
  TListItem* item = view->Items()->Add();
  item->SetCaption(DisplayStamp());
  item->SubItems().append(text);
  // The level is the picture's index, so a warning, level 2, needs at least three pictures in the
  // list.
  if (view->SmallImages() && view->SmallImages()->Count() > level) item->SetImageIndex(level);
  view->ItemsChanged();
  view->ScrollRows(1);
  // Counted after the addition, so the list view is emptied at its 1000th row.
  if (view->Items()->Count() >= kMaxContainerLines) view->Items()->Clear();
}

}  // namespace

TLogger::TLogger(TControl* container, const QString& folder)
    : FContainer(container), FFolder(folder.trimmed().isEmpty() ? DefaultFolder() : folder.trimmed()) {
  if (!QDir().mkpath(FFolder)) throw Exception(QStringLiteral("日志路径错误，日志类对象不能被创建"));
}

QString TLogger::LogFile() { return DefaultFolder() + kLogFileName; }

void TLogger::Log(const QString& text, int level) {
  // QMutex is not recursive by default: nothing that Show or Append sets off on this thread may
  // log through the same logger.
  const QMutexLocker lock(&FLock);
  Show(text, level);
  if (level >= 0) Append(text, level);
}

void TLogger::LogFmt(const QString& format, TFormatArgs args, int level) { Log(Format(format, args), level); }

void TLogger::Show(const QString& text, int level) {
  if (!FContainer) return;
  auto* memo = dynamic_cast<TMemo*>(FContainer);
  auto* box = dynamic_cast<TCustomListBox*>(FContainer);
  auto* view = dynamic_cast<TListView*>(FContainer);
  if (!memo && !box && !view) throw Exception(QStringLiteral("日志容器类型不支持:") + FContainer->ClassName());
  // The text is captured by value because a queued call runs after Log has returned; the container
  // must still exist by then.
  const auto show = [memo, box, view, text, level] {
    if (memo)
      ShowInMemo(memo, text);
    else if (box)
      ShowInListBox(box, text);
    else
      ShowInListView(view, text, level);
  };
  // A line logged on another thread is shown once the user-interface thread gets to it.
  if (IsUIThread())
    show();
  else
    QMetaObject::invokeMethod(QCoreApplication::instance(), show, Qt::QueuedConnection);
}

void TLogger::Append(const QString& text, int level) {
  if (FFileName.isEmpty()) FFileName = kLogFileName;
  try {
    QDir().mkpath(DefaultFolder());
    QFile file(DefaultFolder() + FFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
                         QLatin1Char(' ') + Prefix(level) + text + QStringLiteral("\r\n");
    file.write(line.toUtf8());
  } catch (...) {
    // A line that cannot be written is lost; the caller goes on.
  }
}

TLogger& Logger() {
  // Made on the first call; if the constructor throws, the next call tries again.
  static TLogger logger(nullptr, QString());
  return logger;
}
