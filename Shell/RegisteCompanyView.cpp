/*
 * Builds a modal dialog that takes a taxpayer number and a declaration password and has the
 * company manager register the company. ShowRegiste lends the caller's record to the form through
 * FInfo and blocks in ShowModal. The click handler fills that record, or a new one, calls the
 * manager and leaves the result in FCompany before closing with mrOk. ShowRegiste then hands the
 * company to the caller. An empty number or a failed registration leaves the dialog open for
 * another try.
 */
#include "RegisteCompanyView.h"

#include "ShellComponents.h"
#include "f_Kel_AppEntry.h"

#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

namespace {

constexpr TColor kTextColor = 0x333333;

TLabel* FieldLabel(TFrmRegisteCompany* form, TWinControl* parent, const char* name, const QString& caption, int top) {
  auto* label = ShellComponent<TLabel>(form, parent, name);
  SetHouseFont(label->Font(), -14, kTextColor);
  label->SetTransparent(true);
  label->SetCaption(caption);
  label->SetBounds(40, top, 0, 0);
  return label;
}

}  // namespace

TFrmRegisteCompany::TFrmRegisteCompany(TComponent* owner) : Tfrm_CustomDlgNew(owner) {
  SetClientSize(460, 300);
  SetPosition(poScreenCenter);
  lblSysTitle->SetCaption(QStringLiteral("扣缴单位注册"));
  // The close button gives the same mrCancel as btnCancel, so ShowRegiste answers 1 for both.
  sbtn_Close->OnClick = [this](TObject*) { SetModalResult(mrCancel); };

  auto* hint = ShellComponent<TLabel>(this, pnl_client, "lblHint");
  SetHouseFont(hint->Font(), -13, 0x999999);
  hint->SetTransparent(true);
  hint->SetCaption(QStringLiteral("首次使用，请注册扣缴单位："));
  hint->SetBounds(40, 20, 0, 0);
  // Each label stands 8 pixels below the top of its 32-pixel edit, to bring the text level with
  // the input: 62 against 54 here, 114 against 106 for the password.
  lblNSRSBH = FieldLabel(this, pnl_client, "lblNSRSBH", QStringLiteral("纳税人识别号："), 62);
  edtNSRSBH = ShellComponent<TKelEdit>(this, pnl_client, "edtNSRSBH");
  edtNSRSBH->SetBounds(150, 54, 270, 32);
  edtNSRSBH->SetMaxLength(20);
  lblPassword = FieldLabel(this, pnl_client, "lblPassword", QStringLiteral("申报密码："), 114);
  edtPassword = ShellComponent<TKelEdit>(this, pnl_client, "edtPassword");
  edtPassword->SetBounds(150, 106, 270, 32);
  edtPassword->SetMaxLength(32);
  edtPassword->SetPasswordChar(QChar(0x25CF));

  btnRegiste = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnRegiste");
  btnRegiste->SetButtonKind(TModalButtonKind::mbkOK);
  btnRegiste->SetCaption(QStringLiteral("注 册"));
  btnRegiste->SetBounds(240, 10, 96, 32);
  btnRegiste->OnClick = [this](TObject* s) { btnRegisteClick(s); };
  btnCancel = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnCancel");
  btnCancel->SetButtonKind(TModalButtonKind::mbkCancel);
  btnCancel->SetCaption(QStringLiteral("取 消"));
  btnCancel->SetBounds(346, 10, 96, 32);
  btnCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

TFrmRegisteCompany::~TFrmRegisteCompany() { ForgetLoginView(this); }

// The result is cleared before the lookup, so a caller that asks for an unsupported interface is
// left with null rather than an old pointer.
HRESULT TFrmRegisteCompany::QueryInterface(const TGUID& iid, void** obj) {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  return QueryInterfaces<IDKDJRegisteView>(this, iid, obj) ? S_OK : E_NOINTERFACE;
}

int32_t TFrmRegisteCompany::ShowRegiste(IDKDJRegisteInfo* info, IntfPtr<IKjywrInfo>& company) {
  const TLogScope scope(QStringLiteral("TFrmRegisteCompany.ShowRegiste"));
  company = nullptr;
  return Guarded(scope, nullptr, 1, [&] {
    // A plain pointer without a reference: it is valid while the caller waits in ShowModal and is
    // cleared right after.
    FInfo = info;
    FCompany = nullptr;
    // The password is emptied before and after the dialog, so it does not stay in a form that is
    // shown again; the number is left as it was.
    edtPassword->SetText(QString());
    const TModalResult result = ShowModal();
    FInfo = nullptr;
    edtPassword->SetText(QString());
    // mrOk without a company counts as not registered, so a 0 always comes with a company.
    if (result != mrOk || !FCompany) return 1;
    company = FCompany;
    FCompany = nullptr;
    return 0;
  });
}

void TFrmRegisteCompany::btnRegisteClick(TObject*) {
  const TLogScope scope(QStringLiteral("TFrmRegisteCompany.btnRegisteClick"));
  Guarded(scope, nullptr, [&] {
    const QString code = edtNSRSBH->GetText().trimmed();
    if (code.isEmpty()) {
      GetUIService()->ShowWarning(QStringLiteral("请输入纳税人识别号。"), QString());
      edtNSRSBH->SetFocus();
      return;
    }
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    // Without a record from the caller the manager makes one; from here on both cases run alike.
    IntfPtr<IDKDJRegisteInfo> info(FInfo);
    if (!info) manager->NewRegisteInfo(info);
    // Clearing must come before the setters, or it could wipe what they wrote.
    info->Clear();
    info->SetKJYWRBM(code.toUpper());
    info->SetSBMS(1);
    info->SetRegisteType(rtByCode);
    info->SetPassword(edtPassword->GetText());
    // The edit gives up the password before the request, so after a failure the user types it
    // again while the number stays.
    edtPassword->SetText(QString());
    IntfPtr<IKjywrInfo> company;
    manager->RegisteCompany(info.get(), GetUIService()->NewProgressView().get(), company);
    // Success is judged by the returned company, not by the call's result. The error text is read
    // straight after the failure, and a general message stands in when it is empty.
    if (!company) {
      const QString reason = manager->GetLastError()->GetText();
      GetUIService()->ShowInfo(reason.isEmpty() ? QStringLiteral("注册失败。") : reason, QString());
      return;
    }
    // A company registered with its declaration password declares under that type.
    GetSubAppInfo()->WriteConfigText(company->GetNSRSBH(), QStringLiteral("cryptType"), QStringLiteral("0006"));
    // The company is stored before the dialog is told to close, because ShowRegiste accepts mrOk
    // only together with it.
    FCompany = company;
    SetModalResult(mrOk);
  });
}
