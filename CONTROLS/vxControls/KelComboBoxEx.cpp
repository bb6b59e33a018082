/*
 * Paints a combo box with its own border lines and button, and places its editable text. Look
 * turns the settings and the current state into one plain structure, from which the free functions
 * work out the geometry and draw the whole frame into FBitmap. PaintFrame copies that picture
 * around the text area and takes the text area back from the screen, so that EraseBackground can
 * later repaint from a complete image. The placement settings act through PlaceText, which needs
 * an existing window and is therefore run again once the window is created.
 */
#include "KelComboBoxEx.h"

#include "KelCommon.h"

#include "Platform/UI/Form.h"
#include "Platform/UI/WinUser.h"

namespace {

// Moves only the sides in the set; a negative amount grows the rectangle, which the border loop
// uses to step outwards.
TRect Shrunk(TRect r, TSideLines sides, int by) {
  if (sides.Contains(SL_LEFT)) r.Left += by;
  if (sides.Contains(SL_TOP)) r.Top += by;
  if (sides.Contains(SL_RIGHT)) r.Right -= by;
  if (sides.Contains(SL_BUTTOM)) r.Bottom -= by;
  return r;
}

// Callers pass the exclusive right and bottom edges as end points, which suits GDI's rule that the
// last pixel of a line is not drawn.
void Line(TCanvas* canvas, int x1, int y1, int x2, int y2) {
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
}

}  // namespace

// --- the frame

TKelComboBoxExParts KelComboBoxExParts(const TKelComboBoxExLook& look) {
  TKelComboBoxExParts parts;
  // The outermost pixel ring is kept for the OutBack colour, then the lines take their share. A
  // 130 by 26 box with one line on all sides gives Inner (2, 2, 128, 24); with a thumb width of 17
  // the button is 18 wide and starts at 110.
  parts.Inner = Shrunk(Rect(1, 1, look.Width - 1, look.Height - 1), look.Sides, look.Lines);
  if (look.HasButton) {
    const int width = GetSystemMetrics(SM_CXHTHUMB) + 1;
    const TRect& in = parts.Inner;
    parts.Button = look.RightToLeft ? Rect(in.Left, in.Top, in.Left + width, in.Bottom)
                                    : Rect(in.Right - width, in.Top, in.Right, in.Bottom);
  }
  return parts;
}

void DrawKelComboBoxExFrame(TCanvas* canvas, const TKelComboBoxExLook& look) {
  const int w = look.Width, h = look.Height;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(look.Color);
  canvas->FillRect(Rect(0, 0, w, h));
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(look.OutBack);
  canvas->Rectangle(0, 0, w, h);

  // The border lines from the innermost outwards, each next one faded.
  const TKelComboBoxExParts parts = KelComboBoxExParts(look);
  TRect r = parts.Inner;
  TColor color = ColorToRGB(look.Border);
  int alpha = 255;
  for (int i = 0; i < look.Lines; ++i) {
    // Growing by one before drawing puts the first line just outside Inner and the last one
    // against the OutBack ring: from (2, 2, 128, 24) a single line runs along (1, 1, 129, 25).
    r = Shrunk(r, look.Sides, -1);
    canvas->Pen()->SetColor(color);
    if (look.Sides.Contains(SL_LEFT)) Line(canvas, r.Left, r.Top, r.Left, r.Bottom);
    if (look.Sides.Contains(SL_RIGHT)) Line(canvas, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    if (look.Sides.Contains(SL_TOP)) Line(canvas, r.Left, r.Top, r.Right, r.Top);
    if (look.Sides.Contains(SL_BUTTOM)) Line(canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
    // The mask keeps the opacity in a byte, so it wraps below 0: a step of 100 gives 155, 55, then
    // 211. Each mix starts from the previous line's colour, so the fading accumulates; with both
    // steps at 0 the lines keep the border colour.
    alpha = (alpha - look.BlendStep) & 0xFF;
    color = MixColors(AdjustLuminance(color, look.LightStep), ColorToRGB(look.BlendColor), alpha);
  }
  if (!look.HasButton) return;

  const TRect& b = parts.Button;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(look.TransparentButton ? look.Color : look.Button);
  canvas->FillRect(b);
  // A strip of the box's colour at the button's inner side; beyond it the button's visible edge.
  canvas->Brush()->SetColor(look.Color);
  canvas->FillRect(look.RightToLeft ? Rect(b.Right - 5, b.Top, b.Right, b.Bottom)
                                    : Rect(b.Left, b.Top, b.Left + 5, b.Bottom));
  if (look.DrawButtonBorder && !look.TransparentButton) {
    const int x = look.RightToLeft ? b.Right - 6 : b.Left + 5;
    canvas->Pen()->SetColor(look.Border);
    Line(canvas, x, b.Top, x, b.Bottom);
  }

  // SideWidth is used here rather than Lines, so the arrow stays in place when focus adds a line.
  // For a 130 by 26 box with SideWidth 1 on all sides, x is 129 - 11 = 118 and y is 11; a
  // transparent button moves the arrow to 113.
  const TRect client = Shrunk(Rect(0, 0, w, h), look.Sides, look.SideWidth);
  int x = look.RightToLeft ? client.Left + 5 : client.Right - 11;
  if (look.TransparentButton) x -= 5;
  const int y = (h - 3) / 2;
  const TColor arrow = look.TransparentButton ? look.Border : clBlack;
  canvas->Pen()->SetColor(arrow);
  canvas->Brush()->SetColor(arrow);
  canvas->Polygon({{x, y}, {x + 6, y}, {x + 3, y + 3}});
}

// --- the box

TKelComboBoxEx::TKelComboBoxEx(TComponent* owner)
    : TKelCustomComboBox(owner), FBitmap(std::make_unique<TBitmap>(1, 1, pf24bit)) {
  SetWidth(130);
  FEnabledColor = Color();
}

TKelComboBoxEx::~TKelComboBoxEx() = default;

// Unlike Store, this also moves the edit window, because repainting alone would leave the text
// where it was.
void TKelComboBoxEx::StorePlacement(int& field, int value) {
  if (field == value) return;
  field = value;
  PlaceText();
  Invalidate();
}

void TKelComboBoxEx::SetDisableBackGroundColor(TColor color) {
  FDisableBackGroundColor = color;
  if (!Enabled() && !ComponentState().testFlag(csDesigning)) SetColor(color);
}

void TKelComboBoxEx::SetEnabled(bool enabled) {
  // Without this return a second disabling call would save the disabled colour as FEnabledColor,
  // and the box would keep it after being enabled.
  if (enabled == Enabled()) return;
  if (!enabled) FEnabledColor = Color();
  SetColor(enabled ? FEnabledColor : FDisableBackGroundColor);
  TKelCustomComboBox::SetEnabled(enabled);
}

TRect TKelComboBoxEx::ClientArea() const { return Shrunk(Rect(0, 0, Width(), Height()), FSideLines, FSideWidth); }

TRect TKelComboBoxEx::TextRect() const {
  const TRect client = ClientArea();
  TCanvas measure;
  measure.SetFont(Font());
  // One fixed character is measured instead of the box's text, so the line height does not depend
  // on what is typed.
  const int h = measure.TextHeight(QStringLiteral("高"));
  // With the default settings and text 16 high, top is (20 - 16) / 2 = 2, giving a rectangle from
  // 2 to 18. The limits keep it inside the client area when the font is tall or the offset is
  // negative.
  const int top = std::max(client.Top, (FTextAreaHeight - h) / 2 + FTextTopOffset);
  return Rect(client.Left + FTextLeftSpace, top, client.Right - FTextRightSpace, std::min(client.Bottom, top + h));
}

void TKelComboBoxEx::PlaceText() {
  // Settings made before the window exists are only stored; CreateWindowDone applies them.
  if (Editable() && HandleAllocated()) SetEditRect(TextRect());
}

TKelComboBoxExLook TKelComboBoxEx::Look() const {
  TKelComboBoxExLook look{.Width = Width(),
                          .Height = Height(),
                          .Color = Color(),
                          .OutBack = OutBackGroudColor(),
                          .Sides = FSideLines,
                          .Lines = FSideWidth + (FSideFocus && Focused() ? 1 : 0),
                          .SideWidth = FSideWidth,
                          .LightStep = FSideLightStep,
                          .BlendStep = FSideBlendStep,
                          .BlendColor = FSideBlendColor,
                          .HasButton = Style() != csSimple,
                          .RightToLeft = false,
                          .TransparentButton = FTransparentButton,
                          .DrawButtonBorder = FDrawButtonBorder};
  // The order is the priority: disabled wins over focused or open, and that wins over hot.
  if (!Enabled()) {
    look.Border = look.Button = DisableColor();
  } else if (Focused() || Open()) {
    look.Border = FFocusBorderColor;
    look.Button = FFocusButtonColor;
  } else if (Hot()) {
    look.Border = SelectBorderColor();
    look.Button = SelectButtonColor();
  } else {
    look.Border = UnSelectBorderColor();
    look.Button = UnSelectButtonColor();
  }
  return look;
}

// --- painting

void TKelComboBoxEx::PaintFrame(TCanvas* canvas) {
  const TKelComboBoxExLook look = Look();
  FBitmap->SetSize(look.Width, look.Height);
  DrawKelComboBoxExFrame(FBitmap->Canvas(), look);
  // The box's own painting keeps the text area; the frame and the button come from the picture.
  const TKelComboBoxExParts parts = KelComboBoxExParts(look);
  const TRect text = Rect(parts.Inner.Left, parts.Inner.Top, look.HasButton ? parts.Button.Left : parts.Inner.Right,
                          parts.Inner.Bottom);
  const int w = look.Width, h = look.Height;
  // The four bands are above, below, left and right of the text area; the right one includes the
  // button. Leaving the middle out keeps the text the base has just painted.
  for (const TRect& band : {Rect(0, 0, w, text.Top), Rect(0, text.Bottom, w, h),
                            Rect(0, text.Top, text.Left, text.Bottom), Rect(text.Right, text.Top, w, text.Bottom)})
    if (!band.IsEmpty()) canvas->CopyRect(band, FBitmap->Canvas(), band);
  // What the picture holds in the text area is what the box showed there.
  if (!text.IsEmpty()) FBitmap->Canvas()->CopyRect(text, canvas, text);
  FPainted = true;
}

void TKelComboBoxEx::EraseBackground(TMessage& message) {
  const HDC dc = static_cast<HDC>(message.WParam);
  // Drawing happens only when both parameters carry the same device context. Other erase messages
  // are just answered as done, which leaves the old pixels until WM_PAINT.
  if (dc && !ComponentState().testFlag(csDesigning) && message.WParam == static_cast<WPARAM>(message.LParam)) {
    TCanvas canvas;
    canvas.SetHandle(dc);
    if (FPainted) {
      canvas.CopyRect(Rect(0, 0, FBitmap->Width(), FBitmap->Height()), FBitmap->Canvas(),
                      Rect(0, 0, FBitmap->Width(), FBitmap->Height()));
    } else {
      canvas.Brush()->SetColor(Color());
      canvas.FillRect(ClientRect());
    }
    // The device context came with the message, so it is detached before the canvas is destroyed.
    canvas.SetHandle(0);
  }
  message.Result = 1;
}

// --- items

void TKelComboBoxEx::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (index < 0 || !GetParentForm(this)) return;
  // A handler takes over the whole item: the colours and the tool-tip below are then left out.
  if (OnDrawItem) {
    TKelCustomComboBox::DrawItem(index, rect, state);
    return;
  }
  const bool selected = state.testFlag(odSelected);
  if (selected) HideToolTip();
  const QString item = index < Items()->Count() ? Items()->Strings(index) : QString();
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(selected ? FSelectItemBackColor : Color());
  canvas->FillRect(rect);
  if (selected) canvas->Font()->SetColor(FSelectItemTextColor);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(rect.Left + 2, rect.Top + (rect.Height() - canvas->TextHeight(item)) / 2, item);
  if (selected) ShowItemToolTip(canvas, index, item);
}

// --- messages

void TKelComboBoxEx::CreateWindowDone() {
  TKelCustomComboBox::CreateWindowDone();
  // The base goes first because PlaceText does nothing without a window handle.
  PlaceText();
}

void TKelComboBoxEx::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      TKelCustomComboBox::Dispatch(message);
      PaintOverToolkit([this](TCanvas* canvas) { PaintFrame(canvas); });
      return;
    case WM_ERASEBKGND:
      EraseBackground(message);
      return;
    case CM_FONTCHANGED:
    case WM_SIZE:
      TKelCustomComboBox::Dispatch(message);
      // The edit rectangle depends on both the font and the size, so it is set again after the
      // base has handled the change.
      PlaceText();
      return;
    default:
      TKelCustomComboBox::Dispatch(message);
  }
}
