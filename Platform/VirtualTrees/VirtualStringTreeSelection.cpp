/*
 * Keeps one focused cell, a set of selected nodes and the check states, and reports changes
 * through events. The mouse and key code comes in through ChangeFocus, SelectOnClick, MoveFocus
 * and SetCheckState; focus goes first, and a refusal there leaves the selection alone. Selection
 * lives as a flag on each node with FSelectedCount as its total, so both must change together in
 * SetSelectedFlag. FRangeAnchor remembers where a Shift range starts.
 */
#include "VirtualStringTree.h"

// The tree's focus, selection and check boxes.

// --- focus

bool TVirtualStringTree::ChangeFocus(TVirtualNode* node, int column) {
  if (node == FFocusedNode && column == FFocusedColumn) return true;
  bool allowed = true;
  // The handler is asked before anything changes, so a refusal leaves nothing to undo.
  if (OnFocusChanging) OnFocusChanging(this, FFocusedNode, node, FFocusedColumn, column, allowed);
  if (!allowed) return false;
  // An open edit ends before the focus leaves its cell; an edit that refuses to end keeps the focus.
  if (IsEditing() && !EndEditNode()) return false;
  // A timer still waiting from an earlier click would otherwise open the editor on the newly
  // focused cell.
  StopEditTimer();
  InitNode(node);
  FFocusedNode = node;
  FFocusedColumn = column;
  if (node) ScrollIntoView(node);
  Invalidate();
  if (OnFocusChanged) OnFocusChanged(this, node, column);
  return true;
}

void TVirtualStringTree::SetFocusedNode(TVirtualNode* node) { ChangeFocus(node, FFocusedColumn); }

void TVirtualStringTree::SetFocusedColumn(int column) { ChangeFocus(FFocusedNode, column); }

// --- selection

void TVirtualStringTree::SetSelectedFlag(TVirtualNode* node, bool selected) {
  // Leaving early when the flag already matches keeps the count exact; loops that clear the
  // selection stop once it reaches 0. No event is raised here, so callers can change many nodes
  // and report once.
  if (!node || Selected(node) == selected) return;
  if (selected) {
    node->States |= vsSelected;
    ++FSelectedCount;
  } else {
    node->States &= ~TVirtualNodeStates(vsSelected);
    --FSelectedCount;
  }
}

void TVirtualStringTree::SelectionChanged(TVirtualNode* node) {
  Invalidate();
  if (OnChange) OnChange(this, node);
}

bool TVirtualStringTree::CanAddToSelection(TVirtualNode* node) const {
  if (!(FSelectionOptions & toSiblingSelectConstraint) || FSelectedCount == 0) return true;
  // Only siblings of what is selected already may join it.
  for (TVirtualNode* n = FStore.Root()->FirstChild; n; n = TVirtualNodeStore::Next(n))
    if (n->States & vsSelected) return n->Parent == node->Parent;
  return true;
}

void TVirtualStringTree::SetSelected(TVirtualNode* node, bool selected) {
  if (!node || Selected(node) == selected) return;
  InitNode(node);
  if (selected) {
    if (!(FSelectionOptions & toMultiSelect)) {
      // With single selection, replacing a node raises OnChange twice: with null for the clearing,
      // then with the new node.
      ClearSelection();
    } else if (!CanAddToSelection(node)) {
      return;
    }
  }
  SetSelectedFlag(node, selected);
  SelectionChanged(node);
}

void TVirtualStringTree::ClearSelection() {
  if (FSelectedCount == 0) return;
  for (TVirtualNode* n = FStore.Root()->FirstChild; n && FSelectedCount; n = TVirtualNodeStore::Next(n))
    SetSelectedFlag(n, false);
  SelectionChanged(nullptr);
}

void TVirtualStringTree::SelectAll() {
  if (!(FSelectionOptions & toMultiSelect)) return;
  // Under the sibling constraint, the first node taken decides the parent, unless a selection
  // already exists, and nodes elsewhere are passed over.
  for (TVirtualNode* n = GetFirst(); n; n = GetNext(n))
    if (CanAddToSelection(n)) SetSelectedFlag(n, true);
  SelectionChanged(nullptr);
}

TVirtualNode* TVirtualStringTree::GetFirstSelected() {
  if (FSelectedCount == 0) return nullptr;
  for (TVirtualNode* n = FStore.Root()->FirstChild; n; n = TVirtualNodeStore::Next(n))
    if (n->States & vsSelected) return n;
  return nullptr;
}

TVirtualNode* TVirtualStringTree::GetNextSelected(TVirtualNode* node) {
  if (!node) return nullptr;
  for (TVirtualNode* n = TVirtualNodeStore::Next(node); n; n = TVirtualNodeStore::Next(n))
    if (n->States & vsSelected) return n;
  return nullptr;
}

// Replaces the selection with the visible rows between the two nodes, both included, in either
// direction. It raises no event; the callers do.
void TVirtualStringTree::SelectRange(TVirtualNode* from, TVirtualNode* to) {
  int a = FStore.VisibleIndex(from);
  int b = FStore.VisibleIndex(to);
  // A start that is no longer visible shrinks the range to its target: -1 and 7 become 7 to 7.
  if (a < 0) a = b;
  if (a > b) std::swap(a, b);
  for (TVirtualNode* n = FStore.Root()->FirstChild; n && FSelectedCount; n = TVirtualNodeStore::Next(n))
    SetSelectedFlag(n, false);
  for (int i = a; i <= b; ++i) {
    TVirtualNode* n = FStore.VisibleNode(i);
    // With the sibling constraint a range keeps to the parent of where it started.
    if ((FSelectionOptions & toSiblingSelectConstraint) && from && n->Parent != from->Parent) continue;
    InitNode(n);
    SetSelectedFlag(n, true);
  }
}

void TVirtualStringTree::SelectOnClick(TVirtualNode* node, TShiftState shift, bool rightButton) {
  const bool multi = FSelectionOptions & toMultiSelect;
  if (rightButton) {
    // A right click keeps a selection it falls into, so that a menu acts on all of it.
    if (Selected(node)) return;
    // Modifiers are dropped, so a right click outside the selection acts as a plain click.
    shift = {};
  }
  if (multi && (shift & ssCtrl)) {
    if (Selected(node)) {
      SetSelectedFlag(node, false);
    } else if (CanAddToSelection(node)) {
      SetSelectedFlag(node, true);
    }
    // The anchor moves even when Ctrl has just deselected the node. A Shift click leaves it alone,
    // so repeated Shift clicks span from the same row.
    FRangeAnchor = node;
  } else if (multi && (shift & ssShift)) {
    SelectRange(FRangeAnchor ? FRangeAnchor : node, node);
  } else {
    for (TVirtualNode* n = FStore.Root()->FirstChild; n && FSelectedCount; n = TVirtualNodeStore::Next(n))
      SetSelectedFlag(n, false);
    SetSelectedFlag(node, true);
    FRangeAnchor = node;
  }
  SelectionChanged(node);
}

// Moves the focus by key: Shift extends the range from the anchor, Ctrl alone moves the focus
// without selecting, and otherwise the node becomes the only selection.
void TVirtualStringTree::MoveFocus(TVirtualNode* node, TShiftState shift) {
  if (!node) return;
  if (!ChangeFocus(node, FFocusedColumn)) return;
  if ((FSelectionOptions & toMultiSelect) && (shift & ssShift)) {
    SelectRange(FRangeAnchor ? FRangeAnchor : node, node);
    SelectionChanged(node);
  } else if (!(shift & ssCtrl)) {
    SelectOnClick(node, {}, false);
  }
}

// --- checks

void TVirtualStringTree::SetCheckType(TVirtualNode* node, TCheckType type) {
  if (!node) return;
  node->CheckType = type;
  InvalidateNode(node);
}

void TVirtualStringTree::SetCheckState(TVirtualNode* node, TCheckState state) {
  if (!node || node->CheckState == state) return;
  InitNode(node);
  node->CheckState = state;
  if (node->CheckType == ctRadioButton && state == csCheckedNormal) {
    // Radio buttons under one parent form a group. The new state is already set when the others go
    // off, and their OnChecked events come before the chosen node's own.
    for (TVirtualNode* s = node->Parent->FirstChild; s; s = s->NextSibling)
      if (s != node && s->CheckType == ctRadioButton && s->CheckState == csCheckedNormal) {
        s->CheckState = csUncheckedNormal;
        if (OnChecked) OnChecked(this, s);
      }
  }
  InvalidateNode(node);
  if (OnChecked) OnChecked(this, node);
}
