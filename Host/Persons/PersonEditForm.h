#pragma once

// The host's person dialog: one person of the current company, new or
// stored, with the fields of the person collection. Saving checks field by
// field in the dialog's order; a refusal shows its balloon on the field and
// saves nothing.

#include "PersonFields.h"

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelErrorHint.h"
#include "CONTROLS/vxControls/f_frmCustomedDlg.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"

#include "Common/Framework/TaxNsrManagerIntf.h"

#include <QHash>

// Apart from the view's tree grid: the two name the same layout values.
class TKelSpeedButton;

class Tfrm_PersonEdit : public Tfrm_CustomedDlg {
 public:
  explicit Tfrm_PersonEdit(TComponent* owner);

  // Shows the person's data (a new person when none); the dialog works on a copy.
  void Edit(INsrItem* person);
  // The person as saved, after the dialog closed with mrOk.
  IntfPtr<INsrItem> Saved() const { return FSaved; }
  // Fills the fields from the entries and saves; false after a refusal or a failed save.
  bool Save();

  // The control of a field (by property), the field refused last and why.
  TWinControl* FieldControl(const QString& prop) const { return FControls.value(prop); }
  const QString& RefusedField() const { return FRefusedField; }
  const QString& RefusalText() const { return FError.Text(); }
  TControlMsgHint* Balloon() const { return FError.Current(); }
  TControl* SaveButton() const;
  TControl* CancelButton() const;

 private:
  void CreateComponents();
  TWinControl* MakeControl(const TPersonField& field);
  QString ControlText(const TPersonField& field) const;
  void SetControlText(const TPersonField& field, const QString& text);
  // A valid resident identity card gives the birth date and sex.
  void NumberChanged();
  void Refuse(const QString& prop, const QString& text);

  QHash<QString, TWinControl*> FControls;
  TKelErrorHint FError;
  QString FRefusedField;
  IntfPtr<INsrItem> FOriginal;
  IntfPtr<INsrItem> FSaved;
  TKelSpeedButton* btnSave = nullptr;
  TKelSpeedButton* btnCancel = nullptr;
};
