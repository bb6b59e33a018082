/*
 * Asks for the certificate password in a modal dialog that can be opened in two ways.
 * InputPrivateKey creates a dialog, sets its options and shows it, while the certificate manager
 * reaches an existing form through the provider and ShowViewer. Either way OfferRemembered settles
 * before input whether a stored password backs the empty edit, btnOkClick lets the dialog close
 * with mrOk only when Password() yields something, and the opener then reads Password() from the
 * hidden form. FProviderMode tells FormShow which way was taken, so that the preparation happens
 * just once per showing.
 */
#include "f_FrmSHCAPrivateKeyInput.h"

#include "CADialogParts.h"
#include "KelSpeedButton.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/InterfacedObject.h"
#include "Platform/UI/UIApplication.h"

// The dialog's layout and handlers, and the provider the certificate
// manager calls.

namespace {

// Forwards the manager's calls to the form while it lives.
class TKeyInputProvider final : public TInterfaced<TInterfacedObject, ISHCAKeyInputView> {
 public:
  // Holds a plain pointer, which does not keep the form alive. The provider is reference-counted
  // and may outlive the form, so the form's destructor has to call Detach; from then on ShowViewer
  // answers -1, the same as a cancelled dialog.
  explicit TKeyInputProvider(Tfrm_PrivateKeyInput* form) : FForm(form) {}
  void Detach() { FForm = nullptr; }
  int32_t ShowViewer(IKjywrInfo* agent, QString& password) override {
    return FForm ? FForm->ShowViewer(agent, password) : -1;
  }

 private:
  Tfrm_PrivateKeyInput* FForm;
};

// Empty when there is no certificate manager; OfferRemembered takes an empty result as "nothing
// remembered".
QString StoredPassword() {
  QString password;
  if (const IntfPtr<ISHCAManager> manager = SHCAManager()) manager->GetStoredPassword(password);
  return password;
}

void TellPlatformDialogShown() {
  const TLogScope scope(QStringLiteral("Tfrm_PrivateKeyInput.FormShow"));
  Guarded(scope, nullptr, [] {
    if (const IntfPtr<IPlatformManager> platform = PlatformManager()) platform->OnDialogShow();
  });
}

}  // namespace

Tfrm_PrivateKeyInput::Tfrm_PrivateKeyInput(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  cadlg::Frame(this, QStringLiteral("frm_PrivateKeyInput"), QStringLiteral("请输入CA密码"), 512, 244);
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  // Closing only hides the form: its fields are still read after ShowModal returns, and the
  // provider may show the same form again.
  OnClose = [](TObject*, TCloseAction& action) { action = caHide; };
  btn_Close->OnClick = [this](TObject* sender) { btnCancelClick(sender); };

  lblKJYWRBM = cadlg::Line(this, this, QStringLiteral("lblKJYWRBM"), QStringLiteral("网上报税账号："), 50, 70);
  edtKJYWRBM = MakeControl<TKelEdit>(this, this, QStringLiteral("edtKJYWRBM"), 160, 64, 300, 30);
  edtKJYWRBM->SetReadOnly(true);
  edtKJYWRBM->SetEnabled(false);
  edtKJYWRBM->SetColor(0xF5F2F0);
  edtKJYWRBM->SetDisableColor(0xF5F2F0);
  edtKJYWRBM->Font()->SetColor(0xAAAAAA);

  lblPrivateKey = cadlg::Line(this, this, QStringLiteral("lblPrivateKey"), QStringLiteral("证书私钥密码："), 50, 112);
  edtPrivateKey = MakeControl<TKelEdit>(this, this, QStringLiteral("edtPrivateKey"), 160, 106, 300, 30);
  edtPrivateKey->SetPasswordChar(QLatin1Char('*'));
  // The handler uses lblRemembered, which is created further down, so the edit's text must not be
  // changed before that label exists. Typing hides the prompt and emptying the edit brings it
  // back.
  edtPrivateKey->OnChange = [this](TObject*) {
    lblRemembered->SetVisible(FUsesRemembered && edtPrivateKey->GetText().isEmpty());
  };
  // Inside the edit, so that it shows over it.
  lblRemembered =
      cadlg::Line(this, edtPrivateKey, QStringLiteral("lblRemembered"), QStringLiteral("已记住密码"), 8, 6, 0xAAAAAA);
  lblRemembered->SetVisible(false);
  // The label covers part of the edit and would swallow the click, so it hands the focus on.
  lblRemembered->OnClick = [this](TObject*) { edtPrivateKey->SetFocus(); };

  ckShowPsd = MakeControl<TKelCheckBox>(this, this, QStringLiteral("ckShowPsd"), 160, 148, 90, 24);
  ckShowPsd->SetCaption(QStringLiteral("显示密码"));
  ckShowPsd->OnClick = [this](TObject* sender) { ckShowPsdClick(sender); };
  ckPSD = MakeControl<TKelCheckBox>(this, this, QStringLiteral("ckPSD"), 270, 148, 90, 24);
  ckPSD->SetCaption(QStringLiteral("记住密码"));
  // The starting state for InputPrivateKey; ShowViewer replaces it with the manager's own setting.
  ckPSD->SetChecked(true);

  btnOk = MakeControl<TKelSpeedButton>(this, pnl_Bottom, QStringLiteral("btnOk"), 300, 12, 88, 30);
  btnOk->SetCaption(QStringLiteral("确定"));
  btnOk->OnClick = [this](TObject* sender) { btnOkClick(sender); };
  btnCancel = MakeControl<TKelSpeedButton>(this, pnl_Bottom, QStringLiteral("btnCancel"), 400, 12, 88, 30);
  btnCancel->SetCaption(QStringLiteral("取消"));
  btnCancel->OnClick = [this](TObject* sender) { btnCancelClick(sender); };

  FProvider = IntfPtr<ISHCAKeyInputView>(new TKeyInputProvider(this));
}

Tfrm_PrivateKeyInput::~Tfrm_PrivateKeyInput() {
  if (auto* provider = dynamic_cast<TKeyInputProvider*>(FProvider.get())) provider->Detach();
}

void Tfrm_PrivateKeyInput::OfferRemembered(bool offer) {
  // The remembered password stays out of the edit: showing the password
  // reveals only what is typed here.
  FRemembered = offer ? StoredPassword() : QString();
  // Set before the edit is cleared, because the edit's OnChange reads it. The label is then set
  // explicitly as well, since clearing an edit that is already empty need not raise a change.
  FUsesRemembered = !FRemembered.isEmpty();
  edtPrivateKey->SetText(QString());
  lblRemembered->SetVisible(FUsesRemembered);
}

QString Tfrm_PrivateKeyInput::Password() const {
  const QString typed = edtPrivateKey->GetText();
  // With "abc" remembered, an untouched edit gives "abc" and typing "x" gives "x"; deleting the
  // "x" falls back to "abc".
  return typed.isEmpty() && FUsesRemembered ? FRemembered : typed;
}

// The caller's password is written only after OK; every other outcome leaves it as it was. A null
// agent is turned away before anything on the form changes.
int32_t Tfrm_PrivateKeyInput::ShowViewer(IKjywrInfo* agent, QString& password) {
  const TLogScope scope(QStringLiteral("Tfrm_PrivateKeyInput.ShowViewer"));
  return Guarded(scope, nullptr, int32_t{-1}, [&] {
    if (!agent) return int32_t{-1};
    FProviderMode = true;
    // The first showing is centred on the screen, later ones on the main form if there is one by
    // then.
    SetPosition(FPlacedOnce && UIApplication().MainForm() ? poMainFormCenter : poScreenCenter);
    FPlacedOnce = true;
    edtKJYWRBM->SetText(agent->GetDZBSZH());
    const IntfPtr<ISHCAManager> manager = SHCAManager();
    const bool remember = manager && manager->GetRemember();
    ckPSD->SetChecked(remember);
    // Has to come before ShowModal, because FormShow skips this step in provider mode.
    OfferRemembered(remember);
    if (ShowModal() != mrOk) return int32_t{-1};
    password = Password();
    return int32_t{0};
  });
}

void Tfrm_PrivateKeyInput::FormShow(TObject* sender) {
  Tfrm_CustomedDlg::FormShow(sender);
  // The edit takes the house colour when its window is made; the account is grey.
  edtKJYWRBM->Font()->SetColor(0xAAAAAA);
  // In provider mode ShowViewer has already done this; a second call with FFillStored, false by
  // default, would drop the remembered password again.
  if (!FProviderMode) OfferRemembered(FFillStored);
  // Without the remember box the show-password box moves from 160 to 270, into the free place.
  if (!ckPSD->Visible()) ckShowPsd->SetLeft(ckPSD->Left());
  TellPlatformDialogShown();
}

void Tfrm_PrivateKeyInput::FormActivate(TObject*) {
  // Brought forward through the layer; no system setting changes.
  if (WindowState() == wsMinimized) SetWindowState(wsNormal);
  if (Screen().ActiveForm() != this && HandleAllocated()) SetForegroundWindow(Handle());
}

void Tfrm_PrivateKeyInput::btnOkClick(TObject*) {
  // Tests the effective password, so an empty edit passes while a remembered one stands behind it.
  // Otherwise the modal result stays unset and the dialog remains open for another try.
  if (Password().isEmpty()) {
    if (const IntfPtr<IUIService> ui = GetUIService()) ui->ShowInfo(QStringLiteral("请输入CA密码。"), QString());
    return;
  }
  // Only the remember choice is saved here, not the password. The key carries the current agent's
  // ID, so each agent has its own setting: ID 57 gives "SHCARember57", and no agent gives
  // "SHCARember0". Without a configuration service the choice is not saved, but OK still goes
  // through.
  if (const IntfPtr<IUserConfig> config = GetUserConfig()) {
    const IntfPtr<IKjywrInfo> agent = GetCurrentKjywr();
    config->WriteValue(QStringLiteral("SysConfig"),
                       QStringLiteral("SHCARember") + QString::number(agent ? agent->GetKJYWRID() : 0),
                       ckPSD->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
  }
  SetModalResult(mrOk);
}

void Tfrm_PrivateKeyInput::btnCancelClick(TObject*) { SetModalResult(mrCancel); }

void Tfrm_PrivateKeyInput::ckShowPsdClick(TObject*) {
  // A null character switches the masking off; the text itself is unchanged.
  edtPrivateKey->SetPasswordChar(ckShowPsd->Checked() ? QChar() : QLatin1Char('*'));
}

bool InputPrivateKey(QString& password, const QString& account, bool showRemember, const QString& title,
                     bool fillStored) {
  const auto dialog = cadlg::NewDialog<Tfrm_PrivateKeyInput>();
  if (!title.isEmpty()) dialog->lblSysTitle->SetCaption(title);
  dialog->edtKJYWRBM->SetText(account);
  dialog->ckPSD->SetVisible(showRemember);
  // FormShow reads this flag, so it must be set before ShowModal.
  dialog->FFillStored = fillStored;
  dialog->SetPosition(poScreenCenter);
  if (dialog->ShowModal() != mrOk) return false;
  password = dialog->Password();
  return true;
}
