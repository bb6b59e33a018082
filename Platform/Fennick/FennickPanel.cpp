/*
 * Ties a scroll bar's visibility to its range by taking over the bar's OnRangeChange, which
 * replaces a handler set there before.
 */
#include "FennickPanel.h"

TFennickPanel::TFennickPanel(TComponent* owner) : TVandlePanel(owner) {}

void TFennickPanel::SetHorzScrollBar(TFennickScrollBar* bar) {
  if (bar == FHorzScrollBar) return;
  if (FHorzScrollBar) FHorzScrollBar->OnRangeChange = nullptr;
  FHorzScrollBar = bar;
  if (!bar) return;
  bar->SetKind(sbHorizontal);
  bar->SetHeight(10);
  bar->SetParent(this);
  bar->SetAlign(alBottom);
  bar->OnRangeChange = [this](TObject*) { UpdateHorzScrollBar(); };
  // Sets the first visibility, since the event comes only with the next range change.
  UpdateHorzScrollBar();
}

void TFennickPanel::UpdateHorzScrollBar() {
  if (FHorzScrollBar) FHorzScrollBar->SetVisible(FHorzScrollBar->MaxPosition() > FHorzScrollBar->Min());
}
