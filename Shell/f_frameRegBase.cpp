/*
 * Gives the wizard's pages a flat white panel without borders, the skin and a label helper.
 */
#include "f_frameRegBase.h"

#include "ShellComponents.h"

#include "Host/Caddow/Caddow.h"

#include "Platform/UI/Label.h"

TFrameRegBase::TFrameRegBase(TComponent* owner) : TVandlePanel(owner) {
  SetBevelOuter(bvNone);
  SetColor(clWhite);
  SetBorderSides({});
}

void TFrameRegBase::InitInfo() { SetSkinSchemeCtrls(this); }

// The page is the label's parent, but the page's own owner owns the label.
TLabel* TFrameRegBase::PageText(const char* name, const QString& caption, int left, int top, int size, TColor color) {
  auto* label = ShellComponent<TLabel>(Owner(), this, name);
  // Set before the caption, so the label is measured in its final font.
  SetHouseFont(label->Font(), size, color);
  label->SetTransparent(true);
  // Placed first: the caption then sizes the label.
  label->SetBounds(left, top, 0, 0);
  label->SetCaption(caption);
  return label;
}
