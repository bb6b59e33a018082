/*
 * Builds and runs a modal dialog that asks how a month's rows are to be made and hands back a
 * month and a mode. RunImportOptions drives it: InitImportForm reaches Prepare, which fills the
 * month list and preselects an option, then ShowModal runs and the answer is read before the
 * dialog is freed. Each option click goes through Choose, which keeps FMode, the radio buttons and
 * the OK button's text in step. FResultMonth starts as the month being filled, and OkClick
 * replaces it only when copying.
 */
#include "f_FrmImport_Config.h"

#include "CONTROLS/vxControls/ControlMaking.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"

#include "Common/Framework/BaseFuncsIntf.h"
#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/TraceHelpers.h"
#include "Common/Framework/UIServiceIntf.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"

#include <QRegularExpression>

namespace {

// Entry 0 of the month list, so a chosen month has an index of 1 or more.
const QString kChoose = QStringLiteral("－请选择－");
const QString kGenerate = QStringLiteral("立即生成数据");

// The one wage-and-salary dialog open.
TFrm_ImportOptions*& OpenDialog() {
  // Filled by RunImportOptions while the dialog shows and set back to null before the dialog is
  // freed, so it does not dangle.
  static TFrm_ImportOptions* dialog = nullptr;
  return dialog;
}

}  // namespace

// The copy option, its month list and its hint all sit on pnlTop, so Prepare can hide them
// together by hiding that panel.
TFrm_ImportOptions::TFrm_ImportOptions(TComponent* owner, const QString& zeroCaption) : Tfrm_CustomedDlg(owner) {
  SetClientWidth(460);
  SetClientHeight(300);
  pnlTop = MakeControl<TVandlePanel>(this, this, QStringLiteral("pnlTop"), 0, 60, 460, 76);
  pnlTop->SetBevelOuter(bvNone);
  pnlTop->SetColor(clWhite);
  pnlTop->SetBorderLineWidth(0);
  RBtnLSYF = MakeControl<TKelRadioButton>(this, pnlTop, QStringLiteral("RBtnLSYF"), 40, 10, 130, 24);
  RBtnLSYF->SetCaption(QStringLiteral("  复制历史数据"));
  RBtnLSYF->OnClick = [this](TObject*) { ChooseCopy(); };
  cbxExistsYF = MakeControl<TKelComboBox>(this, pnlTop, QStringLiteral("cbxExistsYF"), 180, 6, 200, 30);
  btnHistory = MakeControl<TLabel>(this, pnlTop, QStringLiteral("btnHistory"), 60, 46, 300, 20);
  btnHistory->SetCaption(QStringLiteral("         暂无历史月份数据无法复制"));
  btnHistory->Font()->SetColor(RGB(0x99, 0x99, 0x99));
  // The icon over the hint's leading blanks.
  btnHistory1 = MakeControl<TLabel>(this, pnlTop, QStringLiteral("btnHistory1"), 60, 46, 16, 20);
  btnHistory1->SetCaption(QStringLiteral("ⓘ"));
  btnHistory1->Font()->SetColor(RGB(0xF5, 0x9A, 0x23));
  RBtnImport = MakeControl<TKelRadioButton>(this, this, QStringLiteral("RBtnImport"), 40, 150, 200, 24);
  RBtnImport->SetCaption(QStringLiteral("  标准模板导入"));
  RBtnImport->OnClick = [this](TObject*) { ChooseImport(); };
  RBtn0GZ = MakeControl<TKelRadioButton>(this, this, QStringLiteral("RBtn0GZ"), 40, 190, 300, 24);
  RBtn0GZ->SetCaption(zeroCaption);
  RBtn0GZ->OnClick = [this](TObject*) { ChooseZero(); };
  btnBtnClose = MakeControl<TKelSpeedButton>(this, pnl_Bottom, QStringLiteral("btnBtnClose"), 352, 12, 88, 32);
  btnBtnClose->SetCaption(QStringLiteral("取消"));
  btnBtnClose->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
  btnOk = MakeControl<TKelSpeedButton>(this, pnl_Bottom, QStringLiteral("btnOk"), 252, 12, 88, 32);
  btnOk->OnClick = [this](TObject*) { OkClick(); };
  // Must come after both buttons are made: it sizes btnOk and places it relative to btnBtnClose.
  SetOkCaption(kGenerate);
}

void TFrm_ImportOptions::Prepare(const QString& displayName, const QString& monthsText, const QString& month) {
  SetCaption(displayName);
  lblSysTitle->SetCaption(displayName);
  lblSysTitle->SetWidth(std::max(lblSysTitle->Width(), 300));
  cbxExistsYF->Items()->Clear();
  cbxExistsYF->Items()->Add(kChoose);
  FMonthValues.clear();
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  const QString pattern = QStringLiteral("yyyy年MM月");
  // Months are compared in this display form, the same one the list shows.
  const QString filling = funcs->FormatDate(month, pattern);
  for (const QString& line : monthsText.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
    const QString value = line.trimmed();
    const QString shown = funcs->FormatDate(value, pattern);
    // A line with no display form, or one that shows as the month being filled, is skipped in both
    // lists, so entry i + 1 still belongs to FMonthValues[i].
    if (shown.isEmpty() || shown == filling) continue;
    cbxExistsYF->Items()->Add(shown);
    FMonthValues << value;
  }
  if (!FMonthValues.isEmpty()) {
    pnlTop->Show();
    // Entry 0 is the prompt, so 1 is the first real month.
    cbxExistsYF->SetItemIndex(1);
    ChooseCopy();
  } else {
    pnlTop->Hide();
    ChooseImport();
  }
  // The import and zero options return this month unchanged; only a confirmed copy overwrites it.
  FResultMonth = month;
}

// The copy button's parent is pnlTop and the other two sit on the form, so all three are set here
// to keep exactly one checked.
void TFrm_ImportOptions::Choose(uint8_t mode) {
  FMode = mode;
  RBtnLSYF->SetChecked(mode == 1);
  RBtnImport->SetChecked(mode == 2);
  RBtn0GZ->SetChecked(mode == 3);
  btnHistory->SetVisible(mode == 1);
  btnHistory1->SetVisible(mode == 1);
  SetOkCaption(mode == 2 ? QStringLiteral("导入") : kGenerate);
}

void TFrm_ImportOptions::ChooseCopy() { Choose(1); }
void TFrm_ImportOptions::ChooseImport() { Choose(2); }
void TFrm_ImportOptions::ChooseZero() { Choose(3); }

void TFrm_ImportOptions::SetOkCaption(const QString& text) {
  btnOk->SetCaption(text);
  // Going through bsCustom makes the step to bsSmall a change of value even when bsSmall was
  // already set.
  if (text.size() < 3) {
    btnOk->SetButtonSize(bsCustom);
    btnOk->SetButtonSize(bsSmall);
  } else {
    // Six characters at a font height of 14 give 6 * 14 + 24 = 108. The height is taken as a
    // magnitude because it can be negative.
    btnOk->SetWidth(static_cast<int>(text.size()) * std::abs(btnOk->Font()->Height()) + 24);
  }
  // Keeps a gap of 12 before the cancel button whatever the width: 352 - 12 - 108 = 232.
  btnOk->SetLeft(btnBtnClose->Left() - 12 - btnOk->Width());
}

void TFrm_ImportOptions::OkClick() {
  // The month to copy is the one chosen when confirming.
  if (FMode == 1) {
    const int index = cbxExistsYF->ItemIndex();
    // Index 0 is the prompt and -1 means no entry. Returning without a modal result keeps the
    // dialog open.
    if (index < 1 || index > FMonthValues.size()) {
      GetUIService()->ShowInfo(QStringLiteral("请选择需要复制的月份。"), QStringLiteral("提示"));
      return;
    }
    // Keeps the text before the first "="; a line without one is taken whole.
    FResultMonth = FMonthValues[index - 1].section(u'=', 0, 0);
  }
  SetModalResult(mrOk);
}

// --- the wage-and-salary kind

TFrm_ImportConfig::TFrm_ImportConfig(TComponent* owner)
    : TFrm_ImportOptions(owner, QStringLiteral("  生成零工资记录，用户手工修改")) {}

void TFrm_ImportConfig::InitImportForm(IInterface* manager, const QString& month) {
  const TLogScope scope(QStringLiteral("TFrm_ImportConfig.InitImportForm"));
  // A preparation that fails keeps the given month, so that confirming never hands back an empty one.
  SetResultMonth(month);
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_YKYJ_TaxItemManagerGZXJ> kind = IntfPtr<IInterface>(manager).As<IKel_YKYJ_TaxItemManagerGZXJ>();
    if (!kind) throw Exception(QStringLiteral("不是工资薪金的管理接口"));
    Prepare(kind->GetDisplayName(), kind->GetMonthsWithData(), month);
  });
}

bool RunImportOptions(TFrm_ImportOptions* dialog, const QString& site, QString& month, uint8_t& mode,
                      IInterface* manager, TFrm_ImportOptions** open) {
  const TLogScope scope(site);
  // Set first, so a cancel or a failure returns mode 0; month is written only on OK.
  mode = 0;
  // Handed to Guarded and also called at the end of the body. The caller's pointer is cleared
  // before the dialog goes.
  const auto release = [&] {
    if (open) *open = nullptr;
    FreeObject(dialog);
  };
  return Guarded(site, nullptr, false, release, [&] {
    if (open) *open = dialog;
    dialog->InitImportForm(manager, month);
    const bool ok = dialog->ShowModal() == mrOk;
    if (ok) {
      // Copied out before release, which destroys the dialog holding them.
      month = dialog->ResultMonth();
      mode = dialog->Mode();
    }
    release();
    return ok;
  });
}

bool ShowPromtImp(QString& month, uint8_t& mode, IInterface* manager) {
  return RunImportOptions(CreateForm<TFrm_ImportConfig>(nullptr), QStringLiteral("ShowPromtImp"), month, mode, manager,
                          &OpenDialog());
}
