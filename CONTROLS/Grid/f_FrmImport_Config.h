#pragma once

// How a resident month's rows are made before it is filled: copied from an
// earlier month (mode 1), imported from the standard template (mode 2) or
// generated as zero rows the user completes (mode 3). The caller carries
// the choice out.

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include "Platform/Interface.h"
#include "Platform/UI/Label.h"

class TKelSpeedButton;

// What both option dialogs share: the three options and the buttons.
class TFrm_ImportOptions : public Tfrm_CustomedDlg {
 public:
  TFrm_ImportOptions(TComponent* owner, const QString& zeroCaption);

  uint8_t Mode() const { return FMode; }
  const QString& ResultMonth() const { return FResultMonth; }
  void SetResultMonth(const QString& month) { FResultMonth = month; }
  // The kind's name as the caption; the months that can be copied (one
  // "yyyyMM" a line, the month being filled left out); the copy option is
  // chosen when there is one, else the template import.
  void Prepare(const QString& displayName, const QString& monthsText, const QString& month);
  void ChooseCopy();
  void ChooseImport();
  void ChooseZero();
  // From the kind's manager; a failure is logged and the dialog opens as far as it got.
  virtual void InitImportForm(IInterface* manager, const QString& month) = 0;

  TVandlePanel* pnlTop;
  TKelRadioButton* RBtnLSYF;
  TKelComboBox* cbxExistsYF;
  TLabel* btnHistory;
  TLabel* btnHistory1;
  TKelRadioButton* RBtnImport;
  TKelRadioButton* RBtn0GZ;
  TKelSpeedButton* btnOk;
  TKelSpeedButton* btnBtnClose;

 private:
  void Choose(uint8_t mode);
  void SetOkCaption(const QString& text);
  void OkClick();

  uint8_t FMode = 0;
  QString FResultMonth;
  QStringList FMonthValues;  // parallel to the combo's entries after the prompt
};

class TFrm_ImportConfig : public TFrm_ImportOptions {
 public:
  explicit TFrm_ImportConfig(TComponent* owner);
  // From the wage-and-salary manager.
  void InitImportForm(IInterface* manager, const QString& month) override;
};

// Prepares the dialog from the manager, shows it and frees it; what ShowPromtImp and
// ShowLaborPromtImp share. site names the operation in the log; open, when given,
// holds the dialog while it shows.
bool RunImportOptions(TFrm_ImportOptions* dialog, const QString& site, QString& month, uint8_t& mode,
                      IInterface* manager, TFrm_ImportOptions** open = nullptr);

// The month's rows for the wage-and-salary kind; the manager supports its
// manager interface. True with the month and mode chosen; false with the
// month unchanged and mode 0.
bool ShowPromtImp(QString& month, uint8_t& mode, IInterface* manager);
