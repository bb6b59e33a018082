/*
 * Asks for a department code and stores it with the current company. ShowSetBMBH creates the
 * dialog and runs it modally, while the constructor lays out the controls and ties the OK button
 * to btnSaveClick. A save checks the input, gathers the values into one change text and hands that
 * to the company manager. Failed checks and a refused save return early, so the user can correct
 * the code and try again.
 */
#include "f_FrmSetBMBH.h"

#include "ShellComponents.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/UI/UIApplication.h"

namespace {

// The constructor makes one label per entry and steps 40 pixels each time: the three start at 112,
// 152 and 192, and a fourth would reach from 232 to 268.
const char16_t* const kTips[] = {
    u"1、您已经在办税服务厅进行了【企业多部门备案】，请输入当前的部门编号。",
    u"2、请在内部协商好各自的部门编号，如发生重号情况，申报时，系统将视为重复申报。",
    u"3、设置部门编号后，可从【系统设置】菜单的【单位管理】中管理。",
};

// Width and height are left at 0 here; a caller that needs wrapped text sets real bounds
// afterwards, as the tips do.
TLabel* Text(TComponent* owner, TWinControl* parent, const char* name, const QString& caption, int left, int top,
             int size, TColor color) {
  auto* label = ShellComponent<TLabel>(owner, parent, name);
  SetHouseFont(label->Font(), size, color);
  label->SetTransparent(true);
  label->SetCaption(caption);
  label->SetBounds(left, top, 0, 0);
  return label;
}

}  // namespace

TfrmSetBMBH::TfrmSetBMBH(TComponent* owner) : Tfrm_CustomDlgNew(owner) {
  SetClientSize(560, 330);
  SetPosition(poScreenCenter);
  lblSysTitle->SetCaption(QStringLiteral("多部门编号管理"));
  sbtn_Close->SetVisible(false);
  Text(this, pnl_client, "lblMark", QStringLiteral("*"), 40, 34, -14, RGB(255, 0, 0));
  lblBMBH = Text(this, pnl_client, "lblBMBH", QStringLiteral("部门编号"), 52, 34, -14, 0x333333);
  edtBMBH = ShellComponent<TShellEdit>(this, pnl_client, "edtBMBH");
  edtBMBH->SetBounds(130, 26, 300, 32);
  // Length and digits are limited while typing, yet btnSaveClick still puts the code to
  // IsDepartmentCode before saving.
  edtBMBH->SetMaxLength(3);
  edtBMBH->SetDigitsOnly();
  edtBMBH->SetPlaceholder(QStringLiteral("请输入3位以内数字"), RGB(102, 102, 102), RGB(206, 206, 206));
  Text(this, pnl_client, "lblTipsTitle", QStringLiteral("温馨提示"), 40, 84, -14, RGB(255, 132, 0));
  int top = 112;
  for (const char16_t* tip : kTips) {
    auto* label = Text(this, pnl_client, "", QString::fromUtf16(tip), 40, top, -12, 0x666666);
    label->SetWordWrap(true);
    label->SetBounds(40, top, 480, 36);
    top += 40;
  }
  btnSave = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnSave");
  btnSave->SetButtonKind(TModalButtonKind::mbkOK);
  btnSave->SetCaption(QStringLiteral("确定"));
  btnSave->SetBounds(232, 10, 96, 32);
  btnSave->OnClick = [this](TObject* s) { btnSaveClick(s); };
}

void TfrmSetBMBH::btnSaveClick(TObject*) {
  const TLogScope scope(QStringLiteral("TfrmSetBMBH.btnSaveClick"));
  Guarded(scope, nullptr, [&] {
    const QString code = edtBMBH->Typed();
    // Tested before the format so that an empty field gets its own message; the return leaves only
    // the lambda.
    if (code.isEmpty()) {
      GetUIService()->ShowInfo(QStringLiteral("部门编号不能为空。"), QString());
      edtBMBH->SetFocus();
      return;
    }
    const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
    if (!funcs->IsDepartmentCode(code)) {
      GetUIService()->ShowInfo(QStringLiteral("部门编号只能为三位以内的数字"), QString());
      edtBMBH->SetFocus();
      return;
    }
    // All the values travel in one text, so a single SaveCompany call takes them together. Input
    // "12" sets both BMBH and BMMC to 12.
    QString changes;
    funcs->SetParamValue(changes, QStringLiteral("BMBH"), code);
    funcs->SetParamValue(changes, QStringLiteral("BMMC"), code);
    funcs->SetParamValue(changes, QStringLiteral("FBMSBSFQY"), QStringLiteral("1"));
    const IntfPtr<IDKDJCompanyManager> manager = DKDJCompanyManager();
    const IntfPtr<IKjywrInfo> company = GetCurrentKjywr();
    if (manager->SaveCompany(company.get(), changes) != 0) {
      GetUIService()->ShowInfo(manager->GetLastError()->GetText(), QString());
      return;
    }
    GetUIService()->ShowInfo(QStringLiteral("部门设置成功。"), QString());
    // Done only after the save succeeded, so the frame is not refreshed for a code that was
    // refused.
    manager->RefreshCustomedFrameInfo(company.get());
    SetModalResult(mrOk);
  });
}

void ShowSetBMBH() {
  const TLogScope scope(QStringLiteral("ShowSetBMBH"));
  Guarded(scope, nullptr, [&] {
    auto* dialog = CreateForm<TfrmSetBMBH>(UIApplication().Owner());
    try {
      dialog->ShowModal();
    } catch (...) {
      // The dialog is a raw pointer that unwinding would not free, so it is freed here before the
      // exception goes on to Guarded.
      FreeObject(dialog);
      throw;
    }
    FreeObject(dialog);
  });
}
