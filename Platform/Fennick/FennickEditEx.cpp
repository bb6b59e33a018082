/*
 * Adds a numeric mode to the edit by judging a key before it takes effect: KeyPress builds the
 * text that would result and blanks the key if that text breaks the rules.
 */
#include "FennickEditEx.h"

#include "Platform/Conversions.h"
#include "Platform/FloatText.h"

TFennickEditEx::TFennickEditEx(TComponent* owner) : TEdit(owner) {}

double TFennickEditEx::Value() const { return StrToFloatDef(GetText().trimmed(), 0); }

void TFennickEditEx::SetValue(double value) { SetText(FormatFloatFixed(value, FDecimals)); }

LRESULT TFennickEditEx::DialogCode() { return TEdit::DialogCode() | (FWantTabs ? DLGC_WANTTAB : 0); }

void TFennickEditEx::SetFocusBorderColor(TColor color) {
  FFocusBorderColor = color;
  Invalidate();
}

void TFennickEditEx::KeyPress(QChar& key) {
  TEdit::KeyPress(key);
  if (FInputType != itNumeric || key.isNull() || key.unicode() < 0x20) return;
  // The text as it would be with the key typed over the selection.
  const QString text = GetText();
  const int start = SelStart();
  const QString next = text.left(start) + key + text.mid(start + SelLength());
  // Holds the first point, so a second one fails the i == point test below.
  const qsizetype point = next.indexOf(u'.');
  bool ok = true;
  for (qsizetype i = 0; i < next.size() && ok; ++i) {
    const QChar c = next[i];
    if (c.isDigit()) continue;
    ok = (c == u'-' && i == 0) || (c == u'.' && i == point && FDecimals > 0);
  }
  // With 2 decimals, 5 typed at the end of 1.23 gives 1.235; 5 - 1 - 1 = 3 decimals, so the key is
  // dropped.
  if (ok && point >= 0 && next.size() - point - 1 > FDecimals) ok = false;
  if (!ok) key = QChar();
}
