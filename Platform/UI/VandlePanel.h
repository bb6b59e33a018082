#pragma once

// The bordered panel of the forms: a flat panel that draws a line of its
// border colour on the sides it is given, and a background picture drawn
// at its top-left corner or stretched over the panel.

#include "Graphic.h"
#include "Panel.h"

#include <memory>

enum TBorderSide { bsdLeft = 1, bsdTop = 2, bsdRight = 4, bsdBottom = 8 };
Q_DECLARE_FLAGS(TBorderSides, TBorderSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(TBorderSides)

enum class TBackgroundOption { boNone, boStretch };
using enum TBackgroundOption;

// Draws lines of the width and colour on the sides of rect, and shrinks
// rect by them. Every bordered panel draws its sides with it.
PLATFORM_API void DrawBorderSides(TCanvas* canvas, TRect& rect, TBorderSides sides, TColor color, int width);

class PLATFORM_API TVandlePanel : public TCustomPanel {
 public:
  explicit TVandlePanel(TComponent* owner);
  ~TVandlePanel() override;

  TBorderSides BorderSides() const { return FBorderSides; }
  void SetBorderSides(TBorderSides sides);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor color);
  // The width of the side lines (the class library's inner border is not used).
  int BorderWidth() const { return FLineWidth; }
  void SetBorderWidth(int width);
  TPicture* Background() const { return FBackground.get(); }
  void SetBackground(const TPicture* picture) { FBackground->Assign(picture); }
  TBackgroundOption BackgroundOptions() const { return FBackgroundOptions; }
  void SetBackgroundOptions(TBackgroundOption option);

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& rect) const override;

 private:
  TBorderSides FBorderSides;
  TColor FBorderColor = clBlack;
  int FLineWidth = 1;
  std::unique_ptr<TPicture> FBackground;
  TBackgroundOption FBackgroundOptions = boNone;
};
