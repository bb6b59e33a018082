#pragma once

// The text box of every form: free text, or a number, a percentage or an
// amount of money backed by Value with a fixed number of decimals, a typing
// filter and re-formatting when the box is left; the house frame by state
// (hot, focused, read-only, disabled, error), the error balloon while the
// box has the focus, and Enter moving on to the next control.

#include "KelErrorHint.h"
#include "KelSideLines.h"

#include "Platform/Set.h"
#include "Platform/UI/Edit.h"

enum class TInputStyle { ISText, ISPercent, ISNumber, IsCurrency };
using enum TInputStyle;

// The text of a value in a style: n decimals, no thousands separators, "%"
// after a percentage, "￥" before an amount of money.
QString FormatStyledValue(long double value, int decimals, TInputStyle style);
// The value a text of a style stands for (its first 254 GBK bytes; an empty
// text is 0); false, with 0, when it reads as no number. The point is ".".
bool ParseStyledValue(const QString& text, TInputStyle style, long double& value);

class TKelEdit : public TCustomEdit {
 public:
  explicit TKelEdit(TComponent* owner);
  ~TKelEdit() override;

  TInputStyle InputStyle() const { return FInputStyle; }
  void SetInputStyle(TInputStyle style);
  int DecimalLength() const { return FDecimalLength; }
  void SetDecimalLength(int length);
  long double Value() const { return FValue; }
  // Ignored in ISText (not even stored); else stored and shown formatted.
  void SetValue(long double value);
  TSideLines SideLines() const { return FSideLines; }
  void SetSideLines(TSideLines lines);
  bool TabOnEnter() const { return FTabOnEnter; }
  void SetTabOnEnter(bool on) { FTabOnEnter = on; }
  THintType CustomedHintType() const { return FError.Type(); }
  void SetCustomedHintType(THintType type);
  const QString& CustomedHintText() const { return FError.Text(); }
  void SetCustomedHintText(const QString& text);
  const QString& ExtraTag() const { return FExtraTag; }
  void SetExtraTag(const QString& tag) { FExtraTag = tag; }
  void SetEnabled(bool enabled) override;
  void SetReadOnly(bool readOnly) override;

  // Colours that are stored and read back only.
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  TColor DisableColor() const { return FDisableColor; }
  void SetDisableColor(TColor color);
  TColor UnfocusedColor() const { return FUnfocusedColor; }
  void SetUnfocusedColor(TColor color);

  // The mouse is over the box or it has the focus.
  bool Hot() const { return FHot; }
  bool InError() const { return FError.InError(); }
  // The balloon while the box shows its error text, else null.
  TControlMsgHint* Balloon() const { return FError.Current(); }
  void BeforeDestruction() override;

  TNotifyEvent OnMouseMoveIn;
  TNotifyEvent OnMouseMoveOut;

 protected:
  void Dispatch(TMessage& message) override;
  void Change() override;
  void KeyPress(QChar& key) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void CreateWindowDone() override;
  void PaintFrame(TCanvas* canvas);

 private:
  bool Numeric() const { return FInputStyle != ISText; }
  void ShowFormatted();
  // What stays of the text when the selection is replaced.
  QString TextOutsideSelection() const;
  void WMSetFocus(TMessage& message);
  void WMKillFocus(TMessage& message);
  void PasteFiltered();
  void ShowBalloon();

  TInputStyle FInputStyle = ISText;
  int FDecimalLength = 0;
  long double FValue = 0;
  TSideLines FSideLines = AllSideLines;
  bool FTabOnEnter = true;
  TKelErrorHint FError;
  QString FExtraTag;
  TColor FBorderColor = 0xCDC6C4;
  TColor FDisableColor = 0xCDC6C4;
  TColor FUnfocusedColor = 0xCDC6C4;
  bool FHot = false;
  bool FSelectAllOnRelease = true;
  bool FChangeOff = false;
};
