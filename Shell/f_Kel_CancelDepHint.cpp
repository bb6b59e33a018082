#include "f_Kel_CancelDepHint.h"

#include "ShellComponents.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Platform/UI/UIApplication.h"

Tfrm_CancelDepHint::Tfrm_CancelDepHint(TComponent* owner) : Tfrm_CustomDlgNew(owner) {
  SetClientSize(460, 300);
  SetPosition(poScreenCenter);
  lblSysTitle->SetCaption(QStringLiteral("重要提醒"));
  sbtn_Close->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
  pnl1 = ShellPanel(this, pnl_client, "pnl1");
  pnl1->SetBounds(24, 16, 412, 176);
  pnl1->SetBorderSides(AllVandleSides);
  pnl1->SetBorderColor(11065845);
  pnl1->SetColor(16120830);
  const char16_t* lines[] = {u"尊敬的纳税人：", u"您单位的“分部门申报功能”备案已失效，每个税款属期每",
                             u"张申报表仅允许进行一次申报，请合理安排个税扣缴申报。",
                             u"若需要重新使用“分部门申报”，请至税局大厅重新备案。"};
  int top = 20;
  int index = 1;
  for (const char16_t* line : lines) {
    auto* label = new TLabel(this);
    label->SetName(QStringLiteral("lbl%1").arg(index++));
    label->SetParent(pnl1);
    SetHouseFont(label->Font(), -14, index == 2 ? 0x333333 : 0x666666);
    label->SetTransparent(true);
    label->SetCaption(QString::fromUtf16(line));
    label->SetBounds(20, top, 0, 0);
    top += 36;
  }
  btnSave = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnSave");
  btnSave->SetButtonKind(TModalButtonKind::mbkOK);
  btnSave->SetCaption(QStringLiteral("确定"));
  btnSave->SetBounds(340, 10, 96, 32);
  btnSave->OnClick = [this](TObject*) { SetModalResult(mrOk); };
}

void ShowCancelDepHint() {
  auto* hint = CreateForm<Tfrm_CancelDepHint>(UIApplication().Owner());
  hint->ShowModal();
  FreeObject(hint);
}
