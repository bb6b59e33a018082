#pragma once

// The push button of the toolkit: clicks, the default and cancel roles of
// Enter and Escape on a form, and the modal result it gives its form.

#include "WinControl.h"

class PLATFORM_API TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  bool Default() const { return FDefault; }
  void SetDefault(bool on) { FDefault = on; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool on) { FCancel = on; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult result) { FModalResult = result; }
  void Click() override;

 protected:
  QWidget* CreateWindowWidget(const TCreateParams& params, QWidget* parentWidget) override;
  void Dispatch(TMessage& message) override;

 private:
  bool FDefault = false;
  bool FCancel = false;
  TModalResult FModalResult = mrNone;
};
