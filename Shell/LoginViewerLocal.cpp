// The login dialog's local page: the operator's password, remembered or
// typed, and the lock-out after five wrong passwords, kept in the user's
// configuration while the dialog is closed.

#include "LoginViewer.h"

#include "LoginClock.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/Conversions.h"
#include "Platform/DateTimeText.h"
#include "Platform/Exceptions.h"

#include <cmath>

namespace {

const QString kSection = QStringLiteral("PassWordWait");
const QString kWaitKey = QStringLiteral("LoginWaitSecond");
const QString kLastKey = QStringLiteral("LastWrongTime");
constexpr int kLockSeconds = 300;
constexpr int kAttempts = 5;

void Warn(const QString& text) { GetUIService()->ShowWarning(text, QString()); }

}  // namespace

void Tfrm_LoginViewer::EnterConventionPage() {
  const IntfPtr<ICZYManager> operators = CZYManager();
  // Both ways offered and no local password: nothing to ask.
  if (FLoginState == 2 && !operators->GetSFQY()) {
    SetModalResult(mrOk);
    return;
  }
  if (FCurrentParam && FCurrentParam == FQRParam.get()) LeaveQRCodeLogin();
  lblTitle->SetCaption(QStringLiteral("密码登录"));
  btnConvention->SetCaption(QStringLiteral("登录"));
  pgCtl_login->SetActivePage(spConvention);
  FCurrentParam = nullptr;
  imgLogin->SetVisible(false);
  imgTip->SetVisible(false);
  lblTip->SetVisible(false);

  // The stored form of the password may be one-way: a remembered password
  // shows as a mask that stands for it.
  chkJZMM->SetChecked(operators->GetSFJZMM());
  if (operators->GetSFQY() && chkJZMM->Checked()) {
    edtConventionPassword->SetFocus();
    ShowText(edtConventionPassword, RememberedMask());
  } else {
    ShowPlaceholder(edtConventionPassword);
  }
  CheckLock();
}

void Tfrm_LoginViewer::CheckLock() {
  const IntfPtr<IUserConfig> config = GetUserConfig();
  const int wait = StrToIntDef(config->ReadValue(kSection, kWaitKey, QStringLiteral("0")), 0);
  const TDateTime now = LoginNow();
  TDateTime last = now;
  TryStrToDateTime(config->ReadValue(kSection, kLastKey, QString()), last);
  // A last time in the future (the clock was set back) does not end the
  // lock: the stored seconds run again from now.
  const double elapsed = std::max(0.0, (double(now) - double(last)) * SecsPerDay);
  const int remaining = wait - static_cast<int>(std::lround(elapsed));
  if (remaining <= 0) {
    FRemaining = kLockSeconds;
    FAttempts = kAttempts;
    btnConvention->SetEnabled(true);
    return;
  }
  FRemaining = remaining;
  FAttempts = 0;
  StartLock();
}

void Tfrm_LoginViewer::StartLock() {
  btnConvention->SetEnabled(false);
  tmrLogin->SetEnabled(true);
}

void Tfrm_LoginViewer::EndLock() {
  tmrLogin->SetEnabled(false);
  btnConvention->SetCaption(QStringLiteral("登录"));
  btnConvention->SetEnabled(true);
  GetUserConfig()->WriteValue(kSection, kWaitKey, QStringLiteral("0"));
  FRemaining = kLockSeconds;
  FAttempts = kAttempts;
}

void Tfrm_LoginViewer::SaveLock() {
  tmrLogin->SetEnabled(false);
  const IntfPtr<IUserConfig> config = GetUserConfig();
  config->WriteValue(kSection, kWaitKey, QString::number(FRemaining));
  config->WriteValue(kSection, kLastKey, FormatDateTime(u"c", LoginNow()));
}

void Tfrm_LoginViewer::tmrLoginTimer(TObject*) {
  --FRemaining;
  btnConvention->SetCaption(QStringLiteral("%1分%2秒后重新登录").arg(FRemaining / 60).arg(FRemaining % 60));
  if (FRemaining <= 0) EndLock();
}

void Tfrm_LoginViewer::lblIdentityClick(TObject*) {
  // The lock of the local page stays in the configuration.
  if (tmrLogin->Enabled()) SaveLock();
  EnterStaticPage();
  btnConvention->SetEnabled(true);
}

void Tfrm_LoginViewer::btnConventionClick(TObject*) {
  try {
    const IntfPtr<ICZYManager> operators = CZYManager();
    operators->SetSFJZMM(chkJZMM->Checked());
    const QString typed = edtConventionPassword->GetText().trimmed();
    // The untouched mask is the remembered password.
    const bool remembered =
        chkJZMM->Checked() && operators->GetSFQY() && edtConventionPassword->GetText() == RememberedMask();
    const QString password = typed == Placeholder(edtConventionPassword) ? QString() : typed;
    if (!remembered && operators->CheckPassword(password) == -1) {
      --FAttempts;
      if (FAttempts > 0) {
        Warn(QStringLiteral("密码错误！您还有%1次机会。").arg(FAttempts));
      } else {
        Warn(QStringLiteral("抱歉，您的登录密码已输错5次，系统登录将锁定，请5分钟后重试"));
        FRemaining = kLockSeconds;
        StartLock();
      }
      return;
    }
    if (operators->SaveUserInfo() == -1)
      LogMessage(QStringLiteral("[Tfrm_LoginViewer.btnConventionClick]") + operators->GetLastError()->GetText());
    IdentityManager()->SetNetIdentityFlag(nifNone);
    SetModalResult(mrOk);
  } catch (...) {
    LogMessage(QStringLiteral("[Tfrm_LoginViewer.btnConventionClick]") + ExceptionMessage(std::current_exception()));
  }
}
