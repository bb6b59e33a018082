/*
 * Shows whether a company has an access key and lets the user create, copy or revoke one through
 * IGatewayAccess. The constructor builds the controls and ends in ShowState, which asks the
 * service for the state and sets the label and buttons from it. Creating and revoking update the
 * key box first and then call ShowState again. The dialog keeps the key's text only in that box,
 * so a newly opened dialog starts with it empty.
 */
#include "GatewayAccessForm.h"

#include "HostFormControls.h"
#include "MessageBoxForm.h"

#include "Platform/UI/Clipboard.h"

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

}  // namespace

TGatewayAccessForm::TGatewayAccessForm(TComponent* owner, IGatewayAccess* access, int32_t kjywrId,
                                       const QString& companyName)
    : TForm(owner), FAccess(access), FKjywrId(kjywrId) {
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetColor(clWhite);
  SetHouseFont(Font(), -14, 0x333333);
  SetCaption(QStringLiteral("外部程序接入"));
  SetClientSize(660, 270);
  NewFormLabel(this, QStringLiteral("lblCompany"), QStringLiteral("当前企业：") + companyName, 24, 20, 612);
  NewFormLabel(
      this, QStringLiteral("lblHint"),
      QStringLiteral("工资软件等外部程序须使用接入密钥，才能读取人员信息和写入工资数据。密钥只在生成时显示一次，"
                     "请妥善保存。"),
      24, 52, 612)
      ->SetHeight(40);
  FState = NewFormLabel(this, QStringLiteral("lblState"), QString(), 24, 104, 612);
  FKey = new TEdit(this);
  FKey->SetName(QStringLiteral("edtKey"));
  FKey->SetParent(this);
  FKey->SetReadOnly(true);
  FKey->SetBounds(24, 140, 520, 28);
  FCopy = NewFormButton(this, QStringLiteral("btnCopy"), QStringLiteral("复制"), 556, 138, 80);
  FCopy->OnClick = [this](TObject* sender) { CopyClick(sender); };
  FCreate = NewFormButton(this, QStringLiteral("btnCreate"), QStringLiteral("生成接入密钥"), 24, 210, 128);
  FCreate->OnClick = [this](TObject* sender) { CreateClick(sender); };
  FRevoke = NewFormButton(this, QStringLiteral("btnRevoke"), QStringLiteral("停用接入"), 164, 210, 100);
  FRevoke->OnClick = [this](TObject* sender) { RevokeClick(sender); };
  TButton* close = NewFormButton(this, QStringLiteral("btnClose"), QStringLiteral("关闭"), 556, 210, 80);
  close->SetModalResult(mrCancel);
  close->SetCancel(true);
  // Has to come last, because it uses the label, the key box and the buttons created above.
  ShowState();
}

// An invalid lastUsed means the key has not been used yet and selects the other ending; both times
// are ignored when enabled is false.
QString TGatewayAccessForm::StateText(bool enabled, const QDateTime& created, const QDateTime& lastUsed) {
  if (!enabled) return QStringLiteral("接入状态：未开启");
  return QStringLiteral("接入状态：已开启，密钥生成于%1，%2")
      .arg(created.toString(kTimeFormat), lastUsed.isValid()
                                              ? QStringLiteral("最近使用于%1").arg(lastUsed.toString(kTimeFormat))
                                              : QStringLiteral("尚未使用"));
}

void TGatewayAccessForm::ShowState() {
  QDateTime created, lastUsed;
  // A missing service reads the same as a missing key, which also disables the revoke button.
  FEnabled = FAccess && FAccess->GetKeyState(FKjywrId, created, lastUsed);
  FState->SetCaption(StateText(FEnabled, created, lastUsed));
  FRevoke->SetEnabled(FEnabled);
  // Depends on the box and not on FEnabled: a key made in an earlier dialog is enabled but has no
  // text here to copy.
  FCopy->SetEnabled(!FKey->GetText().isEmpty());
}

void TGatewayAccessForm::CreateClick(TObject*) {
  if (!FAccess) return;
  // The question is asked only when a key exists, since a new one makes it invalid at once.
  if (FEnabled && ShowMessageBox(mkConfirmation, QStringLiteral("重新生成后原接入密钥立即失效，是否继续？")) != mrYes)
    return;
  const QString key = FAccess->CreateKey(FKjywrId);
  // An empty key means failure; the box and the shown state then stay as they were.
  if (key.isEmpty()) {
    ShowMessageBox(mkError, QStringLiteral("生成接入密钥失败：") + FAccess->GetLastError());
    return;
  }
  // The text goes in first, because ShowState enables the copy button from it.
  FKey->SetText(key);
  ShowState();
}

void TGatewayAccessForm::CopyClick(TObject*) {
  if (!FKey->GetText().isEmpty()) Clipboard()->SetAsText(FKey->GetText());
}

void TGatewayAccessForm::RevokeClick(TObject*) {
  // The box is cleared only after the service reports the key revoked.
  if (!FAccess || !FAccess->RevokeKey(FKjywrId)) return;
  FKey->SetText(QString());
  ShowState();
}
