#pragma once

// The check box and the radio button of the class library: a windowed
// control that keeps its checked state (a check box also a grey state),
// answers BM_GETCHECK and BM_SETCHECK, turns a click or a Space release
// into a toggle with OnClick, and (a radio button) unchecks the other radio
// buttons of its parent. Both draw a plain box and their caption; the
// control kit draws its own look over the same state.

#include "WinControl.h"

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
using enum TCheckBoxState;

class PLATFORM_API TButtonControl : public TCustomControl {
 public:
  explicit TButtonControl(TComponent* owner);

  bool Checked() const { return GetChecked(); }
  void SetChecked(bool checked) { SetCheckedState(checked); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool on);

 protected:
  virtual bool GetChecked() const = 0;
  virtual void SetCheckedState(bool checked) = 0;
  virtual WPARAM CheckWord() const { return GetChecked() ? BST_CHECKED : BST_UNCHECKED; }
  virtual void SetCheckWord(WPARAM word) { SetCheckedState(word == BST_CHECKED); }
  // What a click or a Space release does: a check box toggles, a radio button is checked.
  virtual void Toggle() = 0;
  void Paint() override;
  void Dispatch(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  LRESULT DialogCode() override;
  // Marks what the platform draws in the box (none, a tick, a square or a dot).
  virtual void PaintMark(TCanvas* canvas, const TRect& box);
  bool FSpaceDown = false;
  bool FMouseDown = false;

 private:
  TAlignment FAlignment = taLeftJustify;
  bool FWordWrap = false;
};

class PLATFORM_API TCustomCheckBox : public TButtonControl {
 public:
  explicit TCustomCheckBox(TComponent* owner);

  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool on) { FAllowGrayed = on; }
  TCheckBoxState State() const { return FState; }
  // A changed state repaints and raises OnClick.
  virtual void SetState(TCheckBoxState state);

 protected:
  bool GetChecked() const override { return FState == cbChecked; }
  void SetCheckedState(bool checked) override { SetState(checked ? cbChecked : cbUnchecked); }
  WPARAM CheckWord() const override;
  void SetCheckWord(WPARAM word) override;
  // Unchecked, checked, then grey when allowed, then unchecked again.
  void Toggle() override;
  void PaintMark(TCanvas* canvas, const TRect& box) override;

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
};

class PLATFORM_API TCheckBox : public TCustomCheckBox {
 public:
  using TCustomCheckBox::TCustomCheckBox;
};

class PLATFORM_API TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* owner);

 protected:
  bool GetChecked() const override { return FChecked; }
  // Checking it unchecks the other radio buttons of the same parent.
  void SetCheckedState(bool checked) override;
  void Toggle() override { SetCheckedState(true); }
  void PaintMark(TCanvas* canvas, const TRect& box) override;

 private:
  bool FChecked = false;
};
