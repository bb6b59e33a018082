/*
 * Lets the user choose between two payment modes and stores the choice under the current company.
 * PayTaxModel reads the setting, DoShow puts it on the two radio panels, a click only moves the
 * selection, and tbtSaveClick writes it and switches the menus to match. Between showing and
 * saving, FModel holds the stored mode and not the one selected on screen.
 */
#include "f_frmPayTaxModelSet.h"

#include "ModePanels.h"

#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Business/Senior/Dunmere/MenuManagerIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/KjywrInfoIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/SysConfigIntf.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"

namespace {

// The last page the export made.
Tfrm_PayTaxModelSet* gPayTaxModelSet = nullptr;

const QString kModelKey = QStringLiteral("PayTaxModel");
// These two texts are what gets stored, so a changed spelling would no longer match settings
// already saved.
const QString kAgreement = QStringLiteral("SFXY");
const QString kBankVoucher = QStringLiteral("YHD");

// Reading and writing both take their section from here, which is how a saved mode is found again
// for the same company. Without a current company both use an empty section name.
QString CompanySection() {
  const IntfPtr<IKjywrInfo> company = GetCurrentKjywr();
  return company ? company->GetKJYWRBM() : QString();
}

}  // namespace

QString PayTaxModel() {
  // The one default of the client: the tax-payment manager reads it the same way.
  const QString model = GetUserConfig()->ReadValue(CompanySection(), kModelKey, kAgreement).trimmed();
  // Covers a stored value of blanks, which trimming leaves empty: "  " gives "SFXY" and " YHD "
  // gives "YHD". Any other text is returned as it stands, so a caller may see a value that is
  // neither of the two.
  return model.isEmpty() ? kAgreement : model;
}

Tfrm_PayTaxModelSet::Tfrm_PayTaxModelSet(TComponent* owner) : Tfrm_CustomEx(owner) {
  SetCaption(QStringLiteral("缴款模式设置"));
  tbtSave = SettingsToolButton(this, "tbtSave", QStringLiteral("保存"), 10);
  tbtSave->OnClick = [this](TObject* s) { tbtSaveClick(s); };
  TTabSheet* sheet = SettingsSheet(this, QStringLiteral("缴税模式设置"));
  lbl1 = SettingsCaption(this, sheet, QStringLiteral("请选择适合贵单位的缴款方式"), 8);
  lbl1->SetName(QStringLiteral("lbl1"));
  lbl1->SetLeft(30);
  const TModeChoice agreement =
      MakeModeChoice(this, sheet, "pnlSFXY", "rbSFXY", QStringLiteral("三方协议缴款（推荐）"), 44, 96);
  pnlSFXY = agreement.Panel;
  rbSFXY = agreement.Radio;
  ModeNotice(
      this, pnlSFXY, "lblSFXY",
      QStringLiteral("若贵单位已和税局、银行签订了《委托银行代缴税款协议书》，请选择【三方协议缴款】方式。本模式下完成"
                     "申报并获取反馈后，请点击【网上缴款】——【税款缴纳】菜单，查询到需要缴款的记录后，点击【立即"
                     "缴款】按钮即可完成税款缴纳。"),
      40, 50);
  const TModeChoice voucher =
      MakeModeChoice(this, sheet, "pnlYHD", "rbYHD", QStringLiteral("“银行端查询缴税凭证”缴款"), 152, 130);
  pnlYHD = voucher.Panel;
  rbYHD = voucher.Radio;
  ModeNotice(
      this, pnlYHD, "lblYHD",
      QStringLiteral("本缴款模式下，完成申报并获取反馈后，请点击【打印缴税凭证】菜单，查询到需要缴款的记录后，点击【"
                     "打印银行端查询缴税凭证】按钮打印出缴税凭证，携带该凭证到税局指定的银行柜台进行税款缴纳。"),
      40, 50);
  ModeNotice(
      this, pnlYHD, "lblYHDWarn",
      QStringLiteral("注意：本缴款模式下，已打印缴款凭证而未完成缴款前，请不要切换缴款方式，否则将无法完成缴款。"), 94,
      30, 0x0000FF);
  // Connected last, because each handler uses the panels and radio buttons of both modes and these
  // must exist before a click can arrive.
  rbSFXY->OnClick = [this](TObject* s) { rbSFXYClick(s); };
  rbYHD->OnClick = [this](TObject* s) { rbYHDClick(s); };
}

void Tfrm_PayTaxModelSet::DoShow() {
  Tfrm_CustomEx::DoShow();
  const TLogScope scope(QStringLiteral("Tfrm_PayTaxModelSet.FormShow"));
  Guarded(scope, nullptr, [&] {
    FModel = PayTaxModel();
    // Only the agreement is tested for, so an unknown stored value shows as the bank voucher, and
    // saving then replaces it with "YHD".
    if (FModel == kAgreement)
      ChooseMode({pnlSFXY, rbSFXY}, {pnlYHD, rbYHD});
    else
      ChooseMode({pnlYHD, rbYHD}, {pnlSFXY, rbSFXY});
  });
}

void Tfrm_PayTaxModelSet::rbSFXYClick(TObject*) {
  // Acts only for the button that is now checked; an event that finds it unchecked must not move
  // the selection back to its panel.
  if (rbSFXY->Checked()) ChooseMode({pnlSFXY, rbSFXY}, {pnlYHD, rbYHD});
}

void Tfrm_PayTaxModelSet::rbYHDClick(TObject*) {
  if (rbYHD->Checked()) ChooseMode({pnlYHD, rbYHD}, {pnlSFXY, rbSFXY});
}

void Tfrm_PayTaxModelSet::tbtSaveClick(TObject*) {
  const TLogScope scope(QStringLiteral("Tfrm_PayTaxModelSet.tbtSaveClick"));
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IMenuManager> menus = MenuManager();
    const auto code = [&](const char* number) { return menus->AddCodePrefix(QString::fromLatin1(number)); };
    // The radio buttons hold the new choice, as clicks do not touch FModel. If neither were
    // checked, the voucher would be saved.
    FModel = rbSFXY->Checked() ? kAgreement : kBankVoucher;
    GetUserConfig()->WriteValue(CompanySection(), kModelKey, FModel);
    // The two branches set the same three menu entries to opposite states, so switching there and
    // back restores the menu. An entry added to one branch needs its counterpart in the other, or
    // it keeps the state of the former mode.
    if (FModel == kAgreement) {
      menus->HideMenu(code("104-04-03-00-00"));
      menus->ShowMenu(code("300-07-01-00-00"));
      menus->ShowMenu(code("104-04-02-00-00"));
    } else {
      menus->HideMenu(code("300-07-01-00-00"));
      menus->HideMenu(code("104-04-02-00-00"));
      menus->ShowMenu(code("104-04-03-00-00"));
    }
    GetUIService()->ShowInfo(QStringLiteral("修改成功！"), QString());
  });
}

void ShowPayTaxModeSet(HWND application, HWND parent, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  gPayTaxModelSet = EmbedSettingsPage<Tfrm_PayTaxModelSet>("ShowPayTaxModeSet", application, parent);
}
