#pragma once

// A shell page with its own maximise, restore and close buttons at the
// right end of the tool bar: maximising asks the host frame to give the
// page the whole window (notice 1329 "max"), restoring gives it back
// ("reset"), and closing a maximised page gives it back first.

#include "f_CustomForm.h"

#include "CONTROLS/vxControls/f_VandleImageButton.h"

class Tfrm_CustomEx : public Tfrm_Custom {
 public:
  explicit Tfrm_CustomEx(TComponent* owner);

  void ApplySkin() override;
  // 1 normal, 2 maximised.
  uint8_t PageState() const { return FPageState; }

  // The buttons' actions.
  void spToolPageMaxClick(TObject* sender);
  void spToolPageFormClick(TObject* sender);
  void spToolPageCloseClick(TObject* sender);

  // The components.
  TPanel* pnlToolResize;
  TPNGImageButtonEx* spToolPageForm;
  TPNGImageButtonEx* spToolPageMax;
  TPNGImageButtonEx* spToolPageClose;

 protected:
  void Resize() override;
  void DoShow() override;

 private:
  void PlaceButtons();
  uint8_t FPageState = 1;
};
