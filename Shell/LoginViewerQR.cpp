// The login dialog's account login and its QR-code login: entering and
// leaving the poll and the form's reaction to the poll's events.

#include "LoginViewer.h"

#include "Common/Framework/DefaultProgressView.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/Exceptions.h"
#include "Platform/Fennick/PNGObject.h"

#include <chrono>
#include <thread>

namespace {

// Shows the text in the UI service's warning box; the account login and the QR-code events both
// report to the user through it.
void Warn(const QString& text) { GetUIService()->ShowWarning(text, QString()); }

// Takes the newest entry, at index count minus one, so it has to be read right after the call that
// failed.
QString LastIdentityError() {
  const IntfPtr<IErrorInfo> errors = IdentityManager()->GetLastError();
  return errors->GetErrorText(errors->GetCount() - 1);
}

}  // namespace

// --- the account login

void Tfrm_LoginViewer::btnStaticClick(TObject*) {
  // The button stays disabled while the login runs. It is enabled again after the catch, so a
  // login that throws leaves a button that can be pressed for another try.
  btnStatic->SetEnabled(false);
  try {
    if (StaticLogin()) SetModalResult(mrOk);
  } catch (...) {
    LogMessage(QStringLiteral("[Tfrm_LoginViewer.btnStaticClick]") + ExceptionMessage(std::current_exception()));
  }
  btnStatic->SetEnabled(true);
}

// Checks the input in order, account then password, and each refusal focuses its edit. Only a
// result of 0 from StaticIdentify counts as a login; the caller then closes the dialog.
bool Tfrm_LoginViewer::StaticLogin() {
  const IntfPtr<IIdentityManager> identity = IdentityManager();
  // Without a parameter object there is nothing to fill in, so the identity manager's own error is
  // shown instead.
  if (!FStaticParam) {
    Warn(LastIdentityError());
    return false;
  }
  const QString account = edtAccount->GetText().trimmed();
  // The placeholder is held in the edit as its text, so text equal to it counts as nothing typed.
  if (account.isEmpty() || account == Placeholder(edtAccount)) {
    Warn(QStringLiteral("请输入登录账号。"));
    edtAccount->SetFocus();
    return false;
  }
  FStaticParam->SetAccount(account);
  const QString password = edtPassword->GetText().trimmed();
  if (password.isEmpty() || password == Placeholder(edtPassword)) {
    Warn(QStringLiteral("请输入密码。"));
    edtPassword->SetFocus();
    return false;
  }
  FStaticParam->SetPassword(password);
  imgLogin->SetEnabled(false);
  const IntfPtr<IProgressView> progress = ProgressViewOrDefault(GetUIService()->NewProgressView().get());
  const int32_t result = identity->StaticIdentify(FStaticParam.get(), progress.get());
  imgLogin->SetEnabled(true);
  if (result != 0) Warn(LastIdentityError());
  return result == 0;
}

// --- the QR code

void Tfrm_LoginViewer::EnterQRCodeLogin() {
  try {
    const TLogScope scope(QStringLiteral("Tfrm_LoginViewer.EnterQRCodeLogin"));
    // The parameter is made on the first entry and used again for later polls.
    if (!FQRParam) FQRParam = IdentityManager()->NewRCodeParam();
    // A plain pointer beside the owning FQRParam. EnterConventionPage compares the two to learn
    // whether a poll has to be left.
    FCurrentParam = FQRParam.get();
    FQRCodeLogin->Login(FQRParam.get());
  } catch (...) {
    LogMessage(QStringLiteral("[Tfrm_LoginViewer.EnterQRCodeLogin]") + ExceptionMessage(std::current_exception()));
  }
}

void Tfrm_LoginViewer::LeaveQRCodeLogin() {
  // An exception from Abort ends in the log, so the page change that called this goes on.
  try {
    FQRCodeLogin->Abort();
  } catch (...) {
    LogMessage(QStringLiteral("[Tfrm_LoginViewer.LeaveQRCodeLogin]") + ExceptionMessage(std::current_exception()));
  }
}

void Tfrm_LoginViewer::imgQRCodeClick(TObject*) {
  // State 2 is the one the failure, cancel and expiry events set. In another state the click does
  // nothing, so a code still on show does not start a second login.
  if (imgQRCode->StateIndex() != 2) return;
  // An empty picture replaces the old code before state 1 is shown, so the used code does not
  // reappear while the new one is fetched.
  TPNGObject none;
  imgQRCode->SetPngState(psState1, &none);
  imgQRCode->SetStateIndex(1);
  EnterQRCodeLogin();
}

// A null picture is loaded as empty data. When loading throws, state 2 is set, from which a click
// on the picture fetches again.
void Tfrm_LoginViewer::QRCodeAcquireSucc(const QByteArray* picture) {
  try {
    TPNGObject png;
    png.LoadFromData(picture ? *picture : QByteArray());
    imgQRCode->SetPngState(psState1, &png);
    imgQRCode->SetStateIndex(1);
  } catch (...) {
    imgQRCode->SetStateIndex(2);
    // The picture is a live login code: its size only.
    LogMessage(QStringLiteral("Tfrm_LoginViewer.QRCodeAcquireSucc 加载二维码图片失败：%1字节")
                   .arg(picture ? picture->size() : 0));
  }
}

// State 2 is set before the message box opens. An error that speaks of maintenance is shown as it
// came, since a retry would not help; another one gives way to the general request to refresh.
void Tfrm_LoginViewer::ShowQRCodeFailure() {
  imgQRCode->SetStateIndex(2);
  const QString error = LastIdentityError();
  Warn(error.contains(QStringLiteral("正在升级维护")) ? error : QStringLiteral("获取二维码失败，请点击刷新进行重试。"));
}

// The data is read as a picture pointer for qeFetched alone and is not freed here. The confirmed
// event closes the dialog with OK, while the failing ones set state 2 so that imgQRCodeClick can
// start over.
void Tfrm_LoginViewer::OnQRCodeLoginEvent(WPARAM event, LPARAM data) {
  try {
    switch (event) {
      case qeFetched:
        QRCodeAcquireSucc(reinterpret_cast<const QByteArray*>(data));
        break;
      case qeFetchFailed:
      case qeQueryFailed:
        ShowQRCodeFailure();
        break;
      case qeConfirmed:
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SetModalResult(mrOk);
        LogMessage(QStringLiteral("二维码扫码登录成功。"));
        break;
      // Unlike a failed fetch or query, this shows no message box and leaves only the log entry.
      case qeException:
        imgQRCode->SetStateIndex(2);
        LogMessage(QStringLiteral("Tfrm_LoginViewer.QRCodeExcuteError 二维码登录执行时发生异常。"));
        break;
      case qeCancelled:
        imgQRCode->SetStateIndex(2);
        Warn(QStringLiteral("用户已取消扫码登录。"));
        break;
      default:  // the lifetime ran out, the office let the code expire
        imgQRCode->SetStateIndex(2);
    }
  } catch (...) {
    LogMessage(QStringLiteral("[Tfrm_LoginViewer.OnQRCodeLoginEvent]") + ExceptionMessage(std::current_exception()));
  }
}
