/*
 * Reads and writes the system clipboard's text through Qt; without a Qt clipboard, reading gives
 * an empty string and writing does nothing.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

QString TClipboard::AsText() const {
  const QClipboard* board = QGuiApplication::clipboard();
  return board ? board->text() : QString();
}

void TClipboard::SetAsText(const QString& text) {
  if (QClipboard* board = QGuiApplication::clipboard()) board->setText(text);
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}
