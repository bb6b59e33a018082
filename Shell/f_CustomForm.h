#pragma once

// The base of the shell's pages that the host shows inside its frame: a
// tool bar at the top, the host's module information and skin read at
// creation, the host's messages (close, skin, command, its record), F1 as
// a help request, and the frame told when the page goes. It can be made,
// shown modally and freed from any thread (ShellFormThreads.h).

#include "ShellModuleInfo.h"

#include "Host/Caddow/Caddow.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/ImageList.h"
#include "Platform/UI/Panel.h"

// The host's messages to a page.
inline constexpr UINT WM_HOST_CLOSEPAGE = 1280;
inline constexpr UINT WM_HOST_APPLYSKIN = 1303;
inline constexpr UINT WM_HOST_COMMAND = 1334;
inline constexpr UINT WM_HOST_RECORD = 1335;  // lParam: the host's TCaddowFormRec

class Tfrm_Custom : public TForm {
 public:
  explicit Tfrm_Custom(TComponent* owner);
  ~Tfrm_Custom() override;

  TModalResult ShowModal() override;
  virtual void ApplySkin();
  // What the host asks of the page by message 1334; nothing in the base.
  virtual void HostCommand(TMessage& message);

  const QString& FuncCode() const { return FFuncCode; }
  TCaddowFormRec* HostRecord() const { return FHostRecord; }

  // The components.
  TImageList* ImageList1;
  TPanel* ModuleToolbar;
  TPanel* Shape1;

 protected:
  void DoCreate() override;
  void DoClose(TCloseAction& action) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void WndProc(TMessage& message) override;

 private:
  TCaddowFormRec* FHostRecord = nullptr;
  QString FFuncCode;
  TShellModuleInfo FModule;
};
