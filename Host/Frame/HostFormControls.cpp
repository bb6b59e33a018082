/*
 * Creates labels and buttons with one common look for the dialogs; the form is owner and parent,
 * so callers may adjust the returned control but don't delete it.
 */
#include "HostFormControls.h"

TLabel* NewFormLabel(TForm* form, const QString& name, const QString& caption, int left, int top, int width) {
  auto* label = new TLabel(form);
  label->SetName(name);
  label->SetParent(form);
  label->SetTransparent(true);
  // An ampersand in a company name shows as itself.
  label->SetShowAccelChar(false);
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  label->SetBounds(left, top, width, 20);
  label->SetCaption(caption);
  return label;
}

TButton* NewFormButton(TForm* form, const QString& name, const QString& caption, int left, int top, int width) {
  auto* button = new TButton(form);
  button->SetName(name);
  button->SetParent(form);
  button->SetCaption(caption);
  button->SetBounds(left, top, width, 32);
  return button;
}
