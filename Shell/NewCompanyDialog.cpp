/*
 * Runs the dialogs that add a company, with one table row per variant steering the differences. A
 * click on save checks the input, disables part of the dialog and registers the company through
 * the company manager. On success the company is kept, the variant's hook runs, the dialog gets
 * its OK result and the operator record is saved as changed. On failure the row decides whether
 * fields are emptied for a new try. The rows are indexed by the variant's value, so their order
 * must follow the enumeration.
 */
#include "NewCompanyDialog.h"

#include "ShellComponents.h"

#include "Business/Senior/Dunmere/CZYManagerIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

namespace {

// How a variant's dialog runs its sequence.
struct TDialogRow {
  // Names the dialog in the log scope of NewCompany.
  const char* ClassName;
  // The check runs inside the registration, so that a refusal empties the fields too (ZJ).
  bool CheckInsideRegistration;
  // Whether a failed registration empties the two fields (the first is focused).
  bool ClearsOnFailure;
  // Read only when ClearsOnFailure is set, so the empty lists of the other rows have no effect.
  TRegisteField Cleared[2];
  // The whole dialog is disabled while the registration runs (else only "保存").
  bool DisablesDialog;
};

// clang-format off
const TDialogRow kDialogs[] = {
    /* rvSTD  */ {"Tfrm_NewCompany_STD",  false, false, {},                      false},
    /* rvSBMM */ {"Tfrm_NewCompany_SBMM", false, true,  {rfNumber, rfPassword},  true},
    /* rvSH   */ {"Tfrm_NewCompany_SH",   false, false, {},                      false},
    /* rvZJ   */ {"Tfrm_NewCompany_ZJ",   true,  true,  {rfAccount, rfPassword}, true},
};
// clang-format on

constexpr int kFieldsTop = 24;

}  // namespace

TNewCompanyDialog::TNewCompanyDialog(TComponent* owner, TRegisteVariant variant)
    : Tfrm_CustomDlgNew(owner), FVariant(variant) {
  SetPosition(poScreenCenter);
  lblSysTitle->SetCaption(QStringLiteral("添加单位"));
  sbtn_Close->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
  btnSave = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnSave");
  btnSave->SetButtonKind(TModalButtonKind::mbkOK);
  btnSave->SetCaption(QStringLiteral("保存"));
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
  btnCancel = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnCancel");
  btnCancel->SetButtonKind(TModalButtonKind::mbkCancel);
  btnCancel->SetCaption(QStringLiteral("关闭"));
  btnCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
  FFields = std::make_unique<TRegisteFields>(this, pnl_client, variant, rcDialog);
  // FitToFields places both buttons, so they are created before this is connected, and it is
  // connected before SetTop below sets the fields' position.
  FFields->OnLayout = [this](int bottom) { FitToFields(bottom); };
  if (variant == rvSBMM) {
    auto* hint = ShellComponent<TLabel>(this, pnl_client, "lblSBMMHint");
    hint->SetCaption(QStringLiteral("初始[申报密码]，请咨询主管税务机关。"));
    SetHouseFont(hint->Font(), -12, 0x999999);
    hint->SetTransparent(true);
    // The hint stands at 112: the fields' top of 24 plus two steps of 44.
    hint->SetBounds(160, 24 + 2 * 44, 0, 0);
  }
  FFields->SetTop(kFieldsTop);
}

TNewCompanyDialog::~TNewCompanyDialog() = default;

// Sizes the dialog from the lower edge of the fields. With bottom at 200 the client panel needs
// 230, or 250 for rvSBMM, and the title and button panels are added to that. The save button spans
// 288 to 384 and the close button 394 to 490, which leaves 30 of the 520 at the right.
void TNewCompanyDialog::FitToFields(int bottom) {
  const int width = 520;
  int height = bottom + 30 + (FVariant == rvSBMM ? 20 : 0);
  if (FHeightFixed) height = pnl_client->Height();
  SetClientSize(width, height + pnl_Titile->Height() + pnl_bottom->Height());
  btnSave->SetBounds(width - 2 * 96 - 40, 10, 96, 32);
  btnCancel->SetBounds(width - 96 - 30, 10, 96, 32);
}

void TNewCompanyDialog::DoShow() {
  Tfrm_CustomDlgNew::DoShow();
  // This variant is set to network registration and does not read the configured scope.
  if (FVariant == rvSH) FFields->SetMode(rmNetwork);
  if (!HasModeChoice(FVariant) || FVariant == rvSH) return;
  // The scope of the registration modes: 0 both (network chosen), 1 network only, 2 media only.
  const int32_t scope = GetSysConfig()->GetRegisterModeScope();
  // Only scope 2 starts with media; another value starts with network. The mode is set before a
  // choice is hidden.
  FFields->SetMode(scope == 2 ? rmMedia : rmNetwork);
  if (scope == 1) FFields->HideMode(rmMedia);
  if (scope == 2) FFields->HideMode(rmNetwork);
  // On this platform the user gets no choice under scope 0: both are hidden after network was set
  // above.
  if (scope == 0 && GetPlatform()->GetPlatformType() == QLatin1String("M7")) {
    FFields->HideMode(rmNetwork);
    FFields->HideMode(rmMedia);
  }
}

bool TNewCompanyDialog::CheckInput() {
  const auto refusal = CheckRegisteInput(FVariant, rcDialog, FFields->Input());
  if (!refusal) return true;
  GetUIService()->ShowInfo(refusal->Message, QString());
  FFields->Focus(refusal->Field);
  return false;
}

bool TNewCompanyDialog::NewCompany() {
  const TDialogRow& row = kDialogs[FVariant];
  const TLogScope scope(QString::fromLatin1(row.ClassName) + QStringLiteral(".NewCompany"));
  return Guarded(scope, nullptr, false, [&] {
    if (row.CheckInsideRegistration && !CheckInput()) return false;
    // Read once, after the checks, so the registration and AfterRegiste work on the same input.
    const TRegisteInput input = FFields->Input();
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    IntfPtr<IDKDJRegisteInfo> info;
    manager->NewRegisteInfo(info);
    FillRegisteInfo(FVariant, rcDialog, input, *info);
    IntfPtr<IKjywrInfo> company;
    manager->RegisteCompany(info.get(), GetUIService()->NewProgressView().get(), company);
    // Success is judged by the company handed back; when it is null the manager's last error holds
    // the reason.
    if (!company) {
      GetUIService()->ShowInfo(manager->GetLastError()->GetText(), QString());
      return false;
    }
    // Kept before the hook runs, so Registered() already answers inside AfterRegiste.
    FRegistered = company;
    AfterRegiste(company.get(), input, *info);
    GetUIService()->ShowInfo(QStringLiteral("保存成功。"), QString());
    SetModalResult(mrOk);
    // The company is registered by now, so a failed save of the operator record shows its message
    // but the result stays true and the dialog still closes with OK.
    MarkOperatorChanged();
    return true;
  });
}

// Does nothing here, so a variant without extra steps needs no override.
void TNewCompanyDialog::AfterRegiste(IKjywrInfo*, const TRegisteInput&, IDKDJRegisteInfo&) {}

void TNewCompanyDialog::MarkOperatorChanged() {
  const IntfPtr<ICZYManager> operators = CZYManager();
  operators->SetGXBZ(1);
  if (operators->SaveUserInfo() == -1) GetUIService()->ShowInfo(operators->GetLastError()->GetText(), QString());
}

void TNewCompanyDialog::btnSaveClick(TObject*) {
  const TDialogRow& row = kDialogs[FVariant];
  // A refusal at this point returns before the clearing below, so the typed text stays. For rvZJ
  // the check runs in NewCompany instead, and its refusal comes back as a failed registration.
  if (!row.CheckInsideRegistration && !CheckInput()) return;
  TControl* disabled = row.DisablesDialog ? static_cast<TControl*>(pnlBody) : btnSave;
  disabled->SetEnabled(false);
  const bool done = NewCompany();
  // Enabled again before the focus call below, because a control in a disabled panel cannot take
  // the focus.
  disabled->SetEnabled(true);
  if (done || !row.ClearsOnFailure) return;
  FFields->Clear({row.Cleared[0], row.Cleared[1]});
  FFields->Focus(row.Cleared[0]);
}
