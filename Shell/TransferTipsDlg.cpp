/*
 * Builds a fixed notice with two buttons and turns the user's choice into a bool. The constructor
 * sets the text from the static line tables, one label for each part, because a label has a single
 * colour. Each button stores a modal result, and ShowTransferTips takes only mrOk as consent.
 */
#include "TransferTipsDlg.h"

#include "ShellComponents.h"
#include "ShellFormThreads.h"

namespace {

constexpr TColor kTextColor = 0x333333;
// A TColor keeps red in its lowest byte, hence 0xFF at the end.
constexpr TColor kMarkColor = 0x0000FF;  // red

// The text's lines, each of parts shown one after the other; marked parts are red.
struct TTextPart {
  const char* Text;
  bool Marked;
};
// clang-format off
const TTextPart kLine1[] = {{"系统对", false}, {"新、旧税制", true}, {"的申报管理采用", false}, {"独立管理", true},
                            {"模式，即两边的单位信息、人员信息、申报信息等互相独立，互不影", false}};
const TTextPart kLine2[] = {{"响。系统监测到，新税制环境下，您还未采集单位和人员信息，是否自动将旧税制环境下的单位和人员信息迁移", false}};
const TTextPart kLine3[] = {{"到新税制环境中？", false}};
const TTextPart kLine4[] = {{"温馨提示：", true},
                            {"系统只迁移在职（状态为【正常】）的人员，证件类型为：居民身份证、中国护照（境内）、港澳居", false}};
const TTextPart kLine5[] = {{"民来往内地通行证、港澳居民居住证、台湾居民来往大陆通行证、台湾居民居住证、外国护照、外国人永久居留", false}};
const TTextPart kLine6[] = {{"身份证。", false}};
// clang-format on

struct TTextLine {
  const TTextPart* Parts;
  int Count;
  int Top;
};
// Lines of a paragraph are 28 pixels apart (40, 68, 96); the hint starts after a wider step of 44,
// at 140.
const TTextLine kLines[] = {
    {kLine1, std::size(kLine1), 40},  {kLine2, std::size(kLine2), 68},  {kLine3, std::size(kLine3), 96},
    {kLine4, std::size(kLine4), 140}, {kLine5, std::size(kLine5), 168}, {kLine6, std::size(kLine6), 196},
};

}  // namespace

Tfrm_TransferTips::Tfrm_TransferTips(TComponent* owner) : Tfrm_CustomDlgNew(owner) {
  SetClientSize(775, 328);
  SetPosition(poScreenCenter);
  lblSysTitle->SetCaption(QStringLiteral("通知"));
  sbtn_Close->SetVisible(false);

  pnlText = ShellComponent<TPanel>(this, pnl_client, "pnlText");
  pnlText->SetAlign(alClient);
  pnlText->SetBevelOuter(bvNone);
  pnlText->SetColor(clWhite);
  for (const TTextLine& line : kLines) {
    int left = 36;
    for (int i = 0; i < line.Count; ++i) {
      auto* label = new TLabel(this);
      label->SetParent(pnlText);
      SetHouseFont(label->Font(), -14, line.Parts[i].Marked ? kMarkColor : kTextColor);
      label->SetTransparent(true);
      // Placed with no size: the code relies on the label growing to fit its caption. The font is
      // set earlier because the width read below, where the next part starts, depends on it.
      label->SetBounds(left, line.Top, 0, 0);
      label->SetCaption(QString::fromUtf8(line.Parts[i].Text));
      left += label->Width();
    }
  }

  btn_Add = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btn_Add");
  btn_Add->SetButtonKind(TModalButtonKind::mbkOK);
  btn_Add->SetCaption(QStringLiteral("马上迁移"));
  // The two buttons sit around the middle with 24 pixels between them: 775 / 2 is 387, so this one
  // spans 267 to 375 and the other starts at 399.
  btn_Add->SetBounds(775 / 2 - 108 - 12, 6, 108, 32);
  btn_Add->OnClick = [this](TObject*) { SetModalResult(mrOk); };

  btnCancle = ShellComponent<TKelSpeedButton>(this, pnl_bottom, "btnCancle");
  btnCancle->SetButtonKind(TModalButtonKind::mbkCancel);
  btnCancle->SetCaption(QStringLiteral("无需迁移"));
  btnCancle->SetBounds(775 / 2 + 12, 6, 108, 32);
  btnCancle->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

bool ShowTransferTips() {
  auto* tips = CreateShellForm<Tfrm_TransferTips>(nullptr);
  // A form that could not be made counts as a refusal, so nothing is migrated without an answer.
  if (!tips) return false;
  const bool migrate = tips->ShowModal() == mrOk;
  FreeShellForm(tips);
  return migrate;
}
