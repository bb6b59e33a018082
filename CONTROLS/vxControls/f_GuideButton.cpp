/*
 * Draws a flat button with one or two texts and repaints it whenever a property really changes.
 * The setters pass through Store, which compares, assigns and calls Redraw; Redraw leads to Paint,
 * which works from the stored fields alone. Choosing a style runs a whole row of these setters,
 * with FUpdating holding Paint back until the last one is done. FDown then selects between the
 * normal and the down colours at paint time, so switching it needs no other field to change.
 */
#include "f_GuideButton.h"

#include "Platform/UI/Form.h"

// clang-format off
const TGuideStyleData kGuideStyles[3] = {
    {0xFFF4EA, 0xF48542, true, 0xFCE9D6, 0xF48542, 0xF59256, 0xFFFFFF, 0x4B90F8, 0xFFFFFF, 12, 10, "微软雅黑"},
    {0xF9F6F4, 0xF48542, true, 0xF2EFED, 0xF48542, 0x716460, 0xFFFFFF, 0x716460, 0xFFFFFF, 12, 10, "微软雅黑"},
    {0xF9F6F4, 0xF9F6F4, true, 0xF2EFED, 0xF2EFED, 0x716460, 0xFFFFFF, 0x716460, 0xFFFFFF, 12, 10, "微软雅黑"},
};
// clang-format on

TGuideButton::TGuideButton(TComponent* owner) : TCustomControl(owner) {
  SetBoundsFields(0, 0, 120, 36);
  SetTabStop(true);
  SetDoubleBuffered(true);
  TCustomControl::SetColor(0x808080);
  SetHouseFont(Font());
  // The texts are drawn from these fields, not from the control's font, so they start as a copy of
  // it once the house font is set. The second text begins two points smaller.
  FFontName = Font()->Name();
  FFontSize = Font()->Size();
  FFontSizeEx = FFontSize - 2;
  FText = Name();
}

// --- writers: store, and redraw only on a change

template <class T>
void TGuideButton::Store(T& field, const T& value) {
  // An equal value ends here, so setting the same state repeatedly costs no repaint and causes no
  // flicker.
  if (field == value) return;
  field = value;
  Redraw();
}

void TGuideButton::SetDown(bool down) { Store(FDown, down); }
void TGuideButton::SetText(const QString& text) { Store(FText, text); }
void TGuideButton::SetTextEx(const QString& text) { Store(FTextEx, text); }
void TGuideButton::SetColorNormal(TColor color) { Store(FColorNormal, color); }
void TGuideButton::SetColorDown(TColor color) { Store(FColorDown, color); }
void TGuideButton::SetHasBorder(bool on) { Store(FHasBorder, on); }
void TGuideButton::SetBorderColor(TColor color) { Store(FBorderColor, color); }
void TGuideButton::SetBorderDownColor(TColor color) { Store(FBorderDownColor, color); }
void TGuideButton::SetFontColor(TColor color) { Store(FFontColor, color); }
void TGuideButton::SetFontDownColor(TColor color) { Store(FFontDownColor, color); }
void TGuideButton::SetFontColorEx(TColor color) { Store(FFontColorEx, color); }
void TGuideButton::SetFontDownColorEx(TColor color) { Store(FFontDownColorEx, color); }
void TGuideButton::SetFontSize(int size) { Store(FFontSize, size); }
void TGuideButton::SetFontSizeEx(int size) { Store(FFontSizeEx, size); }
void TGuideButton::SetFontName(const QString& name) { Store(FFontName, name); }

void TGuideButton::SetGuideStyleIndex(TGuideStyleIndex index) {
  if (index == FGuideStyleIndex) return;
  // An index outside 0 to 2 is stored too, but ApplyStyle then leaves the current colours and
  // fonts in place.
  FGuideStyleIndex = index;
  ApplyStyle();
}

void TGuideButton::ApplyStyle() {
  if (FGuideStyleIndex < 0 || FGuideStyleIndex > 2) return;
  const TGuideStyleData& s = kGuideStyles[FGuideStyleIndex];
  // Each of the twelve setters below may ask for a repaint; while this flag is set Paint returns
  // at once, so no half-applied scheme appears. The guard's destructor runs on every way out, and
  // clears the flag before its single Redraw, as Paint would otherwise still refuse.
  FUpdating = true;
  struct TClearUpdating {
    TGuideButton* Button;
    ~TClearUpdating() {
      Button->FUpdating = false;
      if (Button->Parent() && Button->HandleAllocated()) Button->Redraw();
    }
  } clear{this};
  SetColorNormal(s.ColorNormal);
  SetColorDown(s.ColorDown);
  SetHasBorder(s.HasBorder);
  SetBorderColor(s.BorderColor);
  SetBorderDownColor(s.BorderDownColor);
  SetFontColor(s.FontColor);
  SetFontDownColor(s.FontDownColor);
  SetFontColorEx(s.FontColorEx);
  SetFontDownColorEx(s.FontDownColorEx);
  SetFontSize(s.FontSize);
  SetFontSizeEx(s.FontSizeEx);
  SetFontName(QString::fromUtf8(s.FontName));
}

void TGuideButton::Redraw() {
  if (FTransparent)
    Invalidate();
  else if (GetParentForm(this))
    Repaint();
}

// --- painting

void TGuideButton::Paint() {
  if (!Enabled() || !GetParentForm(this) || FUpdating || ComponentState().testFlag(csLoading)) return;
  TCanvas* canvas = Canvas();
  canvas->Font()->SetName(FFontName);
  // Each text is measured in its own size; an empty one keeps zero width and height.
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  if (!FText.isEmpty()) {
    canvas->Font()->SetSize(FFontSize);
    w1 = canvas->TextWidth(FText);
    h1 = canvas->TextHeight(FText);
  }
  if (!FTextEx.isEmpty()) {
    canvas->Font()->SetSize(FFontSizeEx);
    w2 = canvas->TextWidth(FTextEx);
    h2 = canvas->TextHeight(FTextEx);
  }
  const TColor textColor = FDown ? FFontDownColor : FFontColor;
  const TColor textColorEx = FDown ? FFontDownColorEx : FFontColorEx;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FDown ? FColorDown : FColorNormal);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetColor(FDown ? FBorderDownColor : FBorderColor);
  const TRect client = ClientRect();
  const int w = client.Width(), h = client.Height();
  // The fill covers the full rectangle, including the area outside the rounded outline. The four
  // outermost pixels are then set to white to soften the corners; at 120 by 36 these are (0,0),
  // (119,0), (0,35) and (119,35).
  canvas->FillRect(client);
  canvas->RoundRect(0, 0, w, h, 5, 5);
  for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) canvas->SetPixel(x, y, clWhite);

  // With a clear brush the texts are written without a background box over the fill.
  canvas->Brush()->SetStyle(bsClear);
  // Sets the size every time, because measuring leaves the canvas font at the size measured last.
  auto write = [&](int x, int y, const QString& text, int size, TColor color) {
    canvas->Font()->SetSize(size);
    canvas->Font()->SetColor(color);
    canvas->TextOut(x, y, text);
  };
  if (!FText.isEmpty() && FTextEx.isEmpty()) {
    write((w - w1) / 2, (h - h1) / 2, FText, FFontSize, textColor);
  } else if (FText.isEmpty() && !FTextEx.isEmpty()) {
    write((w - w2) / 2, (h - h2) / 2, FTextEx, FFontSizeEx, textColorEx);
  } else if (!FText.isEmpty()) {
    // The two texts are centred as one block without a gap, yet each is centred vertically by its
    // own height. With a width of 120 and texts 50 and 20 wide, the first starts at 25 and the
    // second at 75, leaving 25 free on both sides.
    const int x = (w - w1 - w2) / 2;
    write(x, (h - h1) / 2, FText, FFontSize, textColor);
    write(x + w1, (h - h2) / 2, FTextEx, FFontSizeEx, textColorEx);
  }
}
