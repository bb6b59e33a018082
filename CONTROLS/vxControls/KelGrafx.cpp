/*
 * Borrows the parent's own painting by sending it erase and paint messages with the control's
 * device context, shifted and clipped.
 */
#include "KelGrafx.h"

#include "Platform/UI/Form.h"

void PaintParentUnder(TControl* control, HDC dc) {
  TWinControl* parent = control ? control->Parent() : nullptr;
  if (!parent) return;
  const int saved = SaveDC(dc);
  // For a control at (30, 20), the parent's point (30, 20) lands on the context's origin.
  OffsetViewportOrgEx(dc, -control->Left(), -control->Top());
  const TRect client = parent->ClientRect();
  IntersectClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
  try {
    const auto* form = dynamic_cast<TCustomForm*>(parent);
    parent->Perform(WM_ERASEBKGND, dc, form && form->DoubleBuffered() ? static_cast<LPARAM>(dc) : 0);
    parent->Perform(WM_PAINT, dc, 0);
  } catch (...) {
    // a parent that fails to paint leaves the background as it is
  }
  RestoreDC(dc, saved);
}

int RectWidth(const TRect& rect) { return rect.Right - rect.Left; }

int RectHeight(const TRect& rect) { return rect.Bottom - rect.Top; }
