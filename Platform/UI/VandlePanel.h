#pragma once

// The bordered panel of the house forms: a border on any of its four sides
// in one colour and width, and an optional background picture, drawn as it
// is or stretched over the panel.

#include "Graphic.h"
#include "Panel.h"

enum TVandleSide { sdLeft = 1, sdTop = 2, sdRight = 4, sdBottom = 8 };
Q_DECLARE_FLAGS(TVandleSides, TVandleSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(TVandleSides)
inline constexpr TVandleSides AllVandleSides = TVandleSides(sdLeft) | sdTop | sdRight | sdBottom;

class PLATFORM_API TVandlePanel : public TCustomPanel {
 public:
  explicit TVandlePanel(TComponent* owner);
  ~TVandlePanel() override;

  TVandleSides BorderSides() const { return FBorderSides; }
  void SetBorderSides(TVandleSides sides);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  // The border's width in pixels (0: no border).
  int BorderLineWidth() const { return FBorderLineWidth; }
  void SetBorderLineWidth(int width);
  TPicture* Picture() const { return FPicture.get(); }
  bool Stretched() const { return FStretched; }
  void SetStretched(bool on);

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& rect) const override;

 private:
  void BorderChanged();

  TVandleSides FBorderSides;
  TColor FBorderColor = clBtnShadow;
  int FBorderLineWidth = 1;
  std::unique_ptr<TPicture> FPicture;
  bool FStretched = false;
};
