/*
 * Draws a caption directly on the parent and, under AutoSize, fits the label's bounds to it.
 * TextFlags turns the properties into DrawText flags for both measuring and painting, so the two
 * agree on wrapping and accelerator marks. Text, font and relevant property changes lead to
 * AdjustBounds; while a form is loading it does nothing, and Loaded makes up for it.
 */
#include "Label.h"

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle |= csReplicatable;
  SetBoundsFields(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment alignment) {
  if (alignment == FAlignment) return;
  FAlignment = alignment;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout layout) {
  if (layout == FLayout) return;
  FLayout = layout;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool autoSize) {
  if (autoSize == FAutoSize) return;
  FAutoSize = autoSize;
  AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool wordWrap) {
  if (wordWrap == FWordWrap) return;
  FWordWrap = wordWrap;
  AdjustBounds();
  // Needed as well, because AdjustBounds does nothing without AutoSize.
  Invalidate();
}

void TCustomLabel::SetTransparent(bool transparent) {
  if (transparent == FTransparent) return;
  FTransparent = transparent;
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool show) {
  if (show == FShowAccelChar) return;
  FShowAccelChar = show;
  AdjustBounds();
  Invalidate();
}

uint32_t TCustomLabel::TextFlags() const {
  uint32_t flags = FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
  if (FWordWrap)
    flags |= DT_WORDBREAK;
  else
    flags |= DT_SINGLELINE | (FLayout == tlCenter ? DT_VCENTER : FLayout == tlBottom ? DT_BOTTOM : 0);
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  return flags;
}

void TCustomLabel::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  if (!FTransparent) {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
  }
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  TRect r = client;
  if (FWordWrap && FLayout != tlTop) {
    // Several lines are placed as a block within the label.
    TRect measured = client;
    // DT_CALCRECT only measures and draws nothing.
    canvas->DrawText(Caption(), measured, TextFlags() | DT_CALCRECT);
    const int offset =
        FLayout == tlCenter ? (client.Height() - measured.Height()) / 2 : client.Height() - measured.Height();
    // In a label 60 high, a block of 34 moves down 13 when centred and 26 at the bottom. The floor
    // of 0 keeps the first line visible when the block is too tall.
    r = r.Offset(0, std::max(0, offset));
  }
  DoDrawText(r, TextFlags());
}

void TCustomLabel::DoDrawText(TRect& rect, uint32_t flags) {
  TCanvas* canvas = Canvas();
  // Comes after Paint has set the font, so grey replaces the font's own colour.
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  canvas->DrawText(Caption(), rect, flags);
}

void TCustomLabel::AdjustBounds() {
  if (!FAutoSize || ComponentState().testFlag(csLoading)) return;
  TCanvas measure;
  measure.SetFont(Font());
  // Wrapped text is measured within the present width; a single line starts from width 0 and takes
  // what it needs.
  TRect r = Rect(0, 0, FWordWrap ? Width() : 0, 0);
  QString text = Caption();
  // An empty caption is measured as a space, so the label keeps the height of one line.
  if (text.isEmpty()) text = QStringLiteral(" ");
  // Alignment is removed because only the size is wanted, not a position inside the rectangle.
  measure.DrawText(text, r, (TextFlags() & ~(DT_VCENTER | DT_BOTTOM | DT_CENTER | DT_RIGHT)) | DT_CALCRECT);
  int left = Left();
  // Holds the right edge still: left 100 and width 65 become left 120 when the text needs 45.
  if (FAlignment == taRightJustify && !FWordWrap) left = Left() + Width() - r.Width();
  SetBounds(left, Top(), r.Width(), r.Height());
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      AdjustBounds();
      Invalidate();
      return;
    case CM_DIALOGCHAR:
      if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(static_cast<uint16_t>(message.WParam), Caption())) {
        if (FFocusControl->CanFocus()) FFocusControl->SetFocus();
        // Marks the accelerator as taken, even if the control couldn't receive the focus.
        message.Result = 1;
      }
      return;
    default:
      TGraphicControl::Dispatch(message);
  }
}
