/*
 * Offers the mobile app by QR code: the picture is written to disk first, and the dialog is built
 * only once that file exists. ShowDownloadAppView drives the steps, GenerateQRCode supplies the
 * file name, and the form itself only lays out the title and the image. Standard exceptions end in
 * the log and do not reach the caller.
 */
#include "DownloadAppDlg.h"

#include "QRCodeBitmap.h"
#include "ShellComponents.h"
#include "ShellFormThreads.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/SubAppInfoIntf.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

#include "Platform/Exceptions.h"

#include <QFile>

Tfrm_DownloadApp::Tfrm_DownloadApp(TComponent* owner) : Tfrm_CustomDlgNew(owner) {
  SetClientSize(360, 314);
  SetPosition(poOwnerFormCenter);
  lblSysTitle->SetCaption(QStringLiteral("下载手机App"));
  pnl_bottom->SetVisible(false);

  lblTitle = ShellComponent<TLabel>(this, pnl_client, "lblTitle");
  SetHouseFont(lblTitle->Font(), -14, 0x333333);
  lblTitle->SetTransparent(true);
  lblTitle->SetCaption(QStringLiteral("扫描二维码，下载个人所得税App"));
  lblTitle->SetTop(24);
  // The caption and font come first because the width depends on them; a label 200 wide lands at
  // (358 - 200) / 2 = 79.
  lblTitle->SetLeft((358 - lblTitle->Width()) / 2);

  imgAPP = ShellComponent<TImage>(this, pnl_client, "imgAPP");
  imgAPP->SetBounds(100, 64, 160, 160);
  imgAPP->SetStretch(true);
}

bool GenerateQRCode(QString& fileName) {
  // Cleared before anything can fail, so that False goes with an empty name; it is filled in only
  // after the picture is written.
  fileName.clear();
  try {
    const QString site = GetSysConfig()->GetWebSiteURL().trimmed();
    if (site.isEmpty()) return false;
    const QString file = GetSubAppInfo()->GetWorkPath() + QStringLiteral("ewm.bmp");
    if (!WriteQRCodeBitmap(site + QStringLiteral("/download.html"), file)) return false;
    fileName = file;
    return true;
  } catch (const std::exception& e) {
    LogMessage(QStringLiteral("[GenerateQRCode]") + ExceptionMessage(std::current_exception()) +
               QStringLiteral("生成二维码异常。"));
    return false;
  }
}

void ShowDownloadAppView(TCustomForm* owner) {
  try {
    QString file;
    if (!GenerateQRCode(file) || !QFile::exists(file)) {
      GetUIService()->ShowInfo(QStringLiteral("加载APP二维码失败，请联系服务提供商。"), QString());
      return;
    }
    auto* dialog = CreateShellForm<Tfrm_DownloadApp>(owner);
    if (!dialog) return;
    dialog->pnl_Titile->Picture()->Clear();
    dialog->imgAPP->Picture()->LoadFromFile(file);
    dialog->ShowModal();
    FreeShellForm(dialog);
  } catch (const std::exception&) {
    LogMessage(QStringLiteral("[ShowDownloadAppView]") + ExceptionMessage(std::current_exception()));
  }
}
