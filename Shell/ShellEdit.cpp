/*
 * An edit that can show a placeholder, restrict typing to digits and empty the clipboard against
 * pasting. The placeholder is ordinary text in the edit, so Reset and ShowText switch text,
 * colour, mask and length limit together. Typed gives the trimmed input, with the placeholder read
 * as empty.
 */
#include "ShellEdit.h"

#include "Platform/UI/Clipboard.h"

TShellEdit::TShellEdit(TComponent* owner) : TKelEdit(owner) {}

void TShellEdit::SetPlaceholder(const QString& placeholder, TColor textColor, TColor placeholderColor, QChar mask) {
  FPlaceholder = placeholder;
  FTextColor = textColor;
  FPlaceholderColor = placeholderColor;
  FMask = mask;
  Reset();
}

bool TShellEdit::ShowsPlaceholder() const { return !FPlaceholder.isEmpty() && GetText().trimmed() == FPlaceholder; }

void TShellEdit::SetMaxLength(int length) {
  FMaxLength = length;
  // While the placeholder shows, the limit is only remembered; ShowText applies it later.
  if (!FShowingPlaceholder) TKelEdit::SetMaxLength(length);
}

QString TShellEdit::Typed() const { return ShowsPlaceholder() ? QString() : GetText().trimmed(); }

void TShellEdit::Reset() {
  if (FPlaceholder.isEmpty()) {
    ShowText(QString());
    return;
  }
  FShowingPlaceholder = true;
  // Lifted first, so that a placeholder longer than the limit is not cut. The mask goes too, or
  // the placeholder would show as mask characters.
  TKelEdit::SetMaxLength(0);
  SetPasswordChar(QChar());
  Font()->SetColor(FPlaceholderColor);
  SetText(FPlaceholder);
}

void TShellEdit::SetTypedText(const QString& text) {
  if (text.isEmpty())
    Reset();
  else
    ShowText(text);
}

void TShellEdit::ShowText(const QString& text) {
  FShowingPlaceholder = false;
  TKelEdit::SetMaxLength(FMaxLength);
  Font()->SetColor(FTextColor);
  SetPasswordChar(FMask);
  SetText(text);
}

void TShellEdit::SetDigitsOnly(const QString& extra) {
  FDigitsOnly = true;
  FExtraChars = extra;
}

void TShellEdit::GuardClipboard() {
  if (FPasteGuard) Clipboard()->SetAsText(QString());
}

void TShellEdit::DoEnter() {
  GuardClipboard();
  // Done before the inherited call, so an OnEnter handler already finds the field empty.
  if (ShowsPlaceholder()) ShowText(QString());
  TKelEdit::DoEnter();
}

void TShellEdit::DoExit() {
  if (!FPlaceholder.isEmpty() && GetText().trimmed().isEmpty()) Reset();
  TKelEdit::DoExit();
}

void TShellEdit::KeyDown(uint16_t& key, TShiftState shift) {
  GuardClipboard();
  TKelEdit::KeyDown(key, shift);
}

void TShellEdit::KeyPress(QChar& key) {
  if (FDigitsOnly) {
    const char16_t c = key.unicode();
    const bool control = c == 0x08 || c == 0x0D || c == 0x03 || c == 0x16;
    // A null character marks the key as rejected, and the inherited handler is then skipped.
    if (!control && !key.isDigit() && !FExtraChars.contains(key)) key = QChar();
  }
  if (!key.isNull()) TKelEdit::KeyPress(key);
}

void TShellEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  GuardClipboard();
  TKelEdit::MouseDown(button, shift, x, y);
}

void TShellEdit::CreateWindowDone() {
  TKelEdit::CreateWindowDone();
  Font()->SetColor(ShowsPlaceholder() ? FPlaceholderColor : FTextColor);
}
