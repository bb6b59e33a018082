#pragma once

// The skinned package's edit: the class library's edit with the package's
// input modes (plain text, or numbers with a number of decimals and their
// value), a focus border colour and an auto-size switch.

#include "Platform/UI/Edit.h"

enum class TFennickInputType { itText, itNumeric };
using enum TFennickInputType;

class PLATFORM_API TFennickEditEx : public TEdit {
 public:
  explicit TFennickEditEx(TComponent* owner);

  TFennickInputType InputType() const { return FInputType; }
  void SetInputType(TFennickInputType type) { FInputType = type; }
  // Numeric input: the decimals a typed number may have.
  int Decimals() const { return FDecimals; }
  void SetDecimals(int decimals) { FDecimals = decimals; }
  // The text as a number, 0 when it is none; set: written with the decimals.
  double Value() const;
  void SetValue(double value);
  // Stored only: the package's edit keeps its height.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool on) { FAutoSize = on; }
  // The edit takes Tab itself (an in-cell editor ends on it) instead of moving the focus.
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool on) { FWantTabs = on; }
  TColor FocusBorderColor() const { return FFocusBorderColor; }
  void SetFocusBorderColor(TColor color);

 protected:
  LRESULT DialogCode() override;
  // Numeric input lets through digits, one point with at most the decimals
  // behind it, and a leading minus; control characters always pass.
  void KeyPress(QChar& key) override;

 private:
  TFennickInputType FInputType = itText;
  int FDecimals = 2;
  bool FAutoSize = true;
  bool FWantTabs = false;
  TColor FFocusBorderColor = clHighlight;
};
