#pragma once

// The login's app download dialog: a QR code that leads to the download
// page of the tax authority's mobile app on the web site of the
// installation's configuration.

#include "f_CustomDlgNew.h"

#include "Platform/UI/Image.h"

class Tfrm_DownloadApp : public Tfrm_CustomDlgNew {
 public:
  explicit Tfrm_DownloadApp(TComponent* owner);

  TLabel* lblTitle;
  TImage* imgAPP;
};

// Writes the code of the web site's "/download.html" to "ewm.bmp" in the
// work folder; False (and no file name) when the site is not set or the
// picture cannot be made.
bool GenerateQRCode(QString& fileName);
// Makes the picture and shows the dialog centred on its owner;
// "加载APP二维码失败，请联系服务提供商。" when there is no picture.
void ShowDownloadAppView(TCustomForm* owner);
