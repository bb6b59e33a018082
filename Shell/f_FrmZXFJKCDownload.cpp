/*
 * Downloads the deductions after the user has ticked the notice's check box. The constructor
 * builds the notice, the box and the button; DoShow and chkEnterClick make the button follow the
 * box. btnEnterClick locks the button, runs the certificate check, the download and the result
 * window in that order, and then sets the button by the box again.
 */
#include "f_FrmZXFJKCDownload.h"

#include "ShellComponents.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "CONTROLS/vxControls/f_DKDJPublics.h"
#include "CONTROLS/vxControls/f_FrmSHCAPrivateKeyInput.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/ZXFJKCCategoryManagerIntf.h"

namespace {

// The last page the export made.
TFrm_ZXFJKCDownload* gZXFJKCDownload = nullptr;

// TColor keeps red in the lowest byte, so 0x0000FF is red and not blue.
constexpr TColor kText = 0x333333;
constexpr TColor kMarked = 0x0000FF;

}  // namespace

TFrm_ZXFJKCDownload::TFrm_ZXFJKCDownload(TComponent* owner) : Tfrm_CustomEx(owner) {
  SetCaption(QStringLiteral("专项附加扣除下载"));
  ModuleToolbar->SetVisible(false);
  pnlMain = ShellPanel(this, this, "pnlMain");
  pnlMain->SetAlign(alClient);
  // The notice: plain parts in the text colour, the words to heed marked.
  const struct {
    const char* text;
    bool marked;
    // False puts the part directly behind the previous one on the same line.
    bool newLine;
  } parts[14] = {
      {"注意事项：", false, true},
      {"1：该功能是从", false, true},
      {"税务局端", true, false},
      {"下载更新当前系统", false, false},
      {"所有员工", true, false},
      {"的专项附加扣除信息；", false, false},
      {"2：信息下载存在", false, true},
      {"一至三天", true, false},
      {"的延迟，如下载不到请", false, false},
      {"隔天", true, false},
      {"重试；", false, false},
      {"3：当前采集来源为", false, true},
      {"【纳税人】", true, false},
      {"的信息将以本次下载的为准。", false, false},
  };
  // Four parts start a line, and each adds 32 before placing, so the lines lie at 36, 68, 100 and
  // 132. The check box then lands at 176 and the button at 216.
  int left = 40;
  int top = 4;
  for (int i = 0; i < 14; ++i) {
    auto* label = new TLabel(this);
    label->SetName(QStringLiteral("lb%1").arg(i + 1));
    label->SetParent(pnlMain);
    SetHouseFont(label->Font(), -14, parts[i].marked ? kMarked : kText);
    label->SetTransparent(true);
    label->SetCaption(QString::fromUtf8(parts[i].text));
    if (parts[i].newLine) {
      left = i == 0 ? 40 : 56;
      top += 32;
    }
    // The width is read only after font and caption are set, since the next part begins where this
    // one ends.
    label->SetBounds(left, top, label->Width(), label->Height());
    left += label->Width();
    lb[i] = label;
  }
  chkEnter = ShellComponent<TKelCheckBox>(this, pnlMain, "chkEnter");
  chkEnter->SetCaption(QStringLiteral("我已清楚上述提醒内容，确认要下载更新。"));
  chkEnter->SetBounds(40, top + 44, 360, 24);
  chkEnter->OnClick = [this](TObject* s) { chkEnterClick(s); };
  btnEnter = ShellComponent<TKelSpeedButton>(this, pnlMain, "btnEnter");
  btnEnter->SetButtonKind(TModalButtonKind::mbkOK);
  btnEnter->SetCaption(QStringLiteral("确认"));
  btnEnter->SetBounds(40, top + 84, 100, 32);
  btnEnter->OnClick = [this](TObject* s) { btnEnterClick(s); };
}

void TFrm_ZXFJKCDownload::DoShow() {
  Tfrm_CustomEx::DoShow();
  btnEnter->SetEnabled(chkEnter->Checked());
}

void TFrm_ZXFJKCDownload::chkEnterClick(TObject*) { btnEnter->SetEnabled(chkEnter->Checked()); }

void TFrm_ZXFJKCDownload::btnEnterClick(TObject*) {
  const TLogScope scope(QStringLiteral("TFrm_ZXFJKCDownload.btnEnterClick"));
  // Disabled before the work starts so that a second click cannot begin another download
  // meanwhile.
  btnEnter->SetEnabled(false);
  Guarded(scope, nullptr, [&] {
    // A failed check has told the user why.
    if (!DoCaVerify()) return;
    QString params;
    GetBaseFuncs()->SetParamValue(params, QStringLiteral("QL"), QStringLiteral("1"));
    const IntfPtr<IKel_ZXFJKC_CategoryManager> deductions = Kel_ZXFJKC_CategoryManager();
    // The temporary progress view lives until the end of this statement, which keeps the raw
    // pointer valid during the call.
    deductions->DownloadZXFJKC(params, GetUIService()->NewProgressView().get());
    ShowResultInfo(QStringLiteral("下载结果"), deductions->GetErrorInfo().get(), QStringLiteral("关闭"));
  });
  // Stands outside the lambda so that it also runs after a failed certificate check, whose return
  // leaves the lambda only.
  btnEnter->SetEnabled(chkEnter->Checked());
}

void ShowDownLoadZXFJKC(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  gZXFJKCDownload = EmbedSettingsPage<TFrm_ZXFJKCDownload>("ShowDownLoadZXFJKC", application, parent);
}
