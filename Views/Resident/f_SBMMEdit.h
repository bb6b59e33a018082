#pragma once

// The declaration password dialog ("请输入申报密码"): asks for the password
// the tax office checks before it hands out the agent's insurance records.
// It only collects the text; it neither checks nor keeps it.

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include <QString>

class TKelEdit;
class TKelSpeedButton;
class TLabel;

namespace Wendle {

class TFrm_SBMMEdit : public Tfrm_CustomedDlg {
 public:
  explicit TFrm_SBMMEdit(TComponent* owner);
  void BeforeDestruction() override;

  void btnOkClick(TObject* sender);
  void btnCancelClick(TObject* sender);

  TLabel* lblSbmm = nullptr;
  TKelEdit* edtSbmm = nullptr;
  TKelSpeedButton* btnOk = nullptr;
  TKelSpeedButton* btnCancel = nullptr;
};

// Shows the dialog modally: 1 when the user confirmed, with the typed text
// trimmed in password; any other result (2 for "取消") leaves password as it was.
int ShowSBMMEdit(QString& password);

// The password's MD5 digest as 32 lower-case hexadecimal characters: the
// only form in which a typed declaration password leaves the view.
QString DeclarePasswordDigest(const QString& password);

}  // namespace Wendle
