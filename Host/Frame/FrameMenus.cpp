/*
 * Passes the calls of IHostMenus on to the main frame, on the thread of the application object.
 * Each method wraps its work in a lambda for OnUIThread and checks FFrame inside it, so that after
 * FrameGone no call reaches the frame and the results keep their starting values.
 */
#include "FrameMenus.h"

#include "Common/Framework/f_ServiceIntf.h"
#include "MainFrame.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <algorithm>

namespace {

// Runs work on the thread of the application object, waiting for it.
template <class Work>
void OnUIThread(Work&& work) {
  // A blocking queued call to the current thread would deadlock, so there the work runs directly.
  // Elsewhere the caller waits, which is why the lambdas may capture locals by reference.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread())
    work();
  else
    QMetaObject::invokeMethod(app, std::forward<Work>(work), Qt::BlockingQueuedConnection);
}

}  // namespace

QStringList TFrameMenus::Codes() {
  QStringList codes;
  OnUIThread([&] {
    if (FFrame) codes = FFrame->Menu().Codes();
  });
  return codes;
}

void TFrameMenus::SetMenuVisible(const QString& commaCodes, int32_t flag) {
  OnUIThread([&] {
    if (!FFrame) return;
    FFrame->Menu().SetMenuVisible(commaCodes, flag);
    FFrame->MenuChanged();
  });
}

bool TFrameMenus::RunFunction(const QString& functionCode, const QString& params, QString& refusal) {
  bool opened = false;
  OnUIThread([&] {
    // Set before the frame is asked, so a caller gets a reason even when the frame is gone.
    refusal = QStringLiteral("【%1】暂不可用。").arg(functionCode);
    if (FFrame) opened = FFrame->RunFunctionFromView(functionCode, params, refusal);
  });
  return opened;
}

void TFrameMenus::SelectFunction(const QString& functionCode) {
  OnUIThread([&] {
    if (FFrame) FFrame->SelectFunction(functionCode);
  });
}

bool TFrameMenus::HasFunction(const QString& functionCode) {
  bool has = false;
  OnUIThread([&] { has = FFrame && FFrame->HasFunction(functionCode); });
  return has;
}

void TFrameMenus::SetItemCount(const QString& navKey, int32_t count) {
  OnUIThread([&] {
    if (!FFrame) return;
    // An unknown key changes no entry, and a negative count is stored as 0.
    if (THostMenuItem* item = FFrame->Menu().Find(navKey)) item->Count = std::max(0, count);
    FFrame->MenuChanged();
  });
}

void TFrameMenus::ShowCompany(const QString& caption) {
  OnUIThread([&] {
    if (FFrame) FFrame->SetCompany(QStringLiteral("扣缴义务人：%1").arg(caption));
  });
}

IntfPtr<TFrameMenus> RegisterFrameMenus(Tfrm_MainFrame* frame) {
  IntfPtr<TFrameMenus> menus(new TFrameMenus(frame));
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  // Without a factory the object is still returned, and the caller can use it to report FrameGone.
  if (factory) factory->RegisterService(IHostMenus::IID, static_cast<IHostMenus*>(menus.get()));
  return menus;
}
