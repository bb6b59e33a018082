#pragma once

// The skinned package's check box: a box without a caption that shows one
// picture per state (two PNG files in the house look) over its background
// colour, or its own drawn box while a state has no picture.

#include "Platform/UI/Graphic.h"
#include "Platform/UI/WinControl.h"

// What the box draws: gathered by Paint, drawn by DrawFennickCheckBox.
struct TFennickCheckBoxLook {
  TRect Bounds;
  bool Checked = false;
  bool Enabled = true;
  TColor Background = 0;
  const TGraphic* Picture = nullptr;  // null: the package's own box
};

void DrawFennickCheckBox(TCanvas* canvas, const TFennickCheckBoxLook& look);

class PLATFORM_API TFennickCheckBox : public TCustomControl {
 public:
  explicit TFennickCheckBox(TComponent* owner);
  ~TFennickCheckBox() override;

  bool Checked() const { return FChecked; }
  // Changes the state and fires OnClick, as a click would.
  void SetChecked(bool checked);
  // Changes the state without firing OnClick.
  void SetCheckedSilently(bool checked);
  // The pictures of the unchecked and the checked state.
  TPicture* PicUnchecked() const { return FPicUnchecked.get(); }
  TPicture* PicChecked() const { return FPicChecked.get(); }

 protected:
  void Paint() override;
  void Click() override;
  void Dispatch(TMessage& message) override;

 private:
  bool FChecked = false;
  std::unique_ptr<TPicture> FPicUnchecked;
  std::unique_ptr<TPicture> FPicChecked;
};
