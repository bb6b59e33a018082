#pragma once

// The welcome picture after a first registration: shown for 1.8 seconds
// (180 ticks of 10 milliseconds after half a second) with a hidden count
// of its progress, then closed by itself.

#include "OwnerHeldForm.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Timer.h"

class TfrmDkdjWelcome : public TOwnerHeldForm<TForm, IDKDJWelcomeView> {
 public:
  explicit TfrmDkdjWelcome(TComponent* owner);
  ~TfrmDkdjWelcome() override;

  int32_t ShowModal() override;
  void tmShowTimer(TObject* sender);
  int Ticks() const { return FTicks; }

  TImage* Image1;
  TLabel* lblWelcome;
  TPanel* pnlPosition;
  TLabel* lblPosition;
  TTimer* tmShow;
  TTimer* tmStart;

 protected:
  void DoShow() override;

 private:
  int FTicks = 0;
};
