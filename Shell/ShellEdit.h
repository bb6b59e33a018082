#pragma once

// The edit of the shell's registration and company dialogs: the kit's edit
// with a grey placeholder that goes when the edit is entered and comes back
// when it is left empty, an optional guard that empties the clipboard
// whenever the edit takes the focus, a key or a mouse press (confirmations
// and passwords), and an optional filter of the characters it takes.

#include "CONTROLS/vxControls/KelEdit.h"

class TShellEdit : public TKelEdit {
 public:
  explicit TShellEdit(TComponent* owner);

  // The placeholder in its colour; the text in the text colour, masked with
  // the mask character when one is given.
  void SetPlaceholder(const QString& placeholder, TColor textColor, TColor placeholderColor, QChar mask = {});
  const QString& Placeholder() const { return FPlaceholder; }
  bool ShowsPlaceholder() const;
  // The trimmed text, empty while the placeholder shows (also when typed as text).
  QString Typed() const;
  // Puts the placeholder back (or empties the edit when it has none).
  void Reset();
  // Sets the text in the text colour (the placeholder when empty).
  void SetTypedText(const QString& text);
  void SetPasteGuard(bool on) { FPasteGuard = on; }
  // The most characters the user may type; the placeholder is shown whole.
  void SetMaxLength(int length);
  // Only digits, Backspace, Enter, Ctrl+C and Ctrl+V, and the extra characters.
  void SetDigitsOnly(const QString& extra = {});

 protected:
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  // The kit's edit takes its text colour when its window is made: the placeholder keeps its own.
  void CreateWindowDone() override;

 private:
  void ShowText(const QString& text);
  void GuardClipboard();

  QString FPlaceholder;
  TColor FTextColor = 0x333333;
  TColor FPlaceholderColor = 0xC8C9C9;
  QChar FMask;
  bool FPasteGuard = false;
  bool FShowingPlaceholder = false;
  int FMaxLength = 0;
  bool FDigitsOnly = false;
  QString FExtraChars;
};
