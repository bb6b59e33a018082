/*
 * Asks for the login password and keeps in FVerified whether the operator manager accepted it.
 * Both buttons can lead to Verify: the save button closes the dialog only on success, while the
 * close button offers the check for typed text and then closes in any case. ShowCancelLogSet
 * therefore returns the flag and not the modal result, since a dialog left with mrCancel may still
 * have verified the password.
 */
#include "f_frmCancelLogSet.h"

#include "ShellComponents.h"
#include "ShellEdit.h"
#include "ShellFormThreads.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/UI/UIApplication.h"

Tfrm_CancelLogSet::Tfrm_CancelLogSet(TComponent* owner) : Tfrm_CustomDlgNew(owner) {
  SetClientSize(420, 210);
  SetPosition(poOwnerFormCenter);
  lblSysTitle->SetCaption(QStringLiteral("取消登录密码"));
  SetCaption(lblSysTitle->Caption());

  lbl1 = ShellComponent<TLabel>(this, pnl_client, "lbl1");
  SetHouseFont(lbl1->Font(), -14, 0x0000FF);
  lbl1->SetTransparent(true);
  lbl1->SetCaption(QStringLiteral("*"));
  lbl1->SetBounds(40, 32, 0, 0);
  Label6 = ShellComponent<TLabel>(this, pnl_client, "Label6");
  SetHouseFont(Label6->Font(), -14, 0x333333);
  Label6->SetTransparent(true);
  Label6->SetCaption(QStringLiteral("登录密码："));
  Label6->SetBounds(50, 32, 0, 0);
  edtPwd = ShellComponent<TShellEdit>(this, pnl_client, "edtPwd");
  edtPwd->SetBounds(130, 26, 240, 30);
  edtPwd->SetPlaceholder(QString(), 0x333333, 0xC8C9C9, u'*');
  edtPwd->SetMaxLength(20);
  edtPwd->SetPasteGuard(true);
  lblWarn = ShellComponent<TLabel>(this, pnl_client, "lblWarn");
  SetHouseFont(lblWarn->Font(), -12, 0x0000FF);
  lblWarn->SetTransparent(true);
  lblWarn->SetBounds(130, 62, 240, 20);

  btnSave = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnSave");
  btnSave->SetButtonKind(TModalButtonKind::mbkOK);
  btnSave->SetCaption(QStringLiteral("保存"));
  btnSave->SetBounds(100, 6, 100, 34);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
  btnCancel = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnCancel");
  btnCancel->SetButtonKind(TModalButtonKind::mbkCancel);
  btnCancel->SetCaption(QStringLiteral("关闭"));
  btnCancel->SetBounds(220, 6, 100, 34);
  btnCancel->OnClick = [this](TObject* s) { btnCancelClick(s); };
}

// Sets FVerified on success only and never clears it. Each refusal shows its reason before
// returning false, so callers need no message of their own.
bool Tfrm_CancelLogSet::Verify() {
  const QString password = edtPwd->Typed();
  if (password.isEmpty()) {
    GetUIService()->ShowInfo(QStringLiteral("登录密码不能为空！"), QString());
    return false;
  }
  const IntfPtr<ICZYManager> operators = CZYManager();
  // Clears the last error first, so that a text shown after a refusal comes from this check and
  // not from an earlier call. Only -1 counts as a refusal.
  operators->GetLastError()->Clear();
  if (operators->CheckPassword(password) == -1) {
    GetUIService()->ShowInfo(operators->GetLastError()->GetText(), QString());
    return false;
  }
  lblWarn->SetCaption(QString());
  FVerified = true;
  return true;
}

void Tfrm_CancelLogSet::btnSaveClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_CancelLogSet.btnSaveClick"));
  Guarded(scope, nullptr, [&] {
    // A refused password sets no modal result, so the dialog stays open for another try.
    if (Verify()) SetModalResult(mrOk);
  });
}

void Tfrm_CancelLogSet::btnCancelClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_CancelLogSet.btnCancelClick"));
  Guarded(scope, nullptr, [&] {
    // An empty field is not asked about. The result of Verify is not needed here, because
    // FVerified carries it to the caller.
    if (!edtPwd->Typed().isEmpty() &&
        GetUIService()->Confirm(QStringLiteral("界面数据有修改，是否需要保存？"), QString()))
      Verify();
  });
  // Stands outside the guarded block, so the dialog closes whether the password was accepted,
  // refused or not checked.
  SetModalResult(mrCancel);
}

bool ShowCancelLogSet() {
  auto* dialog = CreateShellForm<Tfrm_CancelLogSet>(UIApplication().Owner());
  if (!dialog) return false;
  // Frees the form on every way out from here, also when ShowModal throws. The return value is
  // copied before the destructor runs, so reading Verified() from the form is still valid.
  struct TFree {
    Tfrm_CancelLogSet* form;
    ~TFree() { FreeShellForm(form); }
  } const freeDialog{dialog};
  dialog->ShowModal();
  return dialog->Verified();
}
