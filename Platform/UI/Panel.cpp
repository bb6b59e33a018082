/*
 * Draws the panel's frames, background and caption, and reserves room for the frames in the client
 * area. Paint works inwards on one rectangle: border, outer bevel and inner bevel each shrink it
 * through Frame3D, and the background and caption get what is left. Setters that change the room
 * taken by frames realign the children and repaint; the others only repaint.
 */
#include "Panel.h"

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  // Right and bottom become the last pixels inside for drawing and are put back at the end. With
  // width 1, a rectangle 0, 0, 10, 10 is framed along 0 and 9 and comes back as 1, 1, 9, 9.
  rect.Right -= 1;
  rect.Bottom -= 1;
  for (int i = 0; i < width; ++i) {
    canvas->Pen()->SetColor(topColor);
    canvas->MoveTo(rect.Left, rect.Bottom);
    canvas->LineTo(rect.Left, rect.Top);
    canvas->LineTo(rect.Right, rect.Top);
    canvas->Pen()->SetColor(bottomColor);
    canvas->LineTo(rect.Right, rect.Bottom);
    canvas->LineTo(rect.Left - 1, rect.Bottom);
    rect = rect.Inflate(-1, -1);
  }
  rect.Right += 1;
  rect.Bottom += 1;
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  FControlStyle |= csAcceptsControls | csSetCaption | csOpaque;
  SetColor(clBtnFace);
  SetParentColor(false);
  SetBoundsFields(0, 0, 185, 41);
}

void TCustomPanel::SetBevelInner(TBevelCut cut) {
  FBevelInner = cut;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut cut) {
  FBevelOuter = cut;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int width) {
  // A bevel is at least one pixel wide; bvNone is the way to have none.
  FBevelWidth = std::max(1, width);
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style) {
  FBorderStyle = style;
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment alignment) {
  FVerticalAlignment = alignment;
  Invalidate();
}

void TCustomPanel::SetParentBackground(bool on) {
  FParentBackground = on;
  Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& rect) const {
  TCustomControl::AdjustClientRect(rect);
  // Has to match the frames drawn by Paint, or children would cover them. A single border with an
  // outer bevel of width 2 and no inner one insets each side by 1 + 2 = 3.
  int inset = 0;
  if (FBorderStyle == bsSingle) inset += 1;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  rect = rect.Inflate(-inset, -inset);
}

void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect rect = ClientRect();
  if (FBorderStyle == bsSingle) Frame3D(canvas, rect, clWindowFrame, clWindowFrame, 1);
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    // Only bvLowered swaps the colours, so bvSpace is drawn like bvRaised.
    const TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    const TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    Frame3D(canvas, rect, top, bottom, FBevelWidth);
  };
  bevel(FBevelOuter);
  rect = rect.Inflate(-BorderWidth(), -BorderWidth());
  bevel(FBevelInner);
  if (!FParentBackground) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(rect);
  }
  if (Caption().isEmpty()) return;
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  uint32_t flags = DT_SINGLELINE;
  flags |= FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
  flags |= FVerticalAlignment == taVerticalCenter ? DT_VCENTER : FVerticalAlignment == taAlignBottom ? DT_BOTTOM : 0;
  canvas->DrawText(Caption(), rect, flags);
}

void TCustomPanel::Dispatch(TMessage& message) {
  // The same flag decides in Paint whether the background is filled; a panel that does not fill it
  // leaves the erasing to the base class.
  if (message.Msg == WM_ERASEBKGND && !FParentBackground) {
    message.Result = 1;  // Paint fills the whole panel
    return;
  }
  TCustomControl::Dispatch(message);
}
