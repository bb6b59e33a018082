#pragma once

// The base of the registration wizard's pages: InitInfo prepares a page
// when it becomes current (the base gives it the host's skin), SaveInfo
// checks and stores it when Next is pressed (true lets the wizard go on).

#include "Platform/UI/Label.h"
#include "Platform/UI/VandlePanel.h"

// Sent by the base-information page to the wizard with the registered
// company (an IKjywrInfo*) in LParam.
inline constexpr uint32_t WM_COMPANY_REGISTERED = 33282;

class TFrameRegBase : public TVandlePanel {
 public:
  explicit TFrameRegBase(TComponent* owner);

  virtual void InitInfo();
  virtual bool SaveInfo() = 0;

 protected:
  // A label of the page in the house font.
  TLabel* PageText(const char* name, const QString& caption, int left, int top, int size = -14,
                   TColor color = 0x333333);
};
