#include "EditLinkHelpers.h"

#include "Platform/UI/KeyCodes.h"

bool PassRowKeyToTree(TVirtualStringTree* tree, uint16_t& key, TShiftState shift) {
  if ((key != VK_UP && key != VK_DOWN) || (shift & (ssShift | ssCtrl | ssAlt))) return false;
  const WPARAM k = key;
  key = 0;
  tree->EndEditNode();
  tree->SetFocus();
  tree->Perform(WM_KEYDOWN, k, 0);
  return true;
}

TRect CellEditorBounds(TVirtualStringTree* tree, int column, const TRect& r, int narrower) {
  int left = r.Left;
  int right = r.Right;
  tree->Header()->Columns()->GetColumnBounds(column, left, right);
  return Rect(left, r.Top, right - narrower, r.Bottom);
}
