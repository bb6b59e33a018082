/*
 * Shows a notice until the user has confirmed it once. ShowLoginTips reads a mark in the user
 * configuration and opens the dialog only without it; the OK button writes that mark, which ends
 * later showings. A dialog closed in another way leaves the mark unset, so the notice can come
 * back.
 */
#include "LoginTipsDlg.h"

#include "ShellComponents.h"
#include "ShellFormThreads.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

namespace {

const QString kSection = QStringLiteral("LoginTips");
const QString kKey = QStringLiteral("TypeChange");

// clang-format off
const char* const kLines[] = {
    "为优化纳税服务，促进纳税遵从，加快社会诚信体系建设，依",
    "照国家税务总局相关要求，QuillonBrevik新上线了",
    "【实名登录】功能，进行实名办税。",
    "原本地登录方式暂会保留一段时间。已有Quillon办税服务平台",
    "账号的用户，可以直接登录； 还没注册的，请登录支撑个人所得税",
    "业务的Quillon办税服务平台，尽快办理实名注册，谢谢！",
};
// clang-format on

}  // namespace

Tfrm_LoginTips::Tfrm_LoginTips(TComponent* owner) : Tfrm_CustomDlgNew(owner) {
  SetClientSize(551, 284);
  SetPosition(poOwnerFormCenter);
  pnl_Titile->SetVisible(false);

  pnlText = ShellComponent<TPanel>(this, pnl_client, "pnlText");
  pnlText->SetAlign(alClient);
  pnlText->SetBevelOuter(bvNone);
  pnlText->SetColor(clWhite);
  int top = 36;
  // One label a line, 28 pixels apart: the six tops run from 36 to 176.
  for (const char* line : kLines) {
    auto* label = new TLabel(this);
    label->SetParent(pnlText);
    SetHouseFont(label->Font(), -14, 0x333333);
    label->SetTransparent(true);
    label->SetCaption(QString::fromUtf8(line));
    label->SetBounds(48, top, 0, 0);
    // The text drags the window, as a title bar does.
    label->OnMouseDown = pnlText->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int, int) {
      if (button != mbLeft) return;
      // The pressed control holds the mouse capture; without its release the window could not take
      // over the mouse for the move.
      ReleaseCapture();
      SendMessage(Handle(), WM_SYSCOMMAND, 61463, 0);
    };
    top += 28;
  }

  btnOk = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnOk");
  btnOk->SetButtonKind(TModalButtonKind::mbkOK);
  btnOk->SetCaption(QStringLiteral("我知道了"));
  btnOk->SetBounds((549 - 110) / 2, 6, 110, 34);
  btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
}

void Tfrm_LoginTips::btnOkClick(TObject*) {
  // Written before the modal result is set, so a write that throws does not report mrOk.
  GetUserConfig()->WriteValue(kSection, kKey, QStringLiteral("1"));
  SetModalResult(mrOk);
}

void ShowLoginTips(TCustomForm* owner) {
  try {
    // A configuration without the key reads as "0", so a new user sees the tips.
    if (GetUserConfig()->ReadValue(kSection, kKey, QStringLiteral("0")) == QLatin1String("1")) return;
    auto* tips = CreateShellForm<Tfrm_LoginTips>(owner);
    if (!tips) return;
    tips->ShowModal();
    FreeShellForm(tips);
  } catch (const std::exception&) {
    LogMessage(QStringLiteral("[ShowLoginTips]") + ExceptionMessage(std::current_exception()));
  }
}
