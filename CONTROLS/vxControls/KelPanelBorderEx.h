#pragma once

// The panel with a pointer: a small triangle on its top edge, like the tip
// of a speech bubble, that points at the tab or button the panel belongs
// to, above a body with a line along its top. It carries a horizontal scroll
// bar at its bottom, shown only while there is something to scroll.

#include "Platform/Fennick/FennickPanel.h"

enum class TSharpCornersSides { scsNone, scsLeft, scsRight };
using enum TSharpCornersSides;

// What the panel draws over the base panel's painting.
struct TKelPanelBorderExLook {
  int Width = 0;
  int Height = 0;
  TSharpCornersSides Sides = scsRight;
  int PointerHeight = 10;
  int PointerOffset = 86;
  int PointerLen = 26;
  TColor OutSideColor = clWhite;
  TColor Color = 0;
  TColor BorderColor = 0;
  TVandleSides BorderSides;
};

void DrawKelPanelBorderEx(TCanvas* canvas, const TKelPanelBorderExLook& look);

class TKelPanelBorderEx : public TFennickPanel {
 public:
  explicit TKelPanelBorderEx(TComponent* owner);

  TSharpCornersSides SharpCornersSides() const { return FSharpCornersSides; }
  void SetSharpCornersSides(TSharpCornersSides sides);
  int SharpCornersHeight() const { return FSharpCornersHeight; }
  void SetSharpCornersHeight(int height);
  // The pointer tip's distance from the edge SharpCornersSides names.
  int SharpCornersOffset() const { return FSharpCornersOffset; }
  void SetSharpCornersOffset(int offset);
  // The width of the pointer's base.
  int SharpCornersLen() const { return FSharpCornersLen; }
  void SetSharpCornersLen(int len);
  TColor SharpCornersOutSideColor() const { return FSharpCornersOutSideColor; }
  void SetSharpCornersOutSideColor(TColor color);

 protected:
  void Paint() override;

 private:
  TSharpCornersSides FSharpCornersSides = scsRight;
  int FSharpCornersHeight = 10;
  int FSharpCornersOffset = 86;
  int FSharpCornersLen = 26;
  TColor FSharpCornersOutSideColor = clWhite;
};
