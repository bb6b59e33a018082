#pragma once

// The step button of a guided workflow: a flat rounded button with a main
// text and an optional second text on the same line, in one of two colour
// sets by whether the step is the current one (Down). A style index picks
// one of three ready-made colour schemes.

#include "Platform/UI/WinControl.h"

using TGuideStyleIndex = int;  // -1 (none) to 2

// One ready-made colour scheme; the fields carry the names of the button's properties.
struct TGuideStyleData {
  TColor ColorNormal;
  TColor ColorDown;
  bool HasBorder;
  TColor BorderColor;
  TColor BorderDownColor;
  TColor FontColor;
  TColor FontDownColor;
  TColor FontColorEx;
  TColor FontDownColorEx;
  int FontSize;
  int FontSizeEx;
  const char* FontName;
};

// The three schemes, indexes 0 to 2.
extern const TGuideStyleData kGuideStyles[3];

class TGuideButton : public TCustomControl {
 public:
  explicit TGuideButton(TComponent* owner);

  bool Down() const { return FDown; }
  void SetDown(bool down);
  QString Text() const { return FText; }
  void SetText(const QString& text);
  QString TextEx() const { return FTextEx; }
  void SetTextEx(const QString& text);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool on) { FTransparent = on; }
  TGuideStyleIndex GuideStyleIndex() const { return FGuideStyleIndex; }
  // A different index is stored and its style applied (-1 applies nothing).
  void SetGuideStyleIndex(TGuideStyleIndex index);
  TColor ColorNormal() const { return FColorNormal; }
  void SetColorNormal(TColor color);
  TColor ColorDown() const { return FColorDown; }
  void SetColorDown(TColor color);
  // Stored with the style; the border is drawn in any case.
  bool HasBorder() const { return FHasBorder; }
  void SetHasBorder(bool on);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  TColor BorderDownColor() const { return FBorderDownColor; }
  void SetBorderDownColor(TColor color);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor color);
  TColor FontDownColor() const { return FFontDownColor; }
  void SetFontDownColor(TColor color);
  TColor FontColorEx() const { return FFontColorEx; }
  void SetFontColorEx(TColor color);
  TColor FontDownColorEx() const { return FFontDownColorEx; }
  void SetFontDownColorEx(TColor color);
  int FontSize() const { return FFontSize; }
  void SetFontSize(int size);
  int FontSizeEx() const { return FFontSizeEx; }
  void SetFontSizeEx(int size);
  QString FontName() const { return FFontName; }
  void SetFontName(const QString& name);

  // Invalidates when Transparent, else paints at once when the button lies on a form.
  virtual void Redraw();

 protected:
  void Paint() override;

 private:
  template <class T>
  void Store(T& field, const T& value);
  void ApplyStyle();

  bool FDown = false;
  bool FUpdating = false;
  QString FText;
  QString FTextEx;
  bool FTransparent = false;
  TGuideStyleIndex FGuideStyleIndex = 0;
  TColor FColorNormal = 0xF9F6F4;
  TColor FColorDown = 0;
  bool FHasBorder = false;
  TColor FBorderColor = 0xF2EFED;
  TColor FBorderDownColor = 0;
  TColor FFontColor = 0;
  TColor FFontDownColor = 0;
  TColor FFontColorEx = 0;
  TColor FFontDownColorEx = 0;
  int FFontSize = 0;
  int FFontSizeEx = 0;
  QString FFontName;
};
