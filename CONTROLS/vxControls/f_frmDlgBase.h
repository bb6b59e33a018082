#pragma once

// The base of the client's modal dialogs: a borderless form that draws its
// own title bar, which drags the dialog, toggles it between normal and
// maximised to the work area, and closes it.

#include "f_VandleImageButton.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/VandlePanel.h"

class Tfrm_DlgBase : public TForm {
 public:
  explicit Tfrm_DlgBase(TComponent* owner);

  // The full name of a picture file for the title bar's background; empty in the base.
  virtual QString GetTitleBackgroundFile();
  // Places the maximised dialog over the work area (the screen less the desktop's panels).
  virtual void MaximizeToWorkArea();

  // The form's handlers, bound by name.
  void FormCreate(TObject* sender);
  // Any button starts the system move of the window while the dialog is normal.
  void pnl_TitileMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  // Toggles between normal and maximised.
  void pnl_TitileDblClick(TObject* sender);
  void btn_CloseClick(TObject* sender);

  // The components, in the form's order and nesting.
  TVandlePanel* pnl_Titile;
  TPNGImageButtonEx* btn_SysTitile;
  TLabel* lblSysTitle;
  TVandlePanel* pnlSysTools;
  TPNGImageButtonEx* btn_Restore;
  TPNGImageButtonEx* btn_Max;
  TPNGImageButtonEx* btn_Close;
  TVandlePanel* pnl_Bottom;
};
