#pragma once

// The kit's common look: the default font, the state colours of the framed
// input controls, the rounded double frame and the chevron arrow.

#include "Platform/UI/Canvas.h"

struct TKelStateColors {
  TColor NormalBorder;
  TColor NormalHalo;
  TColor FocusBorder;
  TColor FocusHalo;
  TColor ReadOnlyBorder;
  TColor ReadOnlyHalo;
  TColor ErrorBorder;
  TColor ErrorHalo;
};

// The kit's colour theme: the built-in record, never changed at run time.
extern const TKelStateColors* const KelStateColors;

// The rounded double frame inside rect: halo outside, border one pixel in, rounded corners.
void DrawRoundedFrame(TCanvas* canvas, const TRect& rect, TColor border, TColor halo);
// The five-row arrow of the combo boxes, an outline of two diagonal strokes.
void DrawChevron(TCanvas* canvas, const TPoint& apex, bool pointsUp, TColor color);
TRect BoundsToRect(int x, int y, int width, int height);
