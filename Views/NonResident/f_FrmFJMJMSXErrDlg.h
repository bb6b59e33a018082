#pragma once

// The dialog of invalid reduction summaries after an import: persons who
// filled in reduction matters without a reduction amount (or tax-free
// income) to go with them, with "立即清除" to delete their matters. One
// dialog serves the process.

#include "Business/NonResident/Declare/f_Kel_FJM_JMXXItemIntf.h"
#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

class TVirtualStringTree;

class TfrmJMSXErrDlg : public Tfrm_CustomedDlg {
 public:
  explicit TfrmJMSXErrDlg(TComponent* owner);
  ~TfrmJMSXErrDlg() override;

  void FormShow(TObject* sender);
  void btnClearClick(TObject* sender);
  void btnCancelClick(TObject* sender);

  IntfPtr<IKel_FJM_JMSummarys> Summaries;
  TVirtualStringTree* VSTErrInfo = nullptr;
  TControl* btnClear = nullptr;
  TControl* btnCancel = nullptr;

  // The process's dialog; none before the first showing or once it is gone.
  static TfrmJMSXErrDlg* Instance();

 private:
  void CellText(int row, int column, QString& text);
};
