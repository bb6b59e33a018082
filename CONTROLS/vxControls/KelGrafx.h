#pragma once

// Painting a parent's background under a transparent control.

#include "Platform/UI/WinControl.h"

// Paints the part of the parent's background under the control into dc; the parent's failures are swallowed.
void PaintParentUnder(TControl* control, HDC dc);
int RectWidth(const TRect& rect);
int RectHeight(const TRect& rect);
