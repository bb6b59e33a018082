// The date field: its inner edit, reading and showing the date, the button,
// the drop-down and the painting.

#include "vxXPDateEdit.h"

#include "KelPublic.h"

#include "Platform/DateTimeText.h"
#include "Platform/DebugOutput.h"
#include "Platform/Exceptions.h"
#include "Platform/TextCodec.h"
#include "Platform/UI/MessageQueue.h"
#include "Platform/UI/Regions.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/WinUser.h"

namespace {

constexpr WPARAM kCompositionWindowMoved = 11;  // IMN_SETCOMPOSITIONWINDOW
// Stands in for the glyph's width and height while no button strip is loaded, so the button still
// has an area to click.
constexpr int kGlyphSize = 12;
constexpr TColor kDisabledBack = 0xF5F2F0;
constexpr TColor kDisabledText = 0x999999;
constexpr TColor kHotText = 0x333333;
constexpr TColor kColdText = 0x999999;

// Year-month-day with "-", whatever the user's regional settings.
const TFormatSettings& NormalizedSettings() {
  // Built once, on first use. The "/" in the format stands for the date separator, so "2024-5-3"
  // is read in year, month, day order.
  static const TFormatSettings settings = [] {
    TFormatSettings s = DefaultFormatSettings();
    s.DateSeparator = u'-';
    s.ShortDateFormat = QStringLiteral("yyyy/m/d");
    return s;
  }();
  return settings;
}

// Indexed by TCalendarMode, so the order has to follow the enumeration.
const char* const kModeFormats[] = {"yyyy.m.d", "yyyy.m", "yyyy"};

// The digits of a text as year-month-day: the month and day a level does not
// pick are the first ones.
QString NormalizedDateText(const QString& text, TCalendarMode mode) {
  // An empty text stays empty instead of becoming "-01", which lets ReadText refuse it without
  // trying to parse.
  if (text.isEmpty()) return {};
  switch (mode) {
    case cmDays:
      return NormalizeDigits(text, 2);
    case cmMonths:
      return NormalizeDigits(text, 1) + QStringLiteral("-01");
    default:
      return NormalizeDigits(text, 0) + QStringLiteral("-01-01");
  }
}

}  // namespace

QString NormalizeDigits(const QString& text, int separators) {
  QString result;
  int added = 0;
  // With two separators "2024.5.3" becomes "2024-5-3"; with one, "2024.5." becomes "2024-5".
  // Separators before the first digit are ignored, and once the limit is reached other characters
  // vanish and the digits close up.
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9') {
      result += c;
      continue;
    }
    // Each byte of the character's GBK form counts.
    const int bytes = std::max(1, GbkWidth(QStringView(&c, 1)));
    for (int i = 0; i < bytes; ++i)
      if (!result.isEmpty() && added < separators) {
        result += u'-';
        ++added;
      }
  }
  return result;
}

// --- the inner edit

namespace vxXPDateEdit {

TEdit::TEdit(TComponent* owner) : ::TEdit(owner) {}

void TEdit::SetHintType(THintType type) {
  if (FHint.SetType(type)) FHintChanged = true;
}

void TEdit::SetHintText(const QString& text) {
  // The hint's own text is compared before and after, so setting the same text again does not
  // force a new balloon. The parent repaints because its border colour depends on whether there is
  // an error hint.
  const QString before = FHint.Text();
  FHint.SetText(text);
  if (FHint.Text() != before) FHintChanged = true;
  if (Parent()) Parent()->Invalidate();
}

void TEdit::SetPrompt(const TBitmap* prompt) {
  if (prompt) {
    // The edit keeps its own copy, so the caller may change or free its bitmap afterwards.
    FPrompt = std::make_unique<TBitmap>();
    FPrompt->Assign(prompt);
  } else {
    FPrompt.reset();
  }
  Invalidate();
}

void TEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
      ::TEdit::Dispatch(message);
      if (!ComponentState().testFlag(csDesigning) && FHint.Active()) {
        // The old balloon is dropped only when the type or text has changed since it was last
        // shown; otherwise the existing one is shown again.
        if (FHintChanged) FHint.Release();
        FHintChanged = false;
        TRect r;
        GetWindowRect(Handle(), r);
        FHint.Balloon(this)->ShowAtRect(r, FHint.Text(), 2, 0x0802);
      }
      return;
    case WM_KILLFOCUS:
      ::TEdit::Dispatch(message);
      FHint.Release();
      return;
    case WM_IME_NOTIFY:
      // Posted rather than sent, so the balloon follows the composition window only after this
      // notification has been handled.
      if (message.WParam == kCompositionWindowMoved && FHint.Current() && Visible())
        PostMessage(FHint.Current()->Handle(), WM_FOLLOWHINT_MSG, Handle(), 0);
      ::TEdit::Dispatch(message);
      return;
    case WM_PAINT:
      ::TEdit::Dispatch(message);
      // The prompt goes on top after the normal painting, which would otherwise cover it.
      if (FPrompt && GetText().isEmpty())
        PaintOverToolkit([this](TCanvas* canvas) { canvas->Draw(0, 0, FPrompt.get()); });
      return;
    default:
      ::TEdit::Dispatch(message);
  }
}

}  // namespace vxXPDateEdit

// --- drawing

void DrawDateEdit(TCanvas* canvas, const TDateEditLook& look) {
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(look.Back);
  canvas->FillRect(look.Bounds);
  canvas->Pen()->SetColor(look.Border);
  canvas->Pen()->SetWidth(1);
  // GDI leaves out the right and bottom coordinates, so the outline ends on the last pixels inside
  // the window region, which is also one less than the width and height.
  canvas->RoundRect(look.Bounds.Left, look.Bounds.Top, look.Bounds.Right - 1, look.Bounds.Bottom - 1, 5, 5);
  if (look.Strip && !look.Strip->Empty()) {
    // The strip holds two glyphs side by side: the clear glyph on the left, the drop-down glyph on
    // the right. In a strip 24 pixels wide the copy starts at x = 0 or x = 12.
    const int half = look.Strip->Width() / 2;
    TBitmap glyph(half, look.Strip->Height(), pf24bit);
    glyph.Canvas()->CopyRect(Rect(0, 0, half, glyph.Height()), const_cast<TBitmap*>(look.Strip)->Canvas(),
                             Bounds(look.ClearGlyph ? 0 : half, 0, half, glyph.Height()));
    canvas->Draw(look.Button.Left, look.Button.Top, &glyph);
  }
  if (!look.DisabledText.isEmpty()) {
    // A clear brush keeps the text from painting its own background box over the field's fill.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(kDisabledText);
    canvas->TextOut(look.EditRect.Left,
                    look.EditRect.Top + (look.EditRect.Height() - canvas->TextHeight(QStringLiteral("A"))) / 2,
                    look.DisabledText);
  }
}

// --- construction

TvxXPCustomDateEdit::TvxXPCustomDateEdit(TComponent* owner) : TCustomControl(owner) {
  // The form, like the edit below, is owned by this component and freed with it, so the destructor
  // has nothing to release. It comes first because the calls below already use the calendar.
  FCalendarForm = new TvxXPCalendarForm(this);
  FCalendarForm->OnSelectDate = [this](TObject*, TDateTime date, bool& canSelect) { DoSelectDate(date, canSelect); };
  FCalendarForm->OnDrawCell = [this](TObject*, TCanvas* canvas, const TRect& rect, TCalendarData& data) {
    if (OnDrawDateCaption) OnDrawDateCaption(this, canvas, rect, data);
  };
  FCalendarForm->OnCalendarHide = [this](TObject*) { CalendarHidden(); };
  SetBoundsFields(Left(), Top(), 130, 30);
  SetParentColor(false);
  SetColor(clWhite);
  DoLoadButtonImage();
  // The button works through OnClick, so assigning another handler to it takes away both clearing
  // and dropping down.
  OnClick = [this](TObject*) { ButtonClick(); };
  FEdit = CreateEditControl();
  FEdit->SetParent(this);
  FEdit->SetName(QStringLiteral("EditControl"));
  FEdit->SetBorderStyle(bsNone);
  FEdit->SetParentColor(false);
  FEdit->SetColor(Color());
  FEdit->SetAlign(alNone);
  FEdit->SetParentFont(false);
  FEdit->Font()->SetName(QStringLiteral("Arial"));
  FEdit->Font()->SetSize(9);
  FEdit->Font()->SetColor(Calendar()->MonthTextColor());
  // What the box answers for its text colour: dark while hot, else grey.
  FEdit->Font()->SetColor(kColdText);
  FEdit->SetHintType(htErr);
  FEdit->OnKeyPress = [this](TObject*, QChar& key) { EditKeyPress(key); };
  FEdit->OnChange = [this](TObject*) { EditChanged(); };
  FEdit->OnExit = [this](TObject*) { EditExit(); };
  FEdit->OnEnter = [this](TObject*) { DoEnter(); };
  FEdit->OnMouseEnter = [this](TObject*) { SetHot(Enabled()); };
  // Going from the edit to the rest of the field is not leaving it; DoMouseLeave makes the same
  // check in the other direction.
  FEdit->OnMouseLeave = [this](TObject*) { SetHot(MouseInControl()); };
  PlaceEdit();
  FEdit->SetText(FormatDateTime(FDateFmt, Now()));
  // The starting text was not typed, and clearing the flag keeps Date() from reading it into the
  // calendar.
  FEdit->SetModified(false);
}

TvxXPCustomDateEdit::~TvxXPCustomDateEdit() = default;

vxXPDateEdit::TEdit* TvxXPCustomDateEdit::CreateEditControl() { return new vxXPDateEdit::TEdit(this); }

void TvxXPCustomDateEdit::DoLoadButtonImage() {
  try {
    // The strip is loaded into a local first, so a failure leaves FButtonStrip unset. The field
    // then draws no glyph but works as before.
    auto strip = std::make_unique<TBitmap>();
    strip->LoadFromResourceName(QStringLiteral("vxXPDateEdit"));
    strip->SetPixelFormat(pf24bit);
    FButtonStrip = std::move(strip);
  } catch (const Exception& e) {
    OutputDebugString(QStringLiteral("[TXPCustomDateEdit.DoLoadButtonImage]") + e.Message());
  }
}

// --- reading and showing the date

bool TvxXPCustomDateEdit::ReadText(const QString& text, TDateTime& date) const {
  // A handler replaces the built-in reading entirely and is also asked about empty text.
  if (OnStrToDate) return OnStrToDate(text, date);
  const QString normalized = NormalizedDateText(text, CalendarMode());
  return !normalized.isEmpty() && TryStrToDateTime(normalized, date, NormalizedSettings());
}

QString TvxXPCustomDateEdit::GetNormalizedText() const { return NormalizedDateText(GetText(), CalendarMode()); }

TDateTime TvxXPCustomDateEdit::Date() {
  // Typed text is read only when the date is asked for, so this getter can change the calendar and
  // fire its OnChange. Text that cannot be read leaves the calendar's date alone, and the flag is
  // cleared either way, so the same text is not tried twice.
  if (FEdit->Modified()) {
    TDateTime read;
    if (ReadText(GetText(), read)) Calendar()->SetDate(read);
    FEdit->SetModified(false);
  }
  return Calendar()->Date();
}

void TvxXPCustomDateEdit::SetDate(TDateTime value) {
  // The date given wins over a text typed before it.
  FEdit->SetModified(false);
  Calendar()->SetDate(value);
  // ShowDate goes through Date(), which would read the old text back over the new value if the
  // modified flag were still set.
  ShowDate();
}

void TvxXPCustomDateEdit::ShowDate() { FEdit->SetText(FormatDateTime(FDateFmt, Date())); }

void TvxXPCustomDateEdit::SetDateFmt(const QString& format) {
  if (format == FDateFmt) return;
  FDateFmt = format;
  ShowDate();
}

void TvxXPCustomDateEdit::SetCalendarMode(TCalendarMode mode) {
  if (mode == CalendarMode()) return;
  Calendar()->SetCalendarMode(mode);
  // The mode is switched first, so any text read while the date is shown again is read at the new
  // level. May 2024 then appears as "2024.5" in the months mode.
  SetDateFmt(QString::fromLatin1(kModeFormats[static_cast<int>(mode)]));
}

// FEdit is null until the constructor creates it, and calls made before that may already ask for
// the text.
QString TvxXPCustomDateEdit::GetText() const { return FEdit ? FEdit->GetText() : QString(); }

void TvxXPCustomDateEdit::SetText(const QString& text) { FEdit->SetText(text); }

void TvxXPCustomDateEdit::SetDisplayText(const QString& text) {
  if (text != FDisplayText) FDisplayText = text;
}

bool TvxXPCustomDateEdit::ReadOnly() const { return FEdit->ReadOnly(); }

void TvxXPCustomDateEdit::SetReadOnly(bool readOnly) {
  FEdit->SetReadOnly(readOnly);
  Invalidate();
}

void TvxXPCustomDateEdit::SetFocusBorderColor(TColor color) {
  if (color == FFocusBorderColor) return;
  FFocusBorderColor = color;
  Invalidate();
}

void TvxXPCustomDateEdit::SetUnFocusBorderColor(TColor color) {
  if (color == FUnFocusBorderColor) return;
  FUnFocusBorderColor = color;
  Invalidate();
}

void TvxXPCustomDateEdit::SetDisableColor(TColor color) {
  if (color == FDisableColor) return;
  FDisableColor = color;
  Invalidate();
}

void TvxXPCustomDateEdit::SetEnabled(bool enabled) {
  TCustomControl::SetEnabled(enabled);
  // A disabled field hides its edit, and Paint draws the text itself in grey.
  FEdit->SetVisible(enabled);
  Invalidate();
}

// --- the text as typed

void TvxXPCustomDateEdit::ApplyText() {
  TDateTime read;
  // The zero date counts as no date, so it empties the field just as unreadable text does. A
  // readable "2024-5-3" is rewritten in the display format, for example as "2024.5.3".
  if (!ReadText(GetText(), read) || static_cast<double>(read) == 0) {
    FEdit->SetText(QString());
    return;
  }
  // A date before the zero date stays as typed.
  if (static_cast<double>(read) > 0) FEdit->SetText(FormatDateTime(FDateFmt, read));
}

void TvxXPCustomDateEdit::EditKeyPress(QChar& key) {
  if (key != u'\r' || ReadOnly()) return;
  // Clearing the key keeps the edit from handling Enter itself.
  key = QChar();
  ApplyText();
  // Focus moves from the edit to the field around it. FocusLeft counts both as inside, so this
  // does not end the visit.
  SetFocus();
  Invalidate();
}

void TvxXPCustomDateEdit::EditChanged() {
  if (!GetText().isEmpty()) {
    FEdit->SetPrompt(nullptr);
  } else {
    RefreshPrompt();
    // An emptied text puts the calendar back to the value it starts with, so no earlier date
    // lingers behind an empty field.
    Calendar()->SetDate(MinDateTime);
  }
  Invalidate();
}

void TvxXPCustomDateEdit::RefreshPrompt() {
  // The bitmap is as large as the edit, but at least one pixel each way, so it stays valid before
  // the edit has been given a size.
  FPrompt = std::make_unique<TBitmap>(std::max(1, FEdit->Width()), std::max(1, FEdit->Height()), pf24bit);
  TCanvas* canvas = FPrompt->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(Rect(0, 0, FPrompt->Width(), FPrompt->Height()));
  canvas->Font()->Assign(FEdit->Font());
  canvas->Font()->SetColor(clGrayText);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(2, 0, FDisplayText);
  FEdit->SetPrompt(FPrompt.get());
}

void TvxXPCustomDateEdit::EditExit() {
  // The error is held back until LeaveField has run. Thrown at once, it would leave FEntered set
  // and the unreadable text in place.
  std::exception_ptr failure;
  const QString text = GetText().trimmed();
  if (!text.isEmpty()) {
    TDateTime read;
    if (ReadText(text, read))
      Calendar()->SetDate(read);
    else
      failure = std::make_exception_ptr(EConvertError(QStringLiteral("'%1' is not a valid date").arg(text)));
  }
  if (FocusLeft()) LeaveField();
  if (failure) std::rethrow_exception(failure);
}

// --- focus

bool TvxXPCustomDateEdit::FocusLeft() const {
  const TCustomForm* form = GetParentForm(this);
  const TWinControl* now = form ? form->ActiveControl() : nullptr;
  // Relies on the form already naming the new active control when the exit handlers run. With no
  // parent form there is no active control, and the focus counts as gone.
  return now != this && now != FEdit;
}

void TvxXPCustomDateEdit::DoEnter() {
  // Moving between the field and its edit enters again without leaving, so the flag keeps it a
  // single visit.
  if (!FEntered) {
    FEntered = true;
    Invalidate();
  }
  TCustomControl::DoEnter();
}

void TvxXPCustomDateEdit::DoExit() {
  if (FocusLeft()) LeaveField();
  TCustomControl::DoExit();
}

void TvxXPCustomDateEdit::LeaveField() {
  // Both the edit's exit and the field's own exit can lead here; once the flag is cleared the
  // second call does nothing.
  if (ReadOnly() || !FEntered) return;
  FEntered = false;
  ApplyText();
  Invalidate();
}

// --- the button and the drop-down

void TvxXPCustomDateEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  FPressedAt = {x, y};
  // Noted at the press, before the base handler runs, because the focus may have moved by the time
  // ButtonClick needs the answer.
  FEditingAtPress = FEdit->Focused() && !GetText().isEmpty();
  TCustomControl::MouseDown(button, shift, x, y);
}

void TvxXPCustomDateEdit::ButtonClick() {
  if (ReadOnly()) return;
  const TRect& b = FButtonRect;
  // The rectangle is the one from the last Paint, and its edges count as part of the button.
  if (FPressedAt.X < b.Left || FPressedAt.X > b.Right || FPressedAt.Y < b.Top || FPressedAt.Y > b.Bottom) return;
  // The same condition makes Paint show the clear glyph, so the two have to change together.
  if (FEditingAtPress) {
    FEdit->SetText(QString());
    Calendar()->SetDate(MinDateTime);
    SetFocus();
    Invalidate();
    return;
  }
  DropDown();
}

void TvxXPCustomDateEdit::DropDown() {
  TDateTime date;
  if (!ReadText(GetText(), date)) {
    date = Now();
    FEdit->SetText(FormatDateTime(FDateFmt, date));
  }
  SetDate(date);
  // The last drop-down may have been left zoomed out, so each opening starts at the level that
  // picks a date.
  Calendar()->SetViewMode(static_cast<int>(CalendarMode()));
  const TPoint origin = ClientToScreen({0, 0});
  const int width = FCalendarForm->Width();
  const int height = FCalendarForm->Height();
  int left = origin.X;
  // On a screen 1920 wide, a form of 240 under a field at 1800 moves left to 1680. The check
  // against 0 comes second, so a form wider than the screen keeps its left edge visible.
  if (left + width > Screen().Width()) left = Screen().Width() - width;
  if (left < 0) left = 0;
  int top = origin.Y + Height() + 1;
  // With a screen height of 1080, a field 30 high at 1000 and a form of 250, 1031 + 250 does not
  // fit, so the form opens above the field at 749.
  if (top + height > Screen().Height()) top = origin.Y - (height + 1);
  FCalendarForm->SetBounds(left, top, width, height);
  FCalendarForm->Show();
  Invalidate();
}

void TvxXPCustomDateEdit::DoSelectDate(TDateTime date, bool& canSelect) {
  if (OnSelectDate) OnSelectDate(this, date, canSelect);
}

void TvxXPCustomDateEdit::CalendarHidden() {
  // Cleared first, so ShowDate shows the calendar's date instead of reading the edit's text again.
  FEdit->SetModified(false);
  ShowDate();
  // Focusing a hidden or disabled edit would raise an error, and the field may have been disabled
  // while the calendar was open.
  if (FEdit->CanFocus()) FEdit->SetFocus();
  Invalidate();
}

// --- the pointer

void TvxXPCustomDateEdit::SetHot(bool hot) {
  if (hot == FHot) return;
  FHot = hot;
  FEdit->Font()->SetColor(hot ? kHotText : kColdText);
  Invalidate();
}

void TvxXPCustomDateEdit::DoMouseEnter() {
  if (Enabled()) SetHot(true);
}

void TvxXPCustomDateEdit::DoMouseLeave() { SetHot(FEdit->MouseInControl()); }

void TvxXPCustomDateEdit::MouseEnter() {
  TCustomControl::MouseEnter();
  DoMouseEnter();
}

void TvxXPCustomDateEdit::MouseLeave() {
  TCustomControl::MouseLeave();
  DoMouseLeave();
}

// --- painting

void TvxXPCustomDateEdit::PlaceEdit() {
  const int height = FEdit->Height();
  const int width = std::max(0, Width() - 20);
  const bool widthChanged = width != FEdit->Width();
  FEdit->SetBounds(2, (Height() - height) / 2 + 1, width, height);
  // The prompt bitmap was made for the old width. The height is kept here, so only the width
  // matters.
  if (widthChanged && GetText().isEmpty()) RefreshPrompt();
}

void TvxXPCustomDateEdit::Resize() {
  TCustomControl::Resize();
  PlaceEdit();
  // The window takes ownership of the region, so it is not deleted here. Without a handle there is
  // nothing to clip yet, and CreateWindowDone sets the region later.
  if (HandleAllocated()) SetWindowRgn(Handle(), CreateRoundRectRgn(0, 0, Width() - 1, Height() - 1, 4, 4), true);
}

void TvxXPCustomDateEdit::CreateWindowDone() {
  TCustomControl::CreateWindowDone();
  // Sized while it had no window (hidden), the field had no Resize: the edit takes its place now.
  PlaceEdit();
  SetWindowRgn(Handle(), CreateRoundRectRgn(0, 0, Width() - 1, Height() - 1, 4, 4), true);
}

void TvxXPCustomDateEdit::Paint() {
  const int glyphWidth = FButtonStrip ? FButtonStrip->Width() / 2 : kGlyphSize;
  const int glyphHeight = FButtonStrip ? FButtonStrip->Height() : kGlyphSize;
  const TRect client = ClientRect();
  const int top = (client.Height() - glyphHeight) / 2 - 1;
  // ButtonClick tests against this rectangle. In a field of 130 by 30 with a 12 pixel glyph, it
  // starts at x = 112 and y = 8.
  FButtonRect = Bounds(client.Right - glyphWidth - 6, top, glyphWidth, glyphHeight);
  TDateEditLook look{.Bounds = client,
                     .Back = Enabled() ? clWhite : kDisabledBack,
                     .Border = FHot || FCalendarForm->Shown() ? FFocusBorderColor : FUnFocusBorderColor,
                     .Strip = FButtonStrip.get(),
                     .ClearGlyph = FEdit->Focused() && !GetText().isEmpty(),
                     .Button = FButtonRect,
                     .DisabledText = QString(),
                     .EditRect = FEdit->BoundsRect()};
  // The disabled colour wins over the error colour, and the error colour over the focus and hover
  // colours chosen above.
  if (!Enabled())
    look.Border = FDisableColor;
  else if (FEdit->HintType() == htErr && !FEdit->HintText().isEmpty())
    look.Border = KelStateColors->ErrorBorder;
  if (!Enabled()) look.DisabledText = GetText();
  // Everything is drawn off screen and copied in one go, which avoids flicker.
  TBitmap buffer(std::max(1, Width()), std::max(1, Height()), pf24bit);
  buffer.Canvas()->Font()->Assign(FEdit->Font());
  DrawDateEdit(buffer.Canvas(), look);
  Canvas()->Draw(0, 0, &buffer);
}

void TvxXPCustomDateEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      message.Result = 1;  // Paint fills the whole field
      return;
    case CM_FONTCHANGED:
      TCustomControl::Dispatch(message);
      if (FEdit) FEdit->SetFont(Font());
      return;
    case CM_COLORCHANGED:
      TCustomControl::Dispatch(message);
      // The constructor sets the colour before the edit exists, hence the check; the edit later
      // takes the colour over when it is created.
      if (FEdit) FEdit->SetColor(Color());
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
