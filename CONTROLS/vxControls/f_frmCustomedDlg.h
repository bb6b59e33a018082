#pragma once

// The dialog base every concrete dialog derives from: the titled base
// with a soft drop shadow, centred on the screen, the title bar and the
// button bar set off by a line each, and the whole bar dragging.

#include "f_ShadowFrame.h"
#include "f_frmDlgBase.h"

class Tfrm_CustomedDlg : public Tfrm_DlgBase {
 public:
  explicit Tfrm_CustomedDlg(TComponent* owner);

  TFormShadow* Shadow() const { return FShadow; }

  // The form's handlers; a dialog handling these events itself calls them first.
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormDestroy(TObject* sender);

 private:
  TFormShadow* FShadow = nullptr;
};
