/*
 * Carries an in-cell edit from key press to next cell, keeping no state of its own: what changes
 * is the tree and the caller's key. EditLinkKeyDown deals with the ending keys first and leaves
 * row keys to PassRowKeyToTree. EditNextEditableCell picks the target and has
 * ScrollColumnAfterFixed bring it into view before the editor opens there.
 */
#include "EditLinkHelpers.h"

#include "Platform/UI/KeyCodes.h"

bool PassRowKeyToTree(TVirtualStringTree* tree, uint16_t& key, TShiftState shift) {
  if ((key != VK_UP && key != VK_DOWN) || (shift & (ssShift | ssCtrl | ssAlt))) return false;
  // The code is copied first because clearing key, which marks it consumed for the caller, would
  // lose what the tree still has to receive.
  const WPARAM k = key;
  key = 0;
  tree->EndEditNode();
  tree->SetFocus();
  tree->Perform(WM_KEYDOWN, k, 0);
  return true;
}

bool EditLinkKeyDown(TVirtualStringTree* tree, uint16_t& key, TShiftState shift, TEditEndKeys ends, bool rowKeys) {
  if (!tree) return false;
  switch (key) {
    case VK_TAB:
      // A Tab that does not end the edit leaves the switch with key unchanged, so the caller can
      // still act on it.
      if (ends != TEditEndKeys::ReturnOrTab) break;
      [[fallthrough]];
    case VK_RETURN:
      key = 0;
      return tree->EndEditNode();
    case VK_ESCAPE:
      key = 0;
      tree->CancelEditNode();
      return false;
    default:
      break;
  }
  if (rowKeys) PassRowKeyToTree(tree, key, shift);
  return false;
}

IntfPtr<IColumnInfo> ColumnInfoOfCaption(TVirtualStringTree* tree, int column, IColumnInfos* infos) {
  IntfPtr<IColumnInfo> info;
  TVirtualTreeColumn* c = tree && infos ? tree->Header()->Columns()->Items(column) : nullptr;
  if (!c || c->Text().isEmpty()) return info;
  const int index = infos->IndexOfCaption(c->Text());
  if (index >= 0) infos->GetItem(index, info);
  return info;
}

TRect CellEditorBounds(TVirtualStringTree* tree, int column, const TRect& r, int narrower) {
  int left = r.Left;
  int right = r.Right;
  tree->Header()->Columns()->GetColumnBounds(column, left, right);
  return Rect(left, r.Top, right - narrower, r.Bottom);
}

int ScrollColumnAfterFixed(TVirtualStringTree* tree, int column) {
  TVirtualTreeColumns* columns = tree->Header()->Columns();
  int fixed = 0, before = 0;
  for (int c = 0; c < columns->Count(); ++c) {
    if (!columns->Items(c)->Visible()) continue;
    if (columns->IsFixed(c))
      fixed += columns->Items(c)->Width();
    else if (c < column)
      before += columns->Items(c)->Width();
  }
  int left = 0, right = 0;
  if (!columns->GetColumnBounds(column, left, right)) return -1;
  if (right + tree->OffsetX() <= tree->ClientWidth() && left + tree->OffsetX() >= fixed) return -1;
  // With 100 pixels of fixed columns and 240 of scrolling ones before it, a column at 340 gets
  // offset -240 and lands at 100, right after the fixed ones.
  tree->SetOffsetX(-before);
  return before;
}

bool EditNextEditableCell(TVirtualStringTree* tree, TVirtualNode* node, int column,
                          const std::function<bool(int column)>& editable,
                          const std::function<void(int width)>& scrolled) {
  if (!tree || !node) return false;
  TVirtualTreeColumns* columns = tree->Header()->Columns();
  const auto shown = [&](int c) { return columns->Items(c)->Visible() && editable(c); };
  const auto edit = [&](TVirtualNode* target, int c) {
    const int width = ScrollColumnAfterFixed(tree, c);
    // Width 0 is a real move, back to the first scrolling column, so just -1 is left unreported.
    if (width >= 0 && scrolled) scrolled(width);
    tree->SetFocusedColumn(c);
    tree->EditNode(target, c);
    return true;
  };
  for (int c = column + 1; c < columns->Count(); ++c)
    if (shown(c)) return edit(node, c);
  // The row is deselected before a next one is known: on the last row the result is false and
  // nothing stays selected in its place.
  tree->SetSelected(node, false);
  TVirtualNode* next = tree->GetNextSibling(node);
  if (!next) return false;
  tree->SetSelected(next, true);
  tree->SetFocusedNode(next);
  for (int c = 0; c < columns->Count(); ++c)
    if (shown(c)) return edit(next, c);
  return false;
}
