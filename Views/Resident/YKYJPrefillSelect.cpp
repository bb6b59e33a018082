// The prefill's confirmation dialog.

#include "YKYJPrefillSelect.h"

#include "YKYJViewParts.h"
#include "f_ZXFJKCPublic.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/UIApplication.h"

#include <memory>

namespace Wendle {

namespace {

// Builds and runs a modal confirmation whose confirm button stays disabled until a box is ticked.
// ShowYKYJSelect presets the range from the caller's scope, shows the dialog and, on mrOk alone,
// writes the chosen range back. The tick is enforced through the button's enabled state, the range
// by the button's handler. The text lines are rows of labels laid side by side, one of which acts
// as a link that starts a download without ending the dialog.
constexpr TColor kTextColor = 0x333333;
constexpr TColor kWarnColor = 0x2020D0;
// Also a marker: LineOf hands back the label drawn in this colour as the link, so a line that asks
// for a link needs one part with it.
constexpr TColor kLinkColor = 0xD07A1E;

// The labels of one line, side by side from the left; the last one's right edge.
int LineOf(TComponent* owner, TWinControl* parent, int left, int top,
           std::initializer_list<std::pair<const char16_t*, TColor>> parts, TLabel** link = nullptr) {
  int x = left;
  for (const auto& [text, color] : parts) {
    TLabel* label = MakeLabel(owner, parent, "", 14, color);
    label->SetCaption(QString::fromUtf16(text));
    label->SetBounds(x, top, label->Width(), label->Height());
    if (link && color == kLinkColor) *link = label;
    // The next label starts at this one's right edge, so the parts read as one sentence despite
    // their different colours.
    x += label->Width();
  }
  return x;
}

}  // namespace

Tfrm_YKYJSelect::Tfrm_YKYJSelect(TComponent* owner) : Tfrm_CustomedDlg(owner) {
  SetName(QStringLiteral("frm_YKYJSelect"));
  SetCaption(QStringLiteral("提示"));
  lblSysTitle->SetCaption(QStringLiteral("提示"));
  SetClientWidth(560);
  SetClientHeight(330);
  TPanel* client = MakePanel(this, this, "pnlClient", alClient);
  LineOf(this, client, 30, 20,
         {{u"本税款所属期已计税并据以发放工资的，请勿重新预填，", kWarnColor}, {u"避免因专", kWarnColor}});
  LineOf(this, client, 30, 44, {{u"项附加扣除信息变化导致重新计算的税款与此前代扣税款不一致。", kWarnColor}});
  LineOf(this, client, 30, 80,
         {{u"温馨提示：", kTextColor}, {u"请确认系统中的专项附加扣除采集信息已采集完毕。", kTextColor}});
  // lblDownload is set through the last argument and used right after, so the middle part must
  // keep kLinkColor or the pointer stays null.
  LineOf(this, client, 30, 104,
         {{u"可点击", kTextColor}, {u"下载更新", kLinkColor}, {u"从税务局端下载其他渠道采集的信息。", kTextColor}},
         &lblDownload);
  lblDownload->SetName(QStringLiteral("lblDownload"));
  lblDownload->SetCursor(crHandPoint);
  lblDownload->Font()->SetStyle(TFontStyles(fsUnderline));
  lblDownload->OnClick = [this](TObject* sender) { lblDownloadClick(sender); };
  const int rangeRight = LineOf(this, client, 30, 144, {{u"预填人员范围：", kTextColor}});
  rbfw1 = Make<TKelRadioButton>(this, client, "rbfw1");
  rbfw1->SetCaption(QStringLiteral("所有人员"));
  // Both choices are placed from the end of the prompt: this one covers 10 to 120 past it and
  // rbfw2 130 to 240, so they shift along if the prompt changes.
  rbfw1->SetBounds(rangeRight + 10, 140, 110, 24);
  rbfw2 = Make<TKelRadioButton>(this, client, "rbfw2");
  rbfw2->SetCaption(QStringLiteral("选中人员"));
  rbfw2->SetBounds(rangeRight + 130, 140, 110, 24);
  rbfw1->SetChecked(true);
  cbEnter = Make<TKelCheckBox>(this, client, "cbEnter");
  cbEnter->SetCaption(QStringLiteral("我确认需要进行自动预填"));
  cbEnter->SetBounds(30, 184, 260, 24);
  cbEnter->OnClick = [this](TObject* sender) { cbEnterClick(sender); };
  btnCanle = MakeDialogButton(this, pnl_Bottom, "btnCanle", QStringLiteral("取消"), {560 - 108, 12, 560 - 20, 44},
                              [this](TObject* sender) { btnCanleClick(sender); });
  btnEnter = MakeDialogButton(
      this, pnl_Bottom, "btnEnter", QStringLiteral("确认"), {560 - 208, 12, 560 - 120, 44},
      [this](TObject* sender) { btnEnterClick(sender); }, true);
  // Called by hand to bring btnEnter in line with the unticked box, as no click has happened yet.
  // It must follow the creation of btnEnter, which the handler uses.
  cbEnterClick(cbEnter);
}

void Tfrm_YKYJSelect::cbEnterClick(TObject*) { btnEnter->SetEnabled(cbEnter->Checked()); }

void Tfrm_YKYJSelect::btnEnterClick(TObject*) {
  if (!rbfw1->Checked() && !rbfw2->Checked()) {
    GetUIService()->ShowInfo(QStringLiteral("请选择本次自动预填的人员范围。"), QString());
    return;
  }
  SetModalResult(mrOk);
}

void Tfrm_YKYJSelect::btnCanleClick(TObject*) { SetModalResult(mrCancel); }

void Tfrm_YKYJSelect::lblDownloadClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_YKYJSelect.lblDownloadClick"));
  Guarded(scope, nullptr, [&] { ShowXiaZZxfjkc(); });
}

int ShowYKYJSelect(int32_t& scope, int32_t& confirmed, QString& message) {
  message.clear();
  std::unique_ptr<Tfrm_YKYJSelect, TFreeForm> dialog(CreateForm<Tfrm_YKYJSelect>(UIApplication().Owner()));
  // The constructor has already checked rbfw1, so only scope 2 needs handling. The value is read
  // here and must be set by the caller beforehand.
  if (scope == 2) dialog->rbfw2->SetChecked(true);
  // Anything but mrOk leaves scope and confirmed as the caller passed them.
  if (dialog->ShowModal() != mrOk) return 2;
  scope = dialog->rbfw1->Checked() ? 1 : 2;
  confirmed = 1;
  return 1;
}

}  // namespace Wendle
