// The reminder dialog and its one setting.

#include "f_FrmZxfjkcHint.h"

#include "f_ZXFJKCPublic.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"

#include "Platform/UI/GraphicsObjects.h"
#include "Platform/UI/Label.h"

namespace Wendle {

// Builds a modal notice with a tick box and a single OK button, and keeps the user's choice to
// silence it. ShowFrmZxfjkcHintInZCGZXJ creates the form, runs it and frees it, while the button's
// click writes the month's flag if the box is ticked and then ends the modal loop. The flag is not
// read here, so the notice opens on each call of that function.
Tfrm_ZxfjkcHint::Tfrm_ZxfjkcHint(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("frm_ZxfjkcHint"));
  SetCaption(QStringLiteral("提示"));
  lblSysTitle->SetCaption(QStringLiteral("提示"));
  pnlSysTools->SetVisible(false);
  SetClientWidth(600);
  SetClientHeight(210);

  lbl_SRE = new TLabel(this);
  lbl_SRE->SetName(QStringLiteral("lbl_SRE"));
  lbl_SRE->SetParent(this);
  SetHouseFont(lbl_SRE->Font(), -14, 0x333333);
  lbl_SRE->SetTransparent(true);
  lbl_SRE->SetAutoSize(false);
  lbl_SRE->SetWordWrap(true);
  lbl_SRE->SetBounds(30, 62, 550, 80);
  lbl_SRE->SetCaption(
      QStringLiteral("为避免员工通过其他渠道采集的专项附加扣除信息发生未扣、漏扣的情况，建议通\r\n"
                     "过【专项附加扣除信息采集】菜单进行【下载更新】后，再进行【税款计算】。如\r\n"
                     "确实无需下载更新的，请忽略本提示。"));

  chk1 = new TKelCheckBox(this);
  chk1->SetName(QStringLiteral("chk1"));
  chk1->SetParent(pnl_Bottom);
  chk1->SetBounds(20, 16, 120, 24);
  chk1->SetCaption(QStringLiteral("本月不再提示"));
  chk1->SetChecked(false);

  btnSave = new TKelSpeedButton(this);
  btnSave->SetName(QStringLiteral("btnSave"));
  btnSave->SetParent(pnl_Bottom);
  btnSave->SetBounds(492, 12, 88, 30);
  btnSave->SetCaption(QStringLiteral("确定"));
  btnSave->OnClick = [this](TObject* sender) { btnSaveClick(sender); };
}

void Tfrm_ZxfjkcHint::btnSaveClick(TObject*) {
  Guarded(TFailureSite(QStringLiteral("Tfrm_ZxfjkcHint.btnSaveClick")), nullptr, [&] {
    // An unticked box writes nothing, so a flag already stored for the month stays as it was.
    if (chk1->Checked())
      GetUserConfig()->WriteValue(QLatin1String(kZxfjkcHintSection), ZxfjkcHintMonthKey(), QStringLiteral("1"));
  });
  // Stands outside the guarded block, so closing does not depend on how the write went.
  SetModalResult(mrOk);
}

void ShowFrmZxfjkcHintInZCGZXJ() {
  const TLogScope scope(QStringLiteral("ShowFrmZxfjkcHintInZCGZXJ"));
  Guarded(scope, nullptr, [&] {
    // The form gets no owner, so the FreeObject below is what releases it.
    auto* dialog = CreateForm<Tfrm_ZxfjkcHint>(nullptr);
    dialog->ShowModal();
    FreeObject(dialog);
  });
}

}  // namespace Wendle
