/*
 * Runs one page in two layouts, chosen by whether GetSFQY() says a password is in use: three rows
 * to change it, or two rows to set a first one. Ticking the check box only opens the rows, and
 * DoSave then stores the password; unticking is carried out by chkLogPwdClick itself.
 * FChangeLayout holds the current layout, and FInClick keeps the page's own changes to the box
 * from being handled as clicks.
 */
#include "f_FrmLogPwdMgr.h"

#include "ShellComponents.h"
#include "ShellEdit.h"
#include "f_frmCancelLogSet.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/UI/Clipboard.h"

namespace {

// The last page the export made.
Tfrm_LogPwdMgr* gLogPwdMgr = nullptr;

constexpr int kRowStep = 32;
constexpr int kFirstRow = 24;
constexpr int kFrameHeight = 176;
const QString kSaveFailed = QStringLiteral("密码保存失败。");
const QString kSettingFailed = QStringLiteral("保存设置失败。");

void Info(const QString& text) { GetUIService()->ShowInfo(text, QString()); }

TShellEdit* PasswordEdit(TComponent* owner, TWinControl* parent, const char* name) {
  auto* edit = ShellComponent<TShellEdit>(owner, parent, name);
  edit->SetPlaceholder(QString(), 0x333333, 0xC8C9C9, u'*');
  // The upper end of the 8-20 characters announced by RuleHint; the lower end is not enforced
  // while typing.
  edit->SetMaxLength(20);
  edit->SetPasteGuard(true);
  return edit;
}

TLabel* RuleHint(TComponent* owner, TWinControl* parent, const char* name) {
  auto* label = ShellComponent<TLabel>(owner, parent, name);
  SetHouseFont(label->Font(), -12, 0x999999);
  label->SetTransparent(true);
  label->SetCaption(QStringLiteral("（密码8-20位，由字母、数字和符号中的至少两种组成。）"));
  return label;
}

}  // namespace

Tfrm_LogPwdMgr::Tfrm_LogPwdMgr(TComponent* owner) : Tfrm_CustomEx(owner) {
  SetCaption(QStringLiteral("登录密码设置"));
  btnSave = SettingsToolButton(this, "btnSave", QStringLiteral("保存"), 10);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
  vandlepnlMain = ShellPanel(this, this, "vandlepnlMain");
  vandlepnlMain->SetAlign(alClient);
  vandlepnlFrame = ShellPanel(this, vandlepnlMain, "vandlepnlFrame");
  vandlepnlFrame->SetBounds(20, 16, 760, kFrameHeight);
  vandlepnlFrame->SetBorderSides(AllVandleSides);
  vandlepnlFrame->SetBorderColor(0xE8E4E3);
  vandlepnlFrame->SetBorderLineWidth(1);

  lbl1 = SettingsCaption(this, vandlepnlFrame, QStringLiteral("请输入原密码："), 0);
  lbl1->SetName(QStringLiteral("lbl1"));
  edtYMM = PasswordEdit(this, vandlepnlFrame, "edtYMM");
  lbl4 = RuleHint(this, vandlepnlFrame, "lbl4");
  lbl2 = SettingsCaption(this, vandlepnlFrame, QStringLiteral("请输入新密码："), 0);
  lbl2->SetName(QStringLiteral("lbl2"));
  edtXMM = PasswordEdit(this, vandlepnlFrame, "edtXMM");
  lbl5 = RuleHint(this, vandlepnlFrame, "lbl5");
  lbl3 = SettingsCaption(this, vandlepnlFrame, QStringLiteral("请确认新密码："), 0);
  lbl3->SetName(QStringLiteral("lbl3"));
  edtQRMM = PasswordEdit(this, vandlepnlFrame, "edtQRMM");
  edtQRMM->OnMouseEnter = [this](TObject* s) { edtQRMMMouseMoveIn(s); };
  lbl6 = RuleHint(this, vandlepnlFrame, "lbl6");
  chkLogPwd = ShellComponent<TKelCheckBox>(this, vandlepnlFrame, "chkLogPwd");
  chkLogPwd->SetCaption(QStringLiteral("启用登录密码"));
  chkLogPwd->OnClick = [this](TObject* s) { chkLogPwdClick(s); };

  const TLogScope scope(QStringLiteral("Tfrm_LogPwdMgr.FormCreate"));
  Guarded(scope, nullptr, [&] {
    const bool inUse = CZYManager()->GetSFQY();
    TakeLayout(inUse);
    if (!inUse) EnableRows(false);
    // Matches the box to the stored state. Without the silent call, a click event raised here
    // would show the switch-on message and write an operator log entry at each opening.
    SetBoxSilently(inUse);
  });
}

// --- layouts

void Tfrm_LogPwdMgr::TakeLayout(bool change) {
  FChangeLayout = change;
  lbl1->SetVisible(change);
  edtYMM->SetVisible(change);
  lbl4->SetVisible(change);
  lbl2->SetCaption(change ? QStringLiteral("请输入新密码：") : QStringLiteral("请输入登录密码："));
  lbl3->SetCaption(change ? QStringLiteral("请确认新密码：") : QStringLiteral("请确认登录密码："));
  // The set layout has no old password's row: the rows below move up by
  // one row and the frame is one row lower.
  const int shift = change ? kRowStep : 0;
  // Ends a caption at x 170, 8 pixels before its edit, and centres it on the 28-pixel edit: a
  // 16-pixel caption in the row at 24 gets top 30. Captions are set before this runs, as their
  // widths are read here.
  const auto place = [](TLabel* caption, TShellEdit* edit, TLabel* hint, int top) {
    caption->SetBounds(170 - caption->Width(), top + (28 - caption->Height()) / 2, caption->Width(), caption->Height());
    edit->SetBounds(178, top, 260, 28);
    hint->SetBounds(446, top + 6, hint->Width(), hint->Height());
  };
  // Change layout: rows at 24, 56 and 88, box at 130, frame 176 high. Set layout: new password at
  // 24, confirmation at 56, box at 98, frame 144 high; the old password's row shares top 24 there
  // but is hidden.
  place(lbl1, edtYMM, lbl4, kFirstRow);
  place(lbl2, edtXMM, lbl5, kFirstRow + shift);
  place(lbl3, edtQRMM, lbl6, kFirstRow + kRowStep + shift);
  chkLogPwd->SetBounds(178, kFirstRow + 2 * kRowStep + shift + 10, 200, 24);
  vandlepnlFrame->SetHeight(kFrameHeight - (change ? 0 : kRowStep));
  EnableRows(change);
}

// Leaves the check box alone: it has to stay clickable while the rows are off, as ticking it is
// what turns them on.
void Tfrm_LogPwdMgr::EnableRows(bool enabled) {
  for (TControl* control : {static_cast<TControl*>(edtXMM), static_cast<TControl*>(edtQRMM),
                            static_cast<TControl*>(lbl2), static_cast<TControl*>(lbl3)})
    control->SetEnabled(enabled);
  btnSave->SetEnabled(enabled);
}

void Tfrm_LogPwdMgr::ClearFields() {
  edtYMM->Reset();
  edtXMM->Reset();
  edtQRMM->Reset();
}

void Tfrm_LogPwdMgr::SetBoxSilently(bool checked) {
  // chkLogPwdClick returns at once while this is set, so a click event raised by SetChecked asks
  // nothing and stores nothing.
  FInClick = true;
  chkLogPwd->SetChecked(checked);
  FInClick = false;
}

// --- saving

void Tfrm_LogPwdMgr::DoSave() {
  const TLogScope scope(QStringLiteral("Tfrm_LogPwdMgr.btnSaveClick"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<ICZYManager> operators = CZYManager();
    const QString oldPassword = edtYMM->Typed();
    const QString newPassword = edtXMM->Typed();
    const QString confirmation = edtQRMM->Typed();
    // False in the set layout, where the row is hidden; both checks of the old password are
    // skipped then.
    const bool withOld = edtYMM->Visible();
    if (withOld && oldPassword.isEmpty()) return ShowOperateInfo(QStringLiteral("请输入原密码。"), edtYMM);
    // Only for two empty fields; a single empty one falls through to the mismatch message. The
    // prompt comes from the caption, its colon replaced by a full stop, so each layout gets its
    // own wording.
    if (newPassword.isEmpty() && confirmation.isEmpty())
      return ShowOperateInfo(QString(lbl2->Caption()).remove(QStringLiteral("：")) + QStringLiteral("。"), edtXMM);
    if (newPassword != confirmation) return ShowOperateInfo(QStringLiteral("两次输入的密码不一致。"), edtXMM);
    // Before the old password is checked: the new one must differ from the stored one.
    if (operators->GetSFQY() && operators->CheckPassword(newPassword) == 0)
      return ShowOperateInfo(QStringLiteral("新密码不能等于原密码。"), edtXMM);
    // The manager's list keeps what the checks before added: each step tells only its own.
    operators->GetLastError()->Clear();
    if (operators->CheckPasswordRule(newPassword) != 0)
      return ShowOperateInfo(operators->GetLastError()->GetText(), edtXMM);
    if (withOld && operators->CheckPassword(oldPassword) == -1)
      return ShowOperateInfo(QStringLiteral("原密码错误。"), edtYMM);
    // Cleared again so that failed() logs only what the two saving calls report.
    operators->GetLastError()->Clear();
    const auto failed = [&] {
      Info(kSaveFailed);
      LogMessage(QStringLiteral(" Tfrm_LogPwdMgr.btnSaveClick:") + operators->GetLastError()->GetText());
    };
    if (operators->SavePassword(newPassword) == -1) return failed();
    // Reached only after SavePassword() succeeded, so a failure there does not switch the login
    // check on.
    operators->SetSFQY(true);
    if (operators->SaveUserInfo() == -1) return failed();
    Info(FChangeLayout ? QStringLiteral("修改密码成功。") : QStringLiteral("保存密码成功。"));
    ClearFields();
    // After a first password the page turns into the change layout, so the next save asks for the
    // old one.
    if (!FChangeLayout) TakeLayout(true);
    chkLogPwd->SetEnabled(true);
  });
}

void Tfrm_LogPwdMgr::chkLogPwdClick(TObject*) {
  if (FInClick) return;
  const TLogScope scope(QStringLiteral("Tfrm_LogPwdMgr.chkLogPwdClick"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<ICZYManager> operators = CZYManager();
    // Ticking leaves GetSFQY() as it was; the login check is switched on in DoSave, once there is
    // a password.
    if (chkLogPwd->Checked()) {
      Info(QStringLiteral(
          "系统已为您启用登录密码验证功能，请先设置登录密码，保存成功后，您下次需输入密码，验证通过后方可进入"
          "系统。"));
      GlobalVars()->WriteOperLog(QStringLiteral("启用登录密码验证功能。"));
      EnableRows(true);
      return;
    }
    // Ticked and unticked again with no password saved: only the page has to be put back.
    if (!operators->GetSFQY()) {
      ClearFields();
      EnableRows(false);
      return;
    }
    // The click has already unticked the box, so a refusal has to tick it again without another
    // round through this handler.
    if (!ShowCancelLogSet()) return SetBoxSilently(true);
    operators->GetLastError()->Clear();
    if (operators->SavePassword(QString()) == -1) {
      Info(kSettingFailed);
      return SetBoxSilently(true);
    }
    operators->SetSFQY(chkLogPwd->Checked());
    if (operators->SaveUserInfo() == -1) {
      Info(kSettingFailed);
      SetBoxSilently(true);
      LogMessage(QStringLiteral("Tfrm_LogPwdMgr.chkLogPwdClick:") + operators->GetLastError()->GetText());
      return;
    }
    Info(QStringLiteral("登录密码验证功能已取消，请注意系统使用安全！"));
    GlobalVars()->WriteOperLog(QStringLiteral("取消登录密码验证功能。"));
    ClearFields();
    TakeLayout(false);
  });
}

// Text copied earlier is gone once the pointer enters the confirmation box, so it cannot be pasted
// there. This also drops text the user copied in another program.
void Tfrm_LogPwdMgr::edtQRMMMouseMoveIn(TObject*) { Clipboard()->SetAsText(QString()); }

void ShowLogPwdMgr(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  gLogPwdMgr = EmbedSettingsPage<Tfrm_LogPwdMgr>("ShowLogPwdMgr", application, parent);
}
