#pragma once

// The skinned package's panel: the house's bordered panel that can carry a
// horizontal scroll bar of its own, kept at its bottom across its width and
// shown only while there is something to scroll.

#include "FennickScrollBar.h"

#include "Platform/UI/VandlePanel.h"

class PLATFORM_API TFennickPanel : public TVandlePanel {
 public:
  explicit TFennickPanel(TComponent* owner);

  TFennickScrollBar* HorzScrollBar() const { return FHorzScrollBar; }
  // Attaches the bar (null detaches): it becomes a horizontal child aligned to
  // the bottom, hidden while its range leaves nothing to scroll.
  void SetHorzScrollBar(TFennickScrollBar* bar);

 private:
  void UpdateHorzScrollBar();

  TFennickScrollBar* FHorzScrollBar = nullptr;
};
