/*
 * Implements a single-line text box over a QLineEdit that may not exist yet. Setters for look and
 * limits store their value in fields, and ApplyToWidget pushes the whole set to the widget, also
 * once it is created. While the widget exists its text is the one read; textChanged copies it to
 * the TControl text, which serves when there is no widget, and calls Change. FSettingText marks
 * text set through SetText or at creation, so that it does not raise FModified.
 */
#include "Edit.h"

#include "ControlWidget.h"

#include <QLineEdit>
#include <QPalette>

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  SetBoundsFields(0, 0, 121, 21);
}

namespace {

Qt::Alignment ToQtAlignment(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return Qt::AlignRight;
    case taCenter:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

}  // namespace

QLineEdit* TCustomEdit::LineEdit() const { return qobject_cast<QLineEdit*>(Widget()); }

QWidget* TCustomEdit::CreateWindowWidget(const TCreateParams&, QWidget* parentWidget) {
  auto* edit = new TControlWidget<QLineEdit>(this, parentWidget);
  // TControlWidget's constructor sets NoFocus, so the click policy has to come after it.
  edit->setFocusPolicy(Qt::ClickFocus);
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& text) {
    // The qualified call stores the copy; this class's SetText would, case conversion aside, find
    // the widget's text already equal and return without storing it.
    TControl::SetText(text);
    if (!FSettingText) FModified = true;
    Change();
  });
  return edit;
}

void TCustomEdit::CreateWindowDone() {
  FSettingText = true;
  LineEdit()->setText(TControl::GetText());
  FSettingText = false;
  ApplyToWidget();
}

void TCustomEdit::ApplyToWidget() {
  QLineEdit* edit = LineEdit();
  if (!edit) return;
  // 0 means no limit of its own and falls back to 32767, QLineEdit's default.
  edit->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
  edit->setEchoMode(FPasswordChar.isNull() ? QLineEdit::Normal : QLineEdit::Password);
  edit->setReadOnly(FReadOnly);
  edit->setFrame(FBorderStyle != bsNone);
  edit->setAlignment(ToQtAlignment(FAlignment) | Qt::AlignVCenter);
  edit->setTextMargins(FLeftMargin, 0, FRightMargin, 0);
  edit->setAttribute(Qt::WA_InputMethodEnabled, FImeEnabled);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, ToQColor(Color()));
  palette.setColor(QPalette::Text, ToQColor(Font()->Color()));
  edit->setPalette(palette);
}

QString TCustomEdit::GetText() const {
  if (const QLineEdit* edit = LineEdit()) return edit->text();
  return TControl::GetText();
}

void TCustomEdit::SetText(const QString& text) {
  QString value = text;
  if (FCharCase == ecUpperCase) value = value.toUpper();
  if (FCharCase == ecLowerCase) value = value.toLower();
  if (QLineEdit* edit = LineEdit()) {
    if (edit->text() == value) return;
    FSettingText = true;
    // setText emits textChanged before it returns, and that handler stores the copy and calls
    // Change; calling Change here too would run OnChange twice.
    edit->setText(value);
    FSettingText = false;
    return;
  }
  if (value == TControl::GetText()) return;
  TControl::SetText(value);
  Change();
}

void TCustomEdit::SetMaxLength(int length) {
  FMaxLength = std::max(0, length);
  ApplyToWidget();
}

void TCustomEdit::SetPasswordChar(QChar c) {
  FPasswordChar = c;
  ApplyToWidget();
}

void TCustomEdit::SetReadOnly(bool readOnly) {
  FReadOnly = readOnly;
  ApplyToWidget();
}

void TCustomEdit::SetCharCase(TEditCharCase charCase) {
  FCharCase = charCase;
  // Setting the text to itself converts it: Abc becomes ABC under ecUpperCase, and a later change
  // of mode does not bring the mixed case back.
  SetText(GetText());
}

void TCustomEdit::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  ApplyToWidget();
}

void TCustomEdit::SetTextMargins(int left, int right) {
  FLeftMargin = left;
  FRightMargin = right;
  ApplyToWidget();
}

void TCustomEdit::SetImeEnabled(bool on) {
  FImeEnabled = on;
  ApplyToWidget();
}

void TCustomEdit::KeyDown(uint16_t& key, TShiftState shift) {
  const bool copy = (shift & ssCtrl) && (key == 'C' || key == VK_INSERT);
  const bool cut = ((shift & ssCtrl) && key == 'X') || ((shift & ssShift) && key == VK_DELETE);
  // Taken from the key as pressed, before OnKeyDown can change it; in a password box Ctrl+C,
  // Ctrl+Insert, Ctrl+X and Shift+Delete end as 0.
  const bool refused = !FPasswordChar.isNull() && (copy || cut);
  // OnKeyDown may free the box (an in-cell editor ending its edit): nothing of it is read after.
  TWinControl::KeyDown(key, shift);
  if (refused) key = 0;
}

void TCustomEdit::SetBorderStyle(TBorderStyle style) {
  FBorderStyle = style;
  ApplyToWidget();
}

int TCustomEdit::SelStart() const {
  const QLineEdit* edit = LineEdit();
  if (!edit) return 0;
  return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TCustomEdit::SetSelStart(int start) {
  // Moving the cursor drops the selection, so SelStart has to be set before SelLength.
  if (QLineEdit* edit = LineEdit()) edit->setCursorPosition(start);
}

int TCustomEdit::SelLength() const {
  const QLineEdit* edit = LineEdit();
  return edit ? static_cast<int>(edit->selectedText().size()) : 0;
}

void TCustomEdit::SetSelLength(int length) {
  // With the cursor at 3, length 2 selects characters 3 and 4; the cursor then stands at 5, but
  // SelStart still answers 3.
  if (QLineEdit* edit = LineEdit()) edit->setSelection(SelStart(), length);
}

QString TCustomEdit::SelText() const {
  const QLineEdit* edit = LineEdit();
  return edit ? edit->selectedText() : QString();
}

void TCustomEdit::SetSelText(const QString& text) {
  if (QLineEdit* edit = LineEdit()) {
    // Replaces the selection or inserts at the cursor; FSettingText is not set here, so the change
    // counts as a modification.
    edit->insert(text);
    return;
  }
  SetText(GetText() + text);
}

void TCustomEdit::SelectAll() {
  if (QLineEdit* edit = LineEdit()) edit->selectAll();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

LRESULT TCustomEdit::DialogCode() { return DLGC_WANTCHARS | DLGC_WANTARROWS; }

void TCustomEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      // The widget's palette holds copies of both colours, so it is rebuilt when either may have
      // changed.
      ApplyToWidget();
      TWinControl::Dispatch(message);
      return;
    case CM_ENTER:
      if (FAutoSelect) SelectAll();
      TWinControl::Dispatch(message);
      return;
    default:
      TWinControl::Dispatch(message);
  }
}
