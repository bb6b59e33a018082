#pragma once

// The persons whose special additional deductions were collected twice,
// shown before the prefill goes on: the user chooses to go on ("继续预填，")
// or to stop ("取消预填，"), and can save the list to a text file.

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include <QStringList>

class TKelRadioButton;
class TMemo;

namespace Wendle {

class Tfrm_YKYJCheckRes : public Tfrm_CustomedDlg {
 public:
  explicit Tfrm_YKYJCheckRes(TComponent* owner);

  // True unless "取消预填，" is selected.
  bool GoesOn() const;

  // --- published handlers
  void btnCanleClick(TObject* sender);
  void btnSaveClick(TObject* sender);
  // The title bar's close: stops the prefill.
  void btnCloseClick(TObject* sender);

  TKelRadioButton* rbJX = nullptr;
  TKelRadioButton* rbQX = nullptr;
  TMemo* mmoLines = nullptr;
  TControl* btnCanle = nullptr;
  TControl* btnSave = nullptr;
};

// Shows the lines; true when the prefill is to go on.
bool ShowYKYJCheckRes(const QStringList& lines);

// The name the save writes: its extension, if any, replaced by ".txt".
QString CheckResFileName(const QString& chosen);

}  // namespace Wendle
