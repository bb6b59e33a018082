#pragma once

// The base of the shell's borderless modal dialogs (login, company choice,
// the set-up dialogs): a white body with a title bar that drags the window
// and, where the dialog allows it, maximises it to the work area; a drop
// shadow; the host's module information and skin read at creation. It can
// be shown modally from any thread (ShellFormThreads.h).

#include "ShellModuleInfo.h"

#include "CONTROLS/vxControls/f_ShadowFrame.h"
#include "CONTROLS/vxControls/f_VandleImageButton.h"

#include "Host/Caddow/Caddow.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/ImageList.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/VandlePanel.h"

class Tfrm_CustomDlgNew : public TForm {
 public:
  explicit Tfrm_CustomDlgNew(TComponent* owner);
  ~Tfrm_CustomDlgNew() override;

  // On the user-interface thread; from another thread through the host's main frame (-1 without one).
  TModalResult ShowModal() override;
  virtual void ApplySkin();
  // Toggles between normal and maximised to the work area, when a maximise or restore button is shown.
  void ToggleMaximized();
  bool Maximized() const { return FMaximized; }
  bool CanMaximize() const { return FCanMaximize; }
  TFormShadow* Shadow() const { return FShadow; }
  const QString& FuncCode() const { return FFuncCode; }

  // The components, in the form's order and nesting.
  TVandlePanel* pnlBody;
  TVandlePanel* pnl_Titile;
  TLabel* lblSysTitle;
  TVandlePanel* vandlePnlTopRight;
  TPNGImageButtonEx* sbtn_restore;
  TPNGImageButtonEx* sbtn_Max;
  TPNGImageButtonEx* sbtn_Close;
  TVandlePanel* pnl_client;
  TVandlePanel* pnl_bottom;
  TImageList* ImageList1;

 protected:
  // The form's construction: the module information, the shadow and the skin, then OnCreate.
  void DoCreate() override;
  void DoDestroy() override;
  void DoShow() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;

 private:
  void TitleMouseDown(TMouseButton button);

  TFormShadow* FShadow = nullptr;
  bool FCanMaximize = false;
  bool FMaximized = false;
  TRect FNormalBounds;
  QString FFuncCode;
  TShellModuleInfo FModule;
  QString FSkinScheme;
};
