/*
 * Paints a check box or radio button with its caption and runs the mouse, keyboard and focus input
 * both share. Input handlers set flags and ask for a redraw; the next Paint has Look gather flags,
 * properties and the subclass's part into one record, and the free drawing functions work from
 * that record. Mouse and focus share the FHot flag, so either one leaving clears it. With
 * transparency, the parent's picture is cached and renewed on a size change or an erase message.
 */
#include "KelCheckControl.h"

#include "KelCommon.h"
#include "KelGrafx.h"

#include "Platform/UI/DeviceContext.h"
#include "Platform/UI/Form.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

#include <utility>

namespace {

constexpr TColor kButtonShadow = 0xFF000010;
constexpr TColor kHighlight = 0xFF00000D;

void DrawBox(TCanvas* canvas, TRect box, const TKelCheckLook& look) {
  // Later tests override earlier ones: pressed goes before hot, and grey replaces both. Being
  // disabled changes the outline but keeps the fill.
  TColor fill = look.MouseOutInnerColor;
  TColor outline = look.MouseOutBorderColor;
  if (look.MousePressed || look.KeyPressed) {
    fill = look.CheckedAreaSelectColor;
    outline = look.CheckedAreaSelectBorderColor;
  } else if (look.Hot) {
    fill = look.MouseInInnerColor;
    outline = look.MouseInBorderColor;
  }
  if (!look.Radio && look.Grayed) {
    fill = 0xC0C0C0;
    outline = kButtonShadow;
  }
  if (!look.Enabled) outline = look.DisabledColor;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(fill);
  canvas->Pen()->SetColor(outline);
  canvas->Pen()->SetWidth(1);
  if (look.Radio) {
    canvas->Ellipse(box);
    if (!look.Checked) return;
    canvas->Brush()->SetColor(look.MarkColor);
    canvas->Pen()->SetColor(look.Enabled ? kHighlight : look.DisabledColor);
    canvas->Ellipse(box.Left + 3, box.Top + 3, box.Right - 3, box.Bottom - 3);
    return;
  }
  canvas->Rectangle(box);
  // The grey state gets a mark even when Checked is false.
  if (!look.Checked && !look.Grayed) return;
  TColor mark = look.MarkColor;
  if (!look.Enabled)
    mark = look.DisabledColor;
  else if (look.MousePressed || look.KeyPressed)
    mark = look.MarkColor;
  else if (look.Grayed)
    mark = 0x808080;
  const TRect inner = Rect(box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2);
  if (look.HookStyle == HS_Rectangle) {
    canvas->Brush()->SetColor(look.MarkColor);
    canvas->FillRect(inner);
    return;
  }
  // The tick fits a box inset by 3 on each side. For a box from 0 to 18, r runs from 3 to 15 and
  // the strokes go (3, 9), (9, 15), (15, 3).
  const TRect r = Rect(inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom - 1);
  const int w = r.Width(), h = r.Height();
  canvas->Pen()->SetColor(mark);
  canvas->Pen()->SetWidth(2);
  canvas->MoveTo(r.Left, r.Top + h / 2);
  canvas->LineTo(r.Left + w / 2, r.Top + h);
  canvas->LineTo(r.Left + w, r.Top);
  // The focus rectangle is drawn later with this same pen and needs the thin width back.
  canvas->Pen()->SetWidth(1);
}

}  // namespace

// The floor of 18 takes over on small metrics: a thumb of 17 would give 13.
int DefaultThumbWidth() { return std::max(GetSystemMetrics(SM_CXHTHUMB) - 4, 18); }

// The last match wins, so disabled beats pressed, pressed beats hot, and hot beats focused. A
// pressed key has no frame of its own.
int KelCheckFrame(const TKelCheckLook& look) {
  int frame = 0;
  if (look.Focused) frame = 1;
  if (look.Hot) frame = 2;
  if (look.MousePressed) frame = 3;
  if (!look.Enabled) frame = 4;
  return frame;
}

void DrawKelCheckControl(TCanvas* canvas, const TRect& client, const TKelCheckLook& look) {
  TRect box =
      Bounds(client.Left, client.Top + (client.Height() - look.ThumbWidth) / 2, look.ThumbWidth, look.ThumbWidth);
  if (look.Picture && !look.Picture->Empty()) {
    const TGraphic* strip = look.Picture->Graphic();
    // The strip holds five frames side by side, matching the results 0 to 4 of KelCheckFrame.
    const int fw = strip->Width() / 5;
    const int fh = strip->Height();
    // The box shrinks or grows to the frame around the same centre, and the caption then starts
    // from its new right edge. A thumb of 18 with 16-pixel frames moves the left edge in by 1.
    box = Bounds(box.Left + (box.Width() - fw) / 2, box.Top + (box.Height() - fh) / 2, fw, fh);
    const HDC dc = canvas->Handle();
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, box.Left, box.Top, box.Right, box.Bottom);
    canvas->Draw(box.Left - KelCheckFrame(look) * fw, box.Top, strip);
    RestoreDC(dc, saved);
  } else {
    DrawBox(canvas, box, look);
  }

  if (look.Font) canvas->SetFont(look.Font);
  if (!look.Enabled) canvas->Font()->SetColor(look.DisabledColor);
  // Measuring a fixed character keeps the line height independent of the caption, even an empty
  // one.
  const int th = canvas->TextHeight(QStringLiteral("国"));
  TRect text = Rect(box.Right + look.IconSpace, client.Top + (client.Height() - th) / 2, client.Right - 2, 0);
  text.Bottom = text.Top + th;
  // The maximum keeps a long caption from sliding over the box. With Left 24, Right 118 and a
  // width of 50, the text starts at 68; with a width of 120 it stays at 24.
  if (look.Alignment == taRightJustify) text.Left = std::max(text.Left, text.Right - canvas->TextWidth(look.Caption));
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextRect(text, text.Left, text.Top, look.Caption);
  if (look.DrawFocusRect && look.Focused) {
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetStyle(psDot);
    // The brush is still clear from the caption, so the dotted rectangle does not paint over the
    // text.
    canvas->Rectangle(text.Left - 1, text.Top - 1, text.Right + 1, text.Bottom + 1);
    canvas->Pen()->SetStyle(psSolid);
  }
}

// --- the twins

template <class Base>
TKelCheckControl<Base>::TKelCheckControl(TComponent* owner)
    : Base(owner),
      FGlyph(std::make_unique<TPicture>()),
      FCheckedGlyph(std::make_unique<TPicture>()),
      FThumbWidth(DefaultThumbWidth()) {
  SetHouseFont(this->Font());
  this->SetParentFont(false);
  this->SetTabStop(true);
}

template <class Base>
TKelCheckControl<Base>::~TKelCheckControl() = default;

template <class Base>
void TKelCheckControl<Base>::SetGlyph(const TPicture* picture) {
  FGlyph->Assign(picture);
  if (FGlyph->Graphic()) FGlyph->Graphic()->SetTransparent(true);
  // Redraws when the picture being replaced is the one on show; SetCheckedGlyph does the same for
  // the checked state.
  if (!this->Checked()) Redraw();
}

template <class Base>
void TKelCheckControl<Base>::SetCheckedGlyph(const TPicture* picture) {
  FCheckedGlyph->Assign(picture);
  if (FCheckedGlyph->Graphic()) FCheckedGlyph->Graphic()->SetTransparent(true);
  if (this->Checked()) Redraw();
}

template <class Base>
void TKelCheckControl<Base>::SetThumbWidth(int width) {
  // A width below 2 selects the system's thumb width less 4.
  SetAndRedraw(FThumbWidth, width >= 2 ? width : GetSystemMetrics(SM_CXHTHUMB) - 4);
}

template <class Base>
void TKelCheckControl<Base>::SetEnabled(bool enabled) {
  // The focus has to leave while the control is still enabled: once disabled, a check box drops
  // WM_KILLFOCUS in Dispatch, and FHot would stay set.
  if (!enabled && this->Focused())
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
  Base::SetEnabled(enabled);
  Redraw();
}

template <class Base>
void TKelCheckControl<Base>::Redraw() {
  if (this->Visible()) this->Invalidate();
}

template <class Base>
TKelCheckLook TKelCheckControl<Base>::Look() const {
  // Starts from the stored colours and styles and lays the live state over them. CompleteLook runs
  // before the picture is chosen, so the choice follows whatever it sets.
  TKelCheckLook look = FLook;
  look.Checked = this->Checked();
  look.Focused = this->Focused();
  look.Hot = FHot;
  look.MousePressed = FMousePressed;
  look.KeyPressed = FKeyPressed;
  look.Enabled = IsEnabledWithParents(this);
  look.ThumbWidth = FThumbWidth;
  look.IconSpace = FIconSpace;
  look.DrawFocusRect = FDrawFocusRect;
  look.Alignment = this->Alignment();
  look.Caption = this->Caption();
  look.Font = this->Font();
  CompleteLook(look);
  // The unchecked picture also serves the grey state.
  const TPicture* picture = look.Checked ? FCheckedGlyph.get() : FGlyph.get();
  // Null makes DrawKelCheckControl draw the box itself.
  look.Picture = picture->Empty() ? nullptr : picture;
  return look;
}

// --- painting

template <class Base>
void TKelCheckControl<Base>::RebuildBackground() {
  // The minimum of 1 avoids an empty bitmap for a control without width or height.
  FBackground = std::make_unique<TBitmap>(std::max(1, this->Width()), std::max(1, this->Height()), pf24bit);
  PaintParentUnder(this, FBackground->Canvas()->Handle());
}

template <class Base>
void TKelCheckControl<Base>::Paint() {
  // The face is composed off screen and copied in one step, so the half-drawn state is not seen.
  TBitmap face(std::max(1, this->Width()), std::max(1, this->Height()), pf24bit);
  TCanvas* canvas = face.Canvas();
  if (FTransparent) {
    if (!FBackground || FBackground->Width() != this->Width() || FBackground->Height() != this->Height())
      RebuildBackground();
    canvas->Draw(0, 0, FBackground.get());
  } else {
    canvas->Brush()->SetColor(this->Color());
    canvas->FillRect(this->ClientRect());
  }
  DrawKelCheckControl(canvas, this->ClientRect(), Look());
  this->Canvas()->Draw(0, 0, &face);
}

// --- input

template <class Base>
void TKelCheckControl<Base>::MouseEnter() {
  Base::MouseEnter();
  FHot = true;
  Redraw();
  // The handler runs last and so finds the hot state already set.
  if (OnMouseIn) OnMouseIn(this);
}

template <class Base>
void TKelCheckControl<Base>::MouseLeave() {
  Base::MouseLeave();
  FHot = false;
  Redraw();
  if (OnMouseOut) OnMouseOut(this);
}

template <class Base>
void TKelCheckControl<Base>::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Base::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  FMousePressed = true;
  Redraw();
}

template <class Base>
void TKelCheckControl<Base>::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  Base::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  FMousePressed = false;
  Redraw();
}

template <class Base>
void TKelCheckControl<Base>::KeyDown(uint16_t& key, TShiftState shift) {
  Base::KeyDown(key, shift);
  // The key is tested after the base has run, because it is passed by reference and may have been
  // changed there.
  if (key != VK_SPACE) return;
  // The platform's toggle on the release is not wanted: the press toggles, once.
  this->FSpaceDown = false;
  if (FKeyPressed) return;  // the key repeats
  // Set before the toggle and cleared in KeyUp, so a held space bar toggles once however often the
  // key repeats.
  FKeyPressed = true;
  SpacePressed();
  Redraw();
}

template <class Base>
void TKelCheckControl<Base>::KeyUp(uint16_t& key, TShiftState shift) {
  if (key == VK_SPACE) {
    // Cleared before the base sees the release, so that it finds no pending press to toggle on.
    this->FSpaceDown = false;
    FKeyPressed = false;
    Redraw();
  }
  Base::KeyUp(key, shift);
}

template <class Base>
void TKelCheckControl<Base>::KeyPress(QChar& key) {
  Base::KeyPress(key);
  if (key == QLatin1Char('\r') && MovesOnEnter()) {
    // Enter becomes a Tab press, posted so that it is handled after this key press has ended. The
    // emptied key marks Enter as used up.
    PostMessage(this->Handle(), WM_KEYDOWN, VK_TAB, 0);
    key = QChar();
  }
}

template <class Base>
void TKelCheckControl<Base>::Dispatch(TMessage& message) {
  // Tests the control's own flag, whereas Look also takes the parents into account for the
  // drawing.
  if (!this->Enabled() && IgnoredWhileDisabled(message.Msg)) return;
  switch (message.Msg) {
    case WM_SETFOCUS:
      // Focus looks the same as hovering, so keyboard users see the highlight too.
      FHot = true;
      Base::Dispatch(message);
      Redraw();
      return;
    case WM_KILLFOCUS:
    case CM_EXIT:
      FHot = false;
      Base::Dispatch(message);
      Redraw();
      return;
    case BM_GETCHECK:
    case BM_SETCHECK:
      FHot = false;
      Base::Dispatch(message);
      Redraw();
      return;
    case WM_ERASEBKGND:
      // The parent may have changed underneath, so the cached picture is renewed here, but not
      // while the control is being loaded, updated or destroyed.
      if (FTransparent && !(this->ComponentState() & (csLoading | csReading | csWriting | csDestroying | csUpdating)))
        RebuildBackground();
      // A result of 1 tells Windows the background is done; Paint covers the whole area itself.
      message.Result = 1;
      return;
    default:
      Base::Dispatch(message);
  }
}

// The member definitions live in this source file, so each base class in use has to be
// instantiated here; another base would fail to link without its own line.
template class TKelCheckControl<TCustomCheckBox>;
template class TKelCheckControl<TRadioButton>;
