/*
 * Offers the choice between a template import and zero rows by trimming an existing options
 * dialog. The constructor hides the top panel, rearranges the two choices and wraps their click
 * handlers. InitImportForm then supplies the month and the kind's name, and ShowPromtImp passes
 * the form and the shared dialog pointer to RunImportOptions.
 */
#include "f_FrmFJMImport_Config.h"

#include "FJMKindName.h"

#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "CONTROLS/vxControls/KelSpeedButton.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Exceptions.h"

namespace f_FrmFJMImport_Config {

namespace {

// The one dialog open.
TFrm_ImportOptions*& OpenDialog() {
  static TFrm_ImportOptions* dialog = nullptr;
  return dialog;
}

}  // namespace

TFrm_ImportConfig::TFrm_ImportConfig(TComponent* owner)
    : TFrm_ImportOptions(owner, QStringLiteral("  生成零工资记录，用户手工修改")) {
  // Without the copy option the two choices move up into its place.
  pnlTop->Hide();
  RBtnImport->SetTop(80);
  RBtn0GZ->SetTop(120);
  SetClientHeight(230);
  btnOk->SetBounds(btnBtnClose->Left() - 12 - 112, btnBtnClose->Top(), 112, btnBtnClose->Height());
  const auto import = RBtnImport->OnClick;
  // The inherited handler runs first, so any bounds it gives the OK button are overridden
  // afterwards.
  RBtnImport->OnClick = [this, import](TObject* sender) {
    import(sender);
    KeepOkButton();
  };
  const auto zero = RBtn0GZ->OnClick;
  RBtn0GZ->OnClick = [this, zero](TObject* sender) {
    zero(sender);
    KeepOkButton();
  };
}

void TFrm_ImportConfig::KeepOkButton() {
  // The button ends 12 pixels before the close button: with that one at 400 it spans 276 to 388.
  btnOk->SetBounds(btnBtnClose->Left() - 12 - 112, btnBtnClose->Top(), 112, btnBtnClose->Height());
}

void TFrm_ImportConfig::InitImportForm(IInterface* manager, const QString& month) {
  const TLogScope scope(QStringLiteral("TFrm_ImportConfig.InitImportForm"));
  SetResultMonth(month);
  Guarded(scope, nullptr, [&] {
    const IntfPtr<IKel_FJM_TaxItemManager> kind = IntfPtr<IInterface>(manager).As<IKel_FJM_TaxItemManager>();
    if (!kind) throw Exception(QStringLiteral("不是非居民所得项目的管理接口"));
    Prepare(FJMKindName(kind.get()), QString(), month);
    pnlTop->Hide();
    // Calling the handler directly goes through the wrapper too, so the preset choice takes the
    // same path as a click.
    RBtnImport->OnClick(RBtnImport);
  });
}

bool ShowPromtImp(QString& month, uint8_t& mode, IKel_FJM_TaxItemManager* manager) {
  return RunImportOptions(CreateForm<TFrm_ImportConfig>(nullptr), QStringLiteral("ShowPromtImp"), month, mode, manager,
                          &OpenDialog());
}

}  // namespace f_FrmFJMImport_Config
