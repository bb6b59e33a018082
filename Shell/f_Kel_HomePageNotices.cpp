// The home page's notices: the download thread and the poll of its flag
// file, the panel of pending dispute and appeal notices, and the notices and
// their list opened in the host's message centre.

#include "f_Kel_HomePage.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/CodeDictIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/GlobalVarsIntf.h"
#include "Common/Framework/HostServiceIntfs.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Json.h"
#include "Platform/UI/UIApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const QString kNavKey = QStringLiteral("Kel-ERVNU-MESSAGE");
// The same type filters the panel's query in GetMessages and the list that labMoreClick opens, so
// both show notices of one kind.
const QString kNoticeType = QStringLiteral("ZYSS");

// The notice threads still running.
std::mutex gNewsLock;
// Shared by every notice thread and by WaitForAll; gNewsRunning is read and changed only while
// gNewsLock is held.
std::condition_variable gNewsDone;
int gNewsRunning = 0;

QString FunctionCode(const char* number) { return GetSubAppInfo()->GetAppCode() + QString::fromLatin1(number); }

}  // namespace

// --- the download thread

TNewsThread::TNewsThread(QString flagFile, IntfPtr<INoticeManager> notices)
    : FFlagFile(std::move(flagFile)), FNotices(std::move(notices)) {}

// Counts the run before the thread exists, so a WaitForAll called straight after Start cannot find
// the count still at zero and return too early.
void TNewsThread::Start(const QString& flagFile) {
  auto* thread = new TNewsThread(flagFile, NoticeManager());
  {
    const std::lock_guard guard(gNewsLock);
    ++gNewsRunning;
  }
  // The thread is detached and nothing keeps its handle, so the count is the only way to learn
  // that it has ended.
  std::thread([thread] {
    thread->Execute();
    delete thread;
    // The object is deleted before the count goes down, so once WaitForAll returns, every counted
    // run has also released its notice service.
    const std::lock_guard guard(gNewsLock);
    --gNewsRunning;
    gNewsDone.notify_all();
  }).detach();
}

void TNewsThread::WaitForAll() {
  std::unique_lock lock(gNewsLock);
  gNewsDone.wait(lock, [] { return gNewsRunning == 0; });
}

void TNewsThread::Execute() {
  // The refresh logs its own failures; the flag is written whatever came of it.
  FNotices->RefreshNotices(nullptr);
  // Written last, after the refresh has returned: the poll takes "1" to mean that the notices can
  // be queried.
  GetBaseFuncs()->WriteIniValue(FFlagFile, QStringLiteral("info"), QStringLiteral("falg"), QStringLiteral("1"));
}

// --- the home page

QString Tfrm_KelHomePage::NoticeFlagFile() const {
  return QDir(GetSubAppInfo()->GetWorkPath()).filePath(QStringLiteral("MessFalg.ini"));
}

// Clears the old flag before the thread starts, so the poll cannot take an earlier run's "1" for
// this one. The poll timer is switched on only while FRememberedCompany still holds its initial
// "nil", and the folder is made here because the thread writes its flag into it.
void Tfrm_KelHomePage::StartNewsDownload() {
  const QString flag = NoticeFlagFile();
  if (QFile::exists(flag)) QFile::remove(flag);
  if (FRememberedCompany == QLatin1String("nil")) TimerDisMess->SetEnabled(true);
  QDir().mkpath(QFileInfo(flag).absolutePath());
  TNewsThread::Start(flag);
}

// Switches itself off first, so each enabling of the timer starts one download.
void Tfrm_KelHomePage::MsgTimerTimer(TObject*) {
  MsgTimer->SetEnabled(false);
  StartNewsDownload();
}

// One poll of the flag file. With the file missing or its value not "1", the timer stays on and
// the next tick looks again; once "1" is read, the panel is refreshed, the flag removed and the
// polling stopped.
void Tfrm_KelHomePage::TimerDisMessTimer(TObject*) {
  const QString flag = NoticeFlagFile();
  if (QFile::exists(flag) && GetBaseFuncs()->ReadIniValue(flag, QStringLiteral("info"), QStringLiteral("falg"),
                                                          QStringLiteral("0")) == QLatin1String("1")) {
    RefreshNoticeState();
    QFile::remove(flag);
    TimerDisMess->SetEnabled(false);
  }
  UIApplication().ProcessMessages();
}

void Tfrm_KelHomePage::ShowUnreadCount() {
  PlatformManager()->SetNavItemCount(kNavKey, NoticeManager()->GetUnreadCount());
}

// Puts the unread count on the navigation item, runs the host's notice function and then queries
// the panel's lines. A function that reports failure is only logged, and the lines are queried all
// the same.
void Tfrm_KelHomePage::RefreshNoticeState() {
  const TLogScope scope(QStringLiteral("Tfrm_KelHomePage.RefreshNoticeState"));
  Guarded(scope, nullptr, [&] {
    ShowUnreadCount();
    QString params;
    if (!PlatformManager()->RunFunction(0, FunctionCode("300-12-01-01-00"), params))
      LogMessage(QStringLiteral("执行代扣代缴功能点失败：%1").arg(FunctionCode("300-12-01-01-00")));
    GetMessages(true);
  });
}

// Puts the panel into its empty state first and fills it only after a successful query with at
// least one notice, so a failed or empty query leaves the "nothing pending" text and "(0)". With
// query false it stops after the reset and leaves FNotices as it was.
void Tfrm_KelHomePage::GetMessages(bool query) {
  pnlNewCent->SetCaption(QStringLiteral("暂无待处理事项"));
  pnlNewCent->SetVisible(true);
  pnlNewDis->SetVisible(false);
  labNum->SetCaption(QStringLiteral("(0)"));
  labMore->SetVisible(false);
  for (int i = 0; i < 5; ++i) {
    labMess[i]->SetVisible(false);
    labdate[i]->SetVisible(false);
  }
  if (!query) return;
  const IntfPtr<INoticeManager> notices = NoticeManager();
  const IntfPtr<INoticeQuery> settings = notices->NewNoticeQuery();
  settings->SetReadState(QStringLiteral("0"));
  settings->SetPage(1);
  settings->SetNewestFirst(QStringLiteral("1"));
  settings->SetXXLX(kNoticeType);
  // A fresh list replaces the member before the query runs, so after a failure OpenNotice no
  // longer reaches the notices of the earlier query.
  FNotices = notices->NewNoticeInfos();
  if (notices->QueryNotices(settings.get(), FNotices) != 0) {
    LogMessage(QStringLiteral("[Tfrm_KelHomePage.GetMessages]加载申诉争议失败"));
    return;
  }
  const int32_t n = FNotices->GetCount();
  if (n <= 0) return;
  pnlNewCent->SetCaption(QString());
  pnlNewCent->SetVisible(false);
  pnlNewDis->SetVisible(true);
  labNum->SetCaption(QStringLiteral("(%1)").arg(n));
  labMore->SetVisible(true);
  for (int32_t k = 0; k < std::min(n, int32_t{5}); ++k) {
    const IntfPtr<INoticeInfo> notice = FNotices->GetItem(k);
    labMess[k]->SetCaption(QStringLiteral("【争议申诉】") + notice->GetTitle());
    labMess[k]->SetVisible(true);
    labdate[k]->SetCaption(notice->GetTime());
    labdate[k]->SetVisible(true);
  }
}

// Takes the notice from FNotices by the same index GetMessages used for the labels, so line k
// opens the notice it shows. Without a query so far, or without a notice at k, nothing happens.
// Afterwards the lines and the unread count are fetched again, which also replaces FNotices.
void Tfrm_KelHomePage::OpenNotice(int k) {
  const TLogScope scope(QStringLiteral("Tfrm_KelHomePage.OpenNotice"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<INoticeInfo> notice = FNotices ? FNotices->GetItem(k) : nullptr;
    if (!notice) return;
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    QString params;
    funcs->SetParamValue(params, QStringLiteral("bt"), notice->GetTitle());
    funcs->SetParamValue(params, QStringLiteral("sj"), notice->GetTime());
    if (!notice->GetYWKZZD().isEmpty()) {
      // The tax authority the notice is answered to goes with it; an extension
      // that is no JSON object goes as it is.
      TJsonValue json;
      QString error;
      if (TJsonValue::TryParse(notice->GetYWKZZD(), json, error) && json.IsObject()) {
        const IntfPtr<IKjywrInfo> company = GlobalVars()->GetCurrentKjywr();
        // Without a current company the key is still set, with an empty value. The result is
        // stored back in the notice, because the parameter below is read from there.
        json.Set(QStringLiteral("kjdswjgDm"), company ? company->GetZGSWJG() : QString());
        notice->SetYWKZZD(json.ToAsciiJson());
      }
    }
    funcs->SetParamValue(params, QStringLiteral("ywkzzd"), notice->GetYWKZZD());
    funcs->SetParamValue(params, QStringLiteral("id"), QString::number(notice->GetID()));
    if (!PlatformManager()->RunFunction(0, FunctionCode("300-12-01-04-00"), params))
      LogMessage(QStringLiteral("执行代扣代缴功能点失败：%1").arg(FunctionCode("300-12-01-04-00")));
    GetMessages(true);
    ShowUnreadCount();
  });
}

// Opens the list with the panel's notice type as its filter, then queries the lines again so the
// panel follows what changed meanwhile.
void Tfrm_KelHomePage::labMoreClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_KelHomePage.OpenNoticeList"));
  Guarded(scope, nullptr, [&] {
    QString params;
    GetBaseFuncs()->SetParamValue(params, QStringLiteral("xxlx"), kNoticeType);
    if (!PlatformManager()->RunFunction(0, FunctionCode("300-12-01-02-00"), params))
      LogMessage(QStringLiteral("执行代扣代缴功能点失败：%1").arg(FunctionCode("300-12-01-02-00")));
    GetMessages(true);
  });
}

// Does nothing when the dictionary manager has no home-page dictionary.
void Tfrm_KelHomePage::PrepareHomePageDictionary() {
  if (const IntfPtr<IHomePageCodeDict> dictionary = CodeDictManager()->GetHomePageCodeDict()) dictionary->Prepare();
}
