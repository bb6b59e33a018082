/*
 * A text box whose numeric styles keep a number behind the text. Each change of the text is parsed
 * into FValue, while the setters and the loss of focus write FValue back as formatted text; during
 * editing the unit sign is left off. Typing and pasting pass separate filters that share one rule,
 * digits and a single point, judged against the text that survives the selection. Focus also
 * drives the hot state and the error balloon, and the frame is painted over what the toolkit has
 * drawn.
 */
#include "KelEdit.h"

#include "KelCommon.h"
#include "KelPublic.h"

#include "Platform/TextCodec.h"
#include "Platform/UI/Clipboard.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/WinUser.h"

#include <cstdio>

namespace {

constexpr TColor kReadOnlyColor = 0xF5F2F0;
constexpr int kTextMargin = 8;
constexpr WPARAM kCompositionWindowMoved = 11;  // IMN_SETCOMPOSITIONWINDOW
const QString kYuan = QStringLiteral("￥");

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// What a numeric box keeps of pasted text: digits, and a point when it has none yet.
QString NumericPart(const QString& text, bool hasPoint) {
  // With no point present, "1,234.5.6" becomes "1234.56": the comma and the second point are
  // dropped, the rest closes up.
  QString kept;
  for (const QChar c : text) {
    if (IsDigit(c)) {
      kept += c;
    } else if (c == QLatin1Char('.') && !hasPoint) {
      kept += c;
      hasPoint = true;
    }
  }
  return kept;
}

}  // namespace

QString FormatStyledValue(long double value, int decimals, TInputStyle style) {
  char buffer[128];
  // The value is not scaled: 12.5 with two decimals gives "12.50%" or "￥12.50". A negative count
  // of decimals is taken as 0, and the buffer size bounds the output.
  std::snprintf(buffer, sizeof buffer, "%.*Lf", std::max(0, decimals), value);
  const QString number = QString::fromLatin1(buffer);
  switch (style) {
    case ISPercent:
      return number + QLatin1Char('%');
    case IsCurrency:
      return kYuan + number;
    default:
      return number;
  }
}

bool ParseStyledValue(const QString& text, TInputStyle style, long double& value) {
  QString number = GbkLeft(text, 254);
  // The sign is optional, since a focused box shows the bare number under the same style. "￥12.50"
  // and "12.50" both read as 12.5.
  if (style == IsCurrency && number.startsWith(kYuan)) number.remove(0, kYuan.size());
  if (style == ISPercent && number.endsWith(QLatin1Char('%'))) number.chop(1);
  if (number.isEmpty()) number = QStringLiteral("0");
  // Set before the checks, so each failing return leaves 0 behind.
  value = 0;
  // Digits and one point only: the user's locale never changes what a number reads as.
  bool digits = false;
  int points = 0;
  for (const QChar c : number) {
    if (IsDigit(c)) {
      digits = true;
    } else if (c == QLatin1Char('.')) {
      ++points;
    } else if (!(c == QLatin1Char('-') && &c == number.constData())) {
      return false;
    }
  }
  // "5." and ".5" pass, a lone "." has no digit and fails, "1.2.3" has two points and fails.
  if (!digits || points > 1) return false;
  value = std::strtold(number.toLatin1().constData(), nullptr);
  return true;
}

TKelEdit::TKelEdit(TComponent* owner) : TCustomEdit(owner) {
  SetHouseFont(Font());
  SetParentFont(false);
  // The toolkit draws no border, because PaintFrame supplies the frame.
  SetBorderStyle(bsNone);
  SetTextMargins(kTextMargin, kTextMargin);
  SetBoundsFields(Left(), Top(), 120, 32);
}

TKelEdit::~TKelEdit() = default;

// --- properties

void TKelEdit::SetInputStyle(TInputStyle style) {
  if (style == FInputStyle) return;
  // The style must be in place before SetText, since Change parses by it.
  FInputStyle = style;
  // Numbers take no composed text (full-width digits included): the input method stays out.
  SetImeEnabled(style == ISText);
  // Going to free text empties the box but leaves FValue alone, so a later numeric style shows
  // that number again.
  if (style == ISText)
    SetText(QString());
  else
    SetText(FormatStyledValue(FValue, FDecimalLength, FInputStyle));
}

void TKelEdit::SetDecimalLength(int length) {
  if (length == FDecimalLength) return;
  FDecimalLength = length;
  // In free text SetValue returns at once, so only the new length is kept for later.
  SetValue(FValue);
}

void TKelEdit::SetValue(long double value) {
  if (!Numeric()) return;
  FValue = value;
  SetText(FormatStyledValue(value, FDecimalLength, FInputStyle));
}

void TKelEdit::SetSideLines(TSideLines lines) {
  FSideLines = lines;
  Invalidate();
}

void TKelEdit::SetCustomedHintText(const QString& text) {
  if (FError.SetText(text)) Invalidate();
}

void TKelEdit::SetCustomedHintType(THintType type) {
  if (FError.SetType(type)) Invalidate();
}

void TKelEdit::BeforeDestruction() {
  FError.Forget();
  TCustomEdit::BeforeDestruction();
}

void TKelEdit::SetBorderColor(TColor color) {
  FBorderColor = color;
  Invalidate();
}

void TKelEdit::SetDisableColor(TColor color) {
  FDisableColor = color;
  Invalidate();
}

void TKelEdit::SetUnfocusedColor(TColor color) {
  FUnfocusedColor = color;
  Invalidate();
}

void TKelEdit::SetEnabled(bool enabled) {
  SetColor(enabled ? clWindow : kReadOnlyColor);
  TCustomEdit::SetEnabled(enabled);
}

void TKelEdit::SetReadOnly(bool readOnly) {
  TCustomEdit::SetReadOnly(readOnly);
  // Either state alone is enough for grey: a disabled box stays grey when ReadOnly is cleared.
  SetColor(readOnly || !Enabled() ? kReadOnlyColor : clWhite);
}

// --- text

QString TKelEdit::TextOutsideSelection() const {
  const QString text = GetText();
  // For "12.50" with ".5" selected this is "120". The point is about to be replaced, so a new one
  // may be typed or pasted.
  return text.left(SelStart()) + text.mid(SelStart() + SelLength());
}

void TKelEdit::ShowFormatted() { SetText(FormatStyledValue(FValue, FDecimalLength, FInputStyle)); }

void TKelEdit::Change() {
  // FValue follows the text even while FChangeOff is set; the flag holds back only the inherited
  // Change. A text that does not parse sets FValue to 0.
  if (Numeric()) ParseStyledValue(GetText(), FInputStyle, FValue);
  if (!FChangeOff) TCustomEdit::Change();
}

void TKelEdit::KeyPress(QChar& key) {
  TCustomEdit::KeyPress(key);
  if (key == QLatin1Char('\r') && FTabOnEnter) {
    // Enter is turned into Tab before the numeric filter below, and the cleared key keeps the
    // Enter itself from the edit.
    PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
    key = QChar();
    return;
  }
  constexpr char16_t kCtrlC = 3;
  constexpr char16_t kCtrlV = 0x16;
  // Copy and paste arrive here as the control characters 3 and 0x16, which the digit test would
  // otherwise discard.
  if (key.unicode() == kCtrlC || key.unicode() == kCtrlV || !Numeric()) return;
  const bool digitOrBack = IsDigit(key) || key == QLatin1Char('\b');
  const QString kept = TextOutsideSelection();
  const bool firstPoint = key == QLatin1Char('.') && !kept.contains(QLatin1Char('.'));
  if (!digitOrBack && !firstPoint) key = QChar();
}

// A numeric box filters what is pasted as it filters what is typed.
void TKelEdit::KeyDown(uint16_t& key, TShiftState shift) {
  // A numeric box pastes what it filtered itself; the toolkit gets no paste key.
  if (key == 'V' && (shift & ssCtrl) && Numeric()) {
    key = 0;
    PasteFiltered();
    return;
  }
  TCustomEdit::KeyDown(key, shift);
}

void TKelEdit::PasteFiltered() {
  const QString kept = TextOutsideSelection();
  // Pasting "2.7" into "1.5" with nothing selected inserts "27"; with all of "1.5" selected the
  // point is kept and the text becomes "2.7".
  SetSelText(NumericPart(Clipboard()->AsText(), kept.contains(QLatin1Char('.'))));
}

// --- focus

void TKelEdit::WMSetFocus(TMessage& message) {
  // Formatting as ISNumber leaves off "%" and "￥", so the user edits only the number; WMKillFocus
  // puts the sign back.
  if (Numeric()) SetText(FormatStyledValue(FValue, FDecimalLength, ISNumber));
  FHot = true;
  TCustomEdit::Dispatch(message);
  Invalidate();
  if (!ComponentState().testFlag(csDesigning) && FError.Active()) ShowBalloon();
}

void TKelEdit::WMKillFocus(TMessage& message) {
  // Reformatting is not an edit by the user, so the inherited Change stays quiet meanwhile.
  // Parsing comes first because ShowFormatted writes from FValue: 3.14159 typed with two decimals
  // is shown as 3.14.
  FChangeOff = true;
  if (Numeric()) {
    // A text that reads as no number (a lone point) shows the value it stands for: 0.
    ParseStyledValue(GetText(), FInputStyle, FValue);
    ShowFormatted();
  }
  FChangeOff = false;
  FHot = false;
  TCustomEdit::Dispatch(message);
  Invalidate();
  FError.Release();
}

void TKelEdit::ShowBalloon() {
  TRect r;
  GetWindowRect(Handle(), r);
  // No follow mode, gap or shift. As ShowAtRect sets up no watcher, the balloon is moved by the
  // message that Dispatch posts on WM_IME_NOTIFY.
  FError.Balloon(this)->ShowAtRect(r, FError.Text(), 0, 0);
}

// --- mouse

void TKelEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomEdit::MouseUp(button, shift, x, y);
  // The first left click after entering selects everything, and it waits for the release because
  // the press itself sets the caret. The flag is then off, so further clicks place the caret
  // normally, until CM_EXIT sets it again.
  if (button == mbLeft && FSelectAllOnRelease && Focused()) {
    FSelectAllOnRelease = false;
    SelectAll();
  }
}

void TKelEdit::MouseEnter() {
  if (!ComponentState().testFlag(csDesigning)) {
    FHot = true;
    Invalidate();
    if (OnMouseMoveIn) OnMouseMoveIn(this);
  }
  TCustomEdit::MouseEnter();
}

void TKelEdit::MouseLeave() {
  if (!ComponentState().testFlag(csDesigning)) {
    // While the box has the focus it stays hot without the mouse.
    if (!Focused()) FHot = false;
    Invalidate();
    if (OnMouseMoveOut) OnMouseMoveOut(this);
  }
  TCustomEdit::MouseLeave();
}

// --- painting

void TKelEdit::CreateWindowDone() {
  TCustomEdit::CreateWindowDone();
  Font()->SetColor(0x333333);
}

void TKelEdit::PaintFrame(TCanvas* canvas) {
  const TRect r = ClientRect();
  const TKelStateColors& c = *KelStateColors;
  if (FSideLines == AllSideLines) {
    // The order is the priority: a disabled or read-only box shows no error colour, and an error
    // outranks the hot state.
    if (!Enabled() || ReadOnly())
      DrawRoundedFrame(canvas, r, c.NormalBorder, c.NormalHalo);
    else if (InError())
      DrawRoundedFrame(canvas, r, c.ErrorBorder, c.ErrorHalo);
    else if (FHot)
      DrawRoundedFrame(canvas, r, c.FocusBorder, c.FocusHalo);
    else
      DrawRoundedFrame(canvas, r, c.NormalBorder, c.NormalHalo);
    return;
  }
  // With a clear brush only the outline is drawn, and the text already painted inside survives.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetWidth(1);
  TColor border = ReadOnly() ? c.ReadOnlyBorder : InError() ? c.ErrorBorder : FHot ? c.FocusBorder : c.NormalBorder;
  if (!Enabled()) border = clWhite;
  canvas->Pen()->SetColor(border);
  canvas->Rectangle(r);
  // Sides that are not wanted are painted over in white. LineTo leaves out its end point, so in a
  // box 32 high a column covers rows 1 to 30 and spares the corner pixels, which belong to the top
  // and bottom lines.
  canvas->Pen()->SetColor(clWhite);
  auto column = [&](int x) {
    canvas->MoveTo(x, r.Top + 1);
    canvas->LineTo(x, r.Bottom - 1);
  };
  auto row = [&](int y) {
    canvas->MoveTo(r.Left, y);
    canvas->LineTo(r.Right, y);
  };
  if (!FSideLines.Contains(SL_LEFT)) column(r.Left);
  // Right and Bottom lie just outside the box: at a width of 120 the last column is 119.
  if (!FSideLines.Contains(SL_RIGHT)) column(r.Right - 1);
  if (!FSideLines.Contains(SL_TOP)) row(r.Top);
  if (!FSideLines.Contains(SL_BUTTOM)) row(r.Bottom - 1);
}

void TKelEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
      WMSetFocus(message);
      return;
    case WM_KILLFOCUS:
      WMKillFocus(message);
      return;
    case CM_EXIT:
      FHot = false;
      Invalidate();
      FSelectAllOnRelease = true;
      TCustomEdit::Dispatch(message);
      return;
    case WM_CONTEXTMENU:
      // A numeric box gets no context menu, whose Paste would go past the filter in KeyDown.
      if (!Numeric()) TCustomEdit::Dispatch(message);
      return;
    case WM_IME_NOTIFY:
      if (message.WParam == kCompositionWindowMoved && FError.Current() && Visible())
        PostMessage(FError.Current()->Handle(), WM_FOLLOWHINT_MSG, Handle(), 0);
      TCustomEdit::Dispatch(message);
      return;
    case WM_PAINT: {
      // The toolkit paints first; in the other order it could cover the frame.
      TCustomEdit::Dispatch(message);
      PaintOverToolkit([this](TCanvas* canvas) { PaintFrame(canvas); });
      return;
    }
    default:
      TCustomEdit::Dispatch(message);
  }
}
