/*
 * Shows a modal notice about usable certificates, with one label that works as a link to a
 * configured site. ShowJSTip creates the dialog, runs it and frees it again, and the button ends
 * the modal loop.
 */
#include "f_FrmJSTip.h"

#include "ShellComponents.h"
#include "ShellFormThreads.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/Exceptions.h"
#include "Platform/UI/ShellApi.h"

namespace {

constexpr TColor kTextColor = 0x333333;
constexpr TColor kLinkColor = 0xE87C1E;

}  // namespace

Tfrm_JSTip::Tfrm_JSTip(TComponent* owner) : Tfrm_CustomDlgNew(owner) {
  SetClientSize(620, 330);
  SetPosition(poDesktopCenter);
  lblSysTitle->SetCaption(QStringLiteral("提示"));
  // Takes the window caption from the title label, so the two texts cannot differ.
  SetCaption(lblSysTitle->Caption());

  // clang-format off
  ShellTextLines(this, pnl_client, {
      {&Label1, "Label1", "温馨提醒：", 30, 20},
      {&Label2, "Label2", "1、目前只有“飞天、大明、海泰、意源、中孚”等CA证书可使用。“中钞”牌CA已停止维", 30, 52},
      {&Label3, "Label3", "护，若您持有中钞CA，请您前往CA网点更换。CA详情请访问", 30, 80},
      {&Label4, "Label4", "CA官网", 0, 80},
      {&Label5, "Label5", "查阅。", 0, 80},
      {&Label6, "Label6", "2、您也可以选择【网厅加密】方式。【网厅加密】方式下，请使用网厅密码进行纳税申报。", 30, 116},
      {&Label7, "Label7", "如需帮助，请", 30, 152},
      {&Label8, "Label8", "咨询：025-96010。", 0, 152},
  }, 13, kTextColor);
  // clang-format on
  Label4->Font()->SetColor(kLinkColor);
  // Label4 is an ordinary label; the underline, the hand cursor and the click handler make it
  // behave as a link.
  Label4->Font()->SetStyle({fsUnderline});
  Label4->SetCursor(crHandPoint);
  Label4->OnClick = [this](TObject* s) { Label4Click(s); };

  btnSave = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnSave");
  btnSave->SetButtonKind(TModalButtonKind::mbkOK);
  btnSave->SetCaption(QStringLiteral("确定"));
  // Centres the 100-wide button in a width of 618: its left edge is at 259.
  btnSave->SetBounds((618 - 100) / 2, 6, 100, 34);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
}

void Tfrm_JSTip::Label4Click(TObject*) {
  const QString address = GetSysConfig()->ReadString(QStringLiteral("CA"), QStringLiteral("OfficialSite"), QString());
  // Without a configured address a click does nothing.
  if (!address.isEmpty()) ShellOpenURL(Handle(), address);
}

// Setting a modal result is what makes ShowModal return.
void Tfrm_JSTip::btnSaveClick(TObject*) { SetModalResult(mrOk); }

void ShowJSTip() {
  try {
    // The form is created without an owner, so it has to be freed here after ShowModal. A null
    // result ends the call without a notice.
    auto* tip = CreateShellForm<Tfrm_JSTip>(nullptr);
    if (!tip) return;
    tip->ShowModal();
    FreeShellForm(tip);
  } catch (const std::exception&) {
    // Standard exceptions are only logged, so a notice that cannot be shown does not disturb the
    // caller.
    LogMessage(QStringLiteral("[ShowJSTip]") + ExceptionMessage(std::current_exception()));
  }
}
