/*
 * Turns mouse, key, wheel and timer messages into focus, selection, check, expansion, resize and
 * edit actions. WndProc gets a message first and, while an edit link is open, hands typed keys to
 * it; Dispatch takes the wheel, timer, erase and focus messages. An edit begun by a click takes
 * three steps: MouseDown sets FEditPending, MouseUp turns that into a timer, and WMTimer calls
 * EditNode. A column resize runs from HandleHeaderMouseDown through MouseMove to MouseUp, with
 * FResizeColumn showing that one is under way. FEditLink, FEditNode and FEditColumn are set and
 * cleared together.
 */
#include "VirtualStringTree.h"

#include "Platform/UI/MessageQueue.h"

// The tree's input: mouse on rows and header (selection, checks, expand
// buttons, column resizing), keys, the wheel, incremental search, and the
// in-place editing through an edit link. Dispatch comes last.

namespace {

// MouseUp starts the timer with this id, StopEditTimer kills it and WMTimer ignores any other id,
// so all three must use the same value.
constexpr uintptr_t kEditTimer = 0x7A01;
// Pixels on either side of a column's right border, both ends included: a border at 100 can be
// grabbed from 97 to 103.
constexpr int kResizeZone = 3;
constexpr qint64 kSearchTimeoutMs = 1000;

// Keys that WndProc keeps from an open editor. Left, Right, Home and End are not among them, so
// they move the editor's caret instead of the tree.
bool IsNavigationKey(uint16_t key) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB:
      return true;
    default:
      return false;
  }
}

}  // namespace

// --- mouse

int TVirtualStringTree::ResizeColumnAt(int x, int y) const {
  if (!FHeader.Visible() || !(FHeader.Options() & hoColumnResize)) return NoColumn;
  const TRect tree = TreeRect();
  if (y < tree.Top || y >= tree.Top + FHeader.Height()) return NoColumn;
  const TVirtualTreeColumns* columns = FHeader.Columns();
  // Going from the last index down settles overlapping zones: with right borders at 100 and 104, x
  // = 102 is within 3 of both, and the column with the higher index is taken.
  for (int i = columns->Count() - 1; i >= 0; --i) {
    int left = 0;
    int right = 0;
    if (!columns->GetColumnBounds(i, left, right)) continue;
    if (std::abs(x - right) <= kResizeZone && (columns->Items(i)->Options() & coResizable)) return i;
  }
  return NoColumn;
}

void TVirtualStringTree::HandleHeaderMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The resize zone is tested before the click, so pressing the left button on a border never
  // reaches OnHeaderClick, even when the double click has nothing to do.
  const int resize = button == mbLeft ? ResizeColumnAt(x, y) : NoColumn;
  if (resize != NoColumn) {
    if (shift & ssDouble) {
      if (FHeader.Options() & hoDblClickResize) AutoFitColumn(resize);
      return;
    }
    // MouseMove works from these starting values until MouseUp resets FResizeColumn to NoColumn.
    FResizeColumn = resize;
    FResizeStartX = x;
    FResizeStartWidth = FHeader.Columns()->Items(resize)->Width();
    return;
  }
  const int column = FHeader.Columns()->ColumnFromPosition(x);
  if (column == NoColumn) return;
  const TVirtualTreeColumn* c = FHeader.Columns()->Items(column);
  if ((c->Options() & coAllowClick) && (c->Options() & coEnabled) && OnHeaderClick && !(shift & ssDouble))
    OnHeaderClick(&FHeader, column, button, shift, x, y);
}

void TVirtualStringTree::AutoFitColumn(int column) {
  TVirtualTreeColumn* c = FHeader.Columns()->Items(column);
  TCanvas* canvas = Canvas();
  // The caption is measured in the header's font; the tree's own font must be back before the
  // cells are measured below.
  canvas->SetFont(FHeader.Font());
  int width = canvas->TextWidth(c->Text()) + 2 * FTextMargin;
  canvas->SetFont(Font());
  // The rows in view decide: asking every row of a virtual tree would initialise them all.
  const TRect rows = RowsRect();
  int top = 0;
  // FOffsetY is negative once the tree is scrolled down, so -FOffsetY is the position of the
  // view's upper edge within the rows. The call also puts the found row's own start into top.
  TVirtualNode* node = FStore.VisibleNodeAt(-FOffsetY, &top);
  for (int index = FStore.VisibleIndex(node); node && top < -FOffsetY + rows.Height();
       node = FStore.VisibleNode(++index)) {
    // With a text of 80, an indent of 22 and a text margin of 4, a cell asks for 80 + 22 + 8 =
    // 110; the widest cell or the caption wins.
    width = std::max(width, canvas->TextWidth(Text(node, column)) + CellIndent(node, column) + 2 * FTextMargin);
    top += node->NodeHeight;
  }
  c->SetWidth(width);
  if (OnColumnResize) OnColumnResize(&FHeader, column);
}

// The tests go from the most specific target to the least: header, double click, empty space,
// check box, expand button, then the cell itself. Each branch calls the inherited handler exactly
// once before it returns.
void TVirtualStringTree::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (CanFocus() && !Focused() && !IsEditing()) SetFocus();
  if (FHeader.Visible() && y >= TreeRect().Top && y < RowsRect().Top) {
    HandleHeaderMouseDown(button, shift, x, y);
    TCustomControl::MouseDown(button, shift, x, y);
    return;
  }
  const THitInfo hit = GetHitTestInfoAt(x, y);
  TVirtualNode* node = hit.HitNode;
  if (shift & ssDouble) {
    // The first click of the pair may have started the edit timer, and the editor would otherwise
    // open after the double click.
    StopEditTimer();
    if (node && (FMiscOptions & toToggleOnDblClick) && HasChildren(node)) SetExpanded(node, !Expanded(node));
    TCustomControl::MouseDown(button, shift, x, y);
    return;
  }
  FEditPending = false;
  if (!node) {
    if (button == mbLeft && !(shift & (ssCtrl | ssShift))) ClearSelection();
    TCustomControl::MouseDown(button, shift, x, y);
    return;
  }
  // The check box is handled before focus and selection, so ticking a row leaves both as they
  // were. A radio button can only be switched on here; it goes off when a sibling is chosen.
  if (button == mbLeft && (hit.HitPositions & hiOnItemCheckbox)) {
    if (node->CheckType == ctRadioButton)
      SetCheckState(node, csCheckedNormal);
    else
      SetCheckState(node, Checked(node) ? csUncheckedNormal : csCheckedNormal);
    TCustomControl::MouseDown(button, shift, x, y);
    return;
  }
  // The expand button left of the main column's text.
  if (button == mbLeft && (FPaintOptions & toShowButtons) && HasChildren(node) &&
      hit.HitColumn == std::max(0, FHeader.MainColumn())) {
    // The button's hit area is the last indent step before the text. With a margin of 4, an indent
    // of 18 and one level, the text starts at 22 and x from 4 to 21 counts, measured from the
    // cell's left edge.
    const int textLeft = GetDisplayRect(node, hit.HitColumn, false).Left + CellIndent(node, hit.HitColumn);
    if (x < textLeft && x >= textLeft - FIndent) {
      SetExpanded(node, !Expanded(node));
      TCustomControl::MouseDown(button, shift, x, y);
      return;
    }
  }
  // Must be read before ChangeFocus moves the focus. Only a click on a cell that already had the
  // focus, in a selected row, asks for an edit; the first click on a cell just selects.
  const bool wasFocusedCell = node == FFocusedNode && hit.HitColumn == FFocusedColumn && Selected(node);
  if (button == mbRight && !(FSelectionOptions & toRightClickSelect)) {
    TCustomControl::MouseDown(button, shift, x, y);
    return;
  }
  // If the focus change is refused, the selection stays as it is and no edit is prepared.
  if (ChangeFocus(node, hit.HitColumn)) {
    SelectOnClick(node, shift, button == mbRight);
    FEditPending = button == mbLeft && wasFocusedCell && (FMiscOptions & toEditable) && !(shift & (ssCtrl | ssShift));
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TVirtualStringTree::MouseMove(TShiftState shift, int x, int y) {
  if (FResizeColumn != NoColumn) {
    // The width is worked out from the start of the drag, not from the last move, so errors can't
    // add up: started at width 100 and x = 250, the mouse at 270 gives 120.
    FHeader.Columns()->Items(FResizeColumn)->SetWidth(FResizeStartWidth + x - FResizeStartX);
    if (OnColumnResize) OnColumnResize(&FHeader, FResizeColumn);
  } else {
    SetCursor(ResizeColumnAt(x, y) != NoColumn ? crSizeWE : crDefault);
    if (OnGetHint) {
      const THitInfo hit = GetHitTestInfoAt(x, y);
      QString hint;
      if (hit.HitNode) OnGetHint(this, hit.HitNode, hit.HitColumn, hint);
      SetHint(hint);
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TVirtualStringTree::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  FResizeColumn = NoColumn;
  if (FEditPending) {
    FEditPending = false;
    // The edit waits for FEditDelay so that a second click can still turn this one into a double
    // click and stop the timer.
    SetTimer(Handle(), kEditTimer, FEditDelay);
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TVirtualStringTree::WMMouseWheel(TMessage& message) {
  // The high word is signed: without the cast, 0xFF88 would read as 65416 instead of -120 and the
  // tree would scroll the wrong way.
  const int delta = static_cast<int16_t>(HiWord(message.WParam));
  const TShiftState shift = KeysToShiftState(LoWord(message.WParam));
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, delta, ScreenToClient(PointFromLParam(message.LParam)), handled);
  message.Result = 1;
  if (handled) return;
  // Multiplying before dividing keeps small deltas: with rows of 18, a delta of 120 gives 54,
  // three rows, and a delta of 40 still gives 18. A positive step raises the offset, which moves
  // the view towards the start.
  const int step = delta * 3 * DefaultNodeHeight() / 120;
  if (shift & ssShift)
    SetOffsetX(FOffsetX + step);
  else
    SetOffsetY(FOffsetY + step);
}

// --- keys

LRESULT TVirtualStringTree::DialogCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TVirtualStringTree::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // The inherited call comes first so that it can consume the key by setting it to 0.
  if (key == 0) return;
  TVirtualNode* focused = FFocusedNode;
  // At least one row, so that the page keys still move when the area is lower than a row.
  const int page = std::max(1, ClientAreaHeight() / DefaultNodeHeight());
  // Walks count visible rows down, or up when negative, and stops at the last row it can reach, so
  // a page down near the end lands on the final row. Without a focused node it starts from the
  // first visible one.
  auto step = [&](int count) {
    TVirtualNode* n = focused ? focused : GetFirstVisible();
    for (int i = 0; n && i < std::abs(count); ++i) {
      TVirtualNode* next = count > 0 ? GetNextVisible(n) : GetPreviousVisible(n);
      if (!next) break;
      n = next;
    }
    return n;
  };
  switch (key) {
    case VK_UP:
      MoveFocus(focused ? step(-1) : GetFirstVisible(), shift);
      break;
    case VK_DOWN:
      MoveFocus(focused ? step(1) : GetFirstVisible(), shift);
      break;
    case VK_PRIOR:
      MoveFocus(step(-page), shift);
      break;
    case VK_NEXT:
      MoveFocus(step(page), shift);
      break;
    case VK_HOME:
      MoveFocus(GetFirstVisible(), shift);
      break;
    case VK_END:
      MoveFocus(FStore.VisibleNode(FStore.VisibleCount() - 1), shift);
      break;
    case VK_LEFT:
      // Left first collapses an expanded node and otherwise scrolls sideways by one row height;
      // Right mirrors this by expanding.
      if (focused && Expanded(focused))
        SetExpanded(focused, false);
      else
        SetOffsetX(FOffsetX + DefaultNodeHeight());
      break;
    case VK_RIGHT:
      if (focused && HasChildren(focused) && !Expanded(focused))
        SetExpanded(focused, true);
      else
        SetOffsetX(FOffsetX - DefaultNodeHeight());
      break;
    case VK_SPACE:
      if (focused && (FMiscOptions & toCheckSupport) && focused->CheckType != ctNone)
        SetCheckState(focused,
                      focused->CheckType == ctRadioButton || !Checked(focused) ? csCheckedNormal : csUncheckedNormal);
      break;
    case VK_F1 + 1:  // F2
      if (focused) EditNode(focused, FFocusedColumn);
      break;
    default:
      // Leaves key untouched, so that keys the tree has no use for, such as Tab, stay available to
      // the caller.
      return;
  }
  key = 0;
}

void TVirtualStringTree::KeyPress(QChar& key) {
  TCustomControl::KeyPress(key);
  if (key.isNull() || FIncrementalSearch == isNone || !key.isPrint()) return;
  IncrementalFind(key);
  key = QChar();
}

void TVirtualStringTree::IncrementalFind(QChar key) {
  // Keys at most a second apart build up one search text; a longer pause starts afresh.
  if (!FSearchTimer.isValid() || FSearchTimer.elapsed() > kSearchTimeoutMs) FSearchText.clear();
  FSearchTimer.restart();
  FSearchText += key;
  const int column =
      FHeader.Columns()->IsValidColumn(FFocusedColumn) ? FFocusedColumn : std::max(0, FHeader.MainColumn());
  TVirtualNode* start = FFocusedNode ? FFocusedNode : GetFirst();
  if (!start) return;
  // A new search starts after the focused node; a growing one may stay on it.
  TVirtualNode* n = FSearchText.size() == 1 && FFocusedNode ? GetNext(start) : start;
  // Goes through the nodes once, wrapping from the end to the first. With nodes A, B, C and the
  // focus on B, a first letter tests C, then A, and stops on coming back to B.
  for (bool wrapped = false;;) {
    if (!n) {
      if (wrapped) return;
      wrapped = true;
      n = GetFirst();
    }
    if (Text(n, column).startsWith(FSearchText, Qt::CaseInsensitive)) break;
    n = GetNext(n);
    if (n == start) return;
  }
  if (FIncrementalSearch == isAll)
    for (TVirtualNode* p = NodeParent(n); p; p = NodeParent(p)) SetExpanded(p, true);
  // A match inside a collapsed branch has no visible index unless isAll has just expanded its
  // parents; the focus then stays put.
  if (FStore.VisibleIndex(n) >= 0) MoveFocus(n, {});
}

// --- in-place editing

void TVirtualStringTree::StopEditTimer() {
  if (HandleAllocated()) KillTimer(Handle(), kEditTimer);
}

void TVirtualStringTree::WMTimer(TMessage& message) {
  if (message.WParam != kEditTimer) return;
  // A window timer repeats until it is killed, so this makes it fire once.
  StopEditTimer();
  if (FFocusedNode) EditNode(FFocusedNode, FFocusedColumn);
}

// Opens an editor on a cell, or returns false without one. The old edit has to end first and the
// focus has to reach the cell, and either can be refused; only then is a link requested from
// OnCreateEditor.
bool TVirtualStringTree::EditNode(TVirtualNode* node, int column) {
  if (!node || !(FMiscOptions & toEditable)) return false;
  if (FHeader.Columns()->Count() > 0 && !FHeader.Columns()->IsValidColumn(column)) return false;
  StopEditTimer();
  if (IsEditing() && !EndEditNode()) return false;
  if (!ChangeFocus(node, column)) return false;
  ScrollIntoView(node);
  IntfPtr<IVTEditLink> link;
  if (OnCreateEditor) OnCreateEditor(this, node, column, link);
  if (!link || !link->PrepareEdit(this, node, column)) return false;
  // Stored before BeginEdit, so code that runs during the call already finds the edit open. A
  // failed start has to clear all three again.
  FEditLink = link;
  FEditNode = node;
  FEditColumn = column;
  link->SetBounds(GetDisplayRect(node, column, true));
  if (!link->BeginEdit()) {
    FEditLink = nullptr;
    FEditNode = nullptr;
    FEditColumn = NoColumn;
    return false;
  }
  return true;
}

bool TVirtualStringTree::EndEditNode() {
  if (!FEditLink) return true;
  const IntfPtr<IVTEditLink> link = FEditLink;  // alive while it ends, whatever it calls
  if (!link->EndEdit()) return false;
  // The node is kept aside and the fields are cleared before OnEdited, so the handler may start
  // another edit without meeting this one.
  TVirtualNode* node = FEditNode;
  FEditLink = nullptr;
  FEditNode = nullptr;
  FEditColumn = NoColumn;
  if (OnEdited) OnEdited(this, node);
  Invalidate();
  return true;
}

// Like EndEditNode, it succeeds when nothing is being edited and leaves the edit open if the link
// refuses, but OnEdited is not raised.
bool TVirtualStringTree::CancelEditNode() {
  if (!FEditLink) return true;
  const IntfPtr<IVTEditLink> link = FEditLink;
  if (!link->CancelEdit()) return false;
  FEditLink = nullptr;
  FEditNode = nullptr;
  FEditColumn = NoColumn;
  Invalidate();
  return true;
}

// --- messages

void TVirtualStringTree::WndProc(TMessage& message) {
  // During an edit, typing that reaches the tree is the editor's; navigation stays the tree's.
  if (FEditLink && (message.Msg == WM_CHAR ||
                    (message.Msg == WM_KEYDOWN && !IsNavigationKey(static_cast<uint16_t>(message.WParam))))) {
    // The local reference keeps the link alive if the message ends the edit and clears FEditLink.
    const IntfPtr<IVTEditLink> link = FEditLink;
    link->ProcessMessage(message);
    return;
  }
  TCustomControl::WndProc(message);
}

void TVirtualStringTree::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      message.Result = 1;  // Paint fills the whole tree
      return;
    case WM_MOUSEWHEEL:
      WMMouseWheel(message);
      return;
    case WM_TIMER:
      WMTimer(message);
      return;
    case WM_KILLFOCUS:
    case WM_SETFOCUS:
      Invalidate();  // the selection's colour follows the focus
      TCustomControl::Dispatch(message);
      return;
    default:
      TCustomControl::Dispatch(message);
  }
}
