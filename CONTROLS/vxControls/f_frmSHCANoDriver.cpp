/*
 * Builds and shows a small notice with a line of text, a sentence containing a link, and an OK
 * button. ShowNoDriver creates the dialog and runs it modally until the button sets the modal
 * result or the title bar closes it.
 */
#include "f_frmSHCANoDriver.h"

#include "CADialogParts.h"
#include "KelSpeedButton.h"

Tfrm_NoDriver::Tfrm_NoDriver(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  cadlg::Frame(this, QStringLiteral("frm_NoDriver"), QStringLiteral("提示信息"), 493, 216);

  lblText = cadlg::Line(this, this, QStringLiteral("lblText"),
                        QStringLiteral("当前插入的CA未检测到驱动程序，请先安装CA驱动程序"), 40, 70);
  TLabel* before =
      cadlg::Line(this, this, QStringLiteral("lblLinkBefore"), QStringLiteral("请您从"), 40, 106, 0x666666);
  // Passing the label before it lets the link follow that text.
  lblLink = cadlg::Link(this, this, QStringLiteral("lblLink"), QStringLiteral("上海市数字证书认证中心"), before,
                        cadlg::kDriverDownloadURL);
  // Starts at the link's right edge, so the sentence stays joined whatever width the link's text
  // takes.
  cadlg::Line(this, this, QStringLiteral("lblLinkAfter"), QStringLiteral("选择对应CA驱动下载。"),
              lblLink->Left() + lblLink->Width(), 106, 0x666666);

  btnSaveSBMS = MakeControl<TKelSpeedButton>(this, pnl_Bottom, QStringLiteral("btnSaveSBMS"), 385, 12, 88, 30);
  btnSaveSBMS->SetCaption(QStringLiteral("确定"));
  btnSaveSBMS->OnClick = [this](TObject*) { SetModalResult(mrOk); };
}

bool ShowNoDriver() {
  const auto dialog = cadlg::NewDialog<Tfrm_NoDriver>();
  dialog->ShowModal();
  return true;
}
