/*
 * Keeps the nodes in FStore and gives each its content late: walking, hit testing and sorting pass
 * nodes through InitNode, which runs OnInitNode, and InitChildren, which asks for the child count.
 * Changes to the set, order or height of rows end in ShapeChanged, which tells the store and,
 * outside BeginUpdate and EndUpdate, holds the offsets in range and repaints. A row's place on
 * screen is its top in the store plus FOffsetY, which is zero or negative; hit testing takes the
 * same sum backwards. Nodes that are deleted pass through FreeNodeData, which drops the tree's own
 * pointers to them before the owner's handler runs.
 */
#include "VirtualStringTree.h"

#include <algorithm>

// The tree's core: construction, options, nodes and their lazy
// initialisation, walking, geometry and scrolling, sorting.

TVirtualStringTree::TVirtualStringTree(TComponent* owner)
    : TCustomControl(owner), FStore([this](TVirtualNode* node) { FreeNodeData(node); }), FHeader(this) {
  FControlStyle |= csOpaque | csClickEvents | csDoubleClicks;
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  SetBoundsFields(0, 0, 200, 100);
}

void TVirtualStringTree::BeforeDestruction() {
  StopEditTimer();
  FEditLink = nullptr;
  // With no edit node left, FreeNodeData finds no match when the destructor deletes the nodes, so
  // it does not call CancelEditNode then.
  FEditNode = nullptr;
  TCustomControl::BeforeDestruction();
}

TVirtualStringTree::~TVirtualStringTree() {
  FHeader.Columns()->Clear();
  // Done in the body, while the event handlers and fields that FreeNodeData uses are still alive.
  FStore.DeleteChildren(FStore.Root());
}

// --- nodes

void TVirtualStringTree::SetDefaultNodeHeight(int height) {
  // Read before the store changes, as it tells default rows from rows with their own height. Going
  // from 18 to 24, a node of 18 becomes 24 and one of 30 stays.
  const int old = FStore.DefaultNodeHeight();
  FStore.SetDefaultNodeHeight(std::max(1, height));
  for (TVirtualNode* n = FStore.Root()->FirstChild; n; n = TVirtualNodeStore::Next(n))
    if (n->NodeHeight == old) n->NodeHeight = FStore.DefaultNodeHeight();
  ShapeChanged();
}

void TVirtualStringTree::SetRootNodeCount(unsigned count) {
  // Nodes that go take their focus, anchor, selection and edit with them (FreeNodeData).
  FStore.SetChildCount(FStore.Root(), count);
  ShapeChanged();
}

void TVirtualStringTree::Clear() {
  // The edit ends first, while its node still exists.
  CancelEditNode();
  FFocusedNode = nullptr;
  FRangeAnchor = nullptr;
  FStore.DeleteChildren(FStore.Root());
  // After the nodes went: each selected one counted itself off on the way.
  FSelectedCount = 0;
  FOffsetX = FOffsetY = 0;
  ShapeChanged();
}

void TVirtualStringTree::Reload(unsigned count, bool keepOffsets) {
  const int x = FOffsetX;
  const int y = FOffsetY;
  BeginUpdate();
  Clear();
  SetRootNodeCount(count);
  if (keepOffsets) {
    // Clear has set the offsets to 0, so they are put back before EndUpdate, whose ShapeChanged
    // clamps them to the new range. With 200 pixels of rows area and 400 of new rows, an old
    // offset of -300 becomes -200. Inside an outer BeginUpdate the clamping waits for the outer
    // EndUpdate.
    FOffsetX = x;
    FOffsetY = y;
  }
  EndUpdate();
}

void TVirtualStringTree::BeginUpdate() { ++FUpdateCount; }

void TVirtualStringTree::EndUpdate() {
  // A surplus call is ignored, so the count never drops below 0; with nested calls only the
  // outermost one refreshes.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) ShapeChanged();
}

void TVirtualStringTree::ShapeChanged() {
  // The store is told even during an update, so that code reading rows between BeginUpdate and
  // EndUpdate does not work from an outdated list. Only clamping and repainting wait.
  FStore.ShapeChanged();
  if (FUpdateCount > 0) return;
  ClampOffsets();
  Invalidate();
}

void TVirtualStringTree::InitNode(TVirtualNode* node) {
  if (!node || (node->States & vsInitialized)) return;
  // Set before the handler runs, so that a handler calling Text or a walking method on this same
  // node does not start its initialisation again.
  node->States |= vsInitialized;
  TVirtualNodeInitStates states;
  // Handlers never see the store's hidden root: a top-level node gets a null parent.
  TVirtualNode* parent = node->Parent == FStore.Root() ? nullptr : node->Parent;
  if (OnInitNode) OnInitNode(this, parent, node, states);
  if (states & ivsHasChildren) node->States |= vsHasChildren;
  if (states & ivsSelected) SetSelectedFlag(node, true);
  // Comes after vsHasChildren is set, because SetExpanded calls InitChildren, which makes nothing
  // for a node without that flag.
  if (states & ivsExpanded) SetExpanded(node, true);
}

void TVirtualStringTree::ValidateNode(TVirtualNode* node) { InitNode(node); }

void TVirtualStringTree::InitChildren(TVirtualNode* node) {
  if (!node || node == FStore.Root()) return;
  InitNode(node);
  if (!(node->States & vsHasChildren) || (node->States & vsChildrenInitialized)) return;
  unsigned count = 0;
  if (OnInitChildren) OnInitChildren(this, node, count);
  FStore.SetChildCount(node, count);
  // A count left at 0, by the handler or for want of one, takes the flag away, so HasChildren
  // turns false and later calls return early.
  if (count == 0) node->States &= ~TVirtualNodeStates(vsHasChildren);
  ShapeChanged();
}

// Called by the store for a node about to go. Focus and anchor are cleared directly, without focus
// events, and a selected node takes itself off FSelectedCount, so the count stays right however
// nodes are removed.
void TVirtualStringTree::FreeNodeData(TVirtualNode* node) {
  if (node == FEditNode) CancelEditNode();
  if (node == FFocusedNode) FFocusedNode = nullptr;
  if (node == FRangeAnchor) FRangeAnchor = nullptr;
  if (node->States & vsSelected) --FSelectedCount;
  if (OnFreeNode) OnFreeNode(this, node);
}

void TVirtualStringTree::ReinitNode(TVirtualNode* node, bool recursive) {
  if (!node) {
    for (TVirtualNode* n = FStore.Root()->FirstChild; n; n = n->NextSibling) ReinitNode(n, true);
    Invalidate();
    return;
  }
  // Only this flag is cleared. The children and the expanded, selected and vsHasChildren flags
  // stay, and InitNode later only adds flags, so a second OnInitNode cannot take one of these away
  // by leaving it out of its states.
  node->States &= ~TVirtualNodeStates(vsInitialized);
  if (recursive)
    for (TVirtualNode* c = node->FirstChild; c; c = c->NextSibling) ReinitNode(c, true);
  InvalidateNode(node);
}

void TVirtualStringTree::InvalidateNode(TVirtualNode*) {
  // One paint of the whole control costs no more than a row's here: the canvas repaints the window.
  if (FUpdateCount == 0) Invalidate();
}

void TVirtualStringTree::SetExpanded(TVirtualNode* node, bool expanded) {
  if (!node || node == FStore.Root() || Expanded(node) == expanded) return;
  if (expanded) {
    bool allowed = true;
    if (OnExpanding) OnExpanding(this, node, allowed);
    if (!allowed) return;
    // Children are made before the flag and ShapeChanged, so the new rows can be counted at once
    // and OnExpanded finds them there.
    InitChildren(node);
    node->States |= vsExpanded;
    ShapeChanged();
    if (OnExpanded) OnExpanded(this, node);
  } else {
    bool allowed = true;
    if (OnCollapsing) OnCollapsing(this, node, allowed);
    if (!allowed) return;
    // Only the flag goes; the children stay in the store with their data and are there again on
    // the next expand.
    node->States &= ~TVirtualNodeStates(vsExpanded);
    ShapeChanged();
    if (OnCollapsed) OnCollapsed(this, node);
  }
}

void TVirtualStringTree::FullExpand(TVirtualNode* node) {
  TVirtualNode* n = node ? node : GetFirst();
  while (n) {
    if (HasChildren(n)) SetExpanded(n, true);
    n = GetNext(n);
    // The walk leaves the branch at the first node no deeper than its start. From a node at level
    // 1, nodes at levels 2 and 3 go on, while a next node at level 1 or 0 ends it. With a null
    // start it runs to the end of the tree.
    if (node && n && !(GetNodeLevel(n) > GetNodeLevel(node))) break;
  }
}

unsigned TVirtualStringTree::ChildCount(TVirtualNode* node) {
  if (!node) return RootNodeCount();
  InitChildren(node);
  return node->ChildCount;
}

TVirtualNode* TVirtualStringTree::GetFirst() {
  TVirtualNode* n = FStore.Root()->FirstChild;
  InitNode(n);
  return n;
}

TVirtualNode* TVirtualStringTree::GetNext(TVirtualNode* node) {
  if (!node) return nullptr;
  // Children are made before the step, so the walk also enters branches nobody has opened yet. A
  // full walk therefore initialises the whole tree.
  InitChildren(node);
  TVirtualNode* n = TVirtualNodeStore::Next(node);
  InitNode(n);
  return n;
}

TVirtualNode* TVirtualStringTree::GetPrevious(TVirtualNode* node) {
  if (!node) return nullptr;
  TVirtualNode* n = TVirtualNodeStore::Previous(node, FStore.Root());
  InitNode(n);
  return n;
}

TVirtualNode* TVirtualStringTree::GetLast() {
  TVirtualNode* n = FStore.Root()->LastChild;
  while (n) {
    // Each level's children must be made before LastChild can be trusted to show whether the walk
    // goes deeper.
    InitChildren(n);
    if (!n->LastChild) break;
    n = n->LastChild;
  }
  InitNode(n);
  return n;
}

TVirtualNode* TVirtualStringTree::GetFirstChild(TVirtualNode* node) {
  if (!node) return GetFirst();
  InitChildren(node);
  InitNode(node->FirstChild);
  return node->FirstChild;
}

TVirtualNode* TVirtualStringTree::GetNextSibling(TVirtualNode* node) {
  if (!node) return nullptr;
  InitNode(node->NextSibling);
  return node->NextSibling;
}

TVirtualNode* TVirtualStringTree::GetPreviousSibling(TVirtualNode* node) {
  if (!node) return nullptr;
  InitNode(node->PrevSibling);
  return node->PrevSibling;
}

TVirtualNode* TVirtualStringTree::GetFirstVisible() {
  TVirtualNode* n = FStore.VisibleNode(0);
  InitNode(n);
  return n;
}

TVirtualNode* TVirtualStringTree::GetNextVisible(TVirtualNode* node) {
  const int index = FStore.VisibleIndex(node);
  // A node hidden under a collapsed parent has no row, hence a negative index and no neighbour.
  if (index < 0) return nullptr;
  TVirtualNode* n = FStore.VisibleNode(index + 1);
  InitNode(n);
  return n;
}

TVirtualNode* TVirtualStringTree::GetPreviousVisible(TVirtualNode* node) {
  const int index = FStore.VisibleIndex(node);
  if (index <= 0) return nullptr;
  TVirtualNode* n = FStore.VisibleNode(index - 1);
  InitNode(n);
  return n;
}

TVirtualNode* TVirtualStringTree::NodeParent(TVirtualNode* node) const {
  if (!node || node->Parent == FStore.Root()) return nullptr;
  return node->Parent;
}

TVirtualNode* TVirtualStringTree::RootNode(unsigned index) {
  // Walks the siblings from the first, so a loop over all root nodes is cheaper with
  // GetNextSibling than by index.
  TVirtualNode* n = FStore.Root()->FirstChild;
  while (n && n->Index != index) n = n->NextSibling;
  InitNode(n);
  return n;
}

QString TVirtualStringTree::Text(TVirtualNode* node, int column) {
  QString text;
  if (!node) return text;
  InitNode(node);
  // Nothing is cached: the handler is asked on each call, and without one the text is empty.
  if (OnGetText) OnGetText(this, node, column, ttNormal, text);
  return text;
}

void TVirtualStringTree::SetText(TVirtualNode* node, int column, const QString& text) {
  if (!node) return;
  // The tree stores no text itself. The handler must keep the new value, which the repaint then
  // asks for through OnGetText.
  if (OnNewText) OnNewText(this, node, column, text);
  InvalidateNode(node);
}

// --- options

void TVirtualStringTree::SetPaintOptions(TVTPaintOptions options) {
  FPaintOptions = options;
  Invalidate();
}

void TVirtualStringTree::SetMiscOptions(TVTMiscOptions options) {
  FMiscOptions = options;
  Invalidate();
}

void TVirtualStringTree::SetLineStyle(TVTLineStyle style) {
  FLineStyle = style;
  Invalidate();
}

void TVirtualStringTree::SetBevelEdges(TBevelEdges edges) {
  FBevelEdges = edges;
  // The edges change the size of TreeRect, so the auto-sized column and the offsets have to
  // follow.
  HeaderChanged();
}

void TVirtualStringTree::SetBorderStyle(TBorderStyle style) {
  FBorderStyle = style;
  HeaderChanged();
}

void TVirtualStringTree::SetMargin(int margin) {
  FMargin = std::max(0, margin);
  Invalidate();
}

void TVirtualStringTree::SetTextMargin(int margin) {
  FTextMargin = std::max(0, margin);
  Invalidate();
}

void TVirtualStringTree::SetImages(TImageList* images) {
  FImages = images;
  Invalidate();
}

// --- geometry and scrolling

TRect TVirtualStringTree::TreeRect() const {
  TRect r = ClientRect();
  // A single border draws its bevel edges one pixel wide, in the border colour.
  if (FBorderStyle != bsNone) {
    if (FBevelEdges & beLeft) r.Left += 1;
    if (FBevelEdges & beTop) r.Top += 1;
    if (FBevelEdges & beRight) r.Right -= 1;
    if (FBevelEdges & beBottom) r.Bottom -= 1;
  }
  return r;
}

TRect TVirtualStringTree::RowsRect() const {
  TRect r = TreeRect();
  // Held at Bottom, so a header taller than the tree leaves an empty area instead of a negative
  // height.
  if (FHeader.Visible()) r.Top = std::min(r.Bottom, r.Top + FHeader.Height());
  return r;
}

void TVirtualStringTree::HeaderChanged() {
  // Widths come first, because ClampOffsets works from their total.
  ApplyAutoSize();
  ClampOffsets();
  Invalidate();
}

void TVirtualStringTree::ApplyAutoSize() {
  TVirtualTreeColumns* columns = FHeader.Columns();
  const int index = FHeader.AutoSizeIndex();
  if (!(FHeader.Options() & hoAutoResize) || !columns->IsValidColumn(index)) return;
  TVirtualTreeColumn* column = columns->Items(index);
  if (!column->Visible()) return;
  const int others = columns->TotalWidth() - column->Width();
  // The column takes what the others leave, but no less than its minimum. With 400 pixels of
  // width, a total of 350 and a column of 100, the others need 250 and the column becomes 150.
  const int width = std::max(column->MinWidth(), ClientAreaWidth() - others);
  if (width != column->Width()) column->SetWidth(width);  // re-enters once, then stays
}

void TVirtualStringTree::ClampOffsets() {
  // An area of 300 over a range of 1000 allows offsets from -700 to 0. When everything fits, the
  // lower bound is 0, which also keeps it from exceeding the upper one, as std::clamp requires.
  const int minX = std::min(0, ClientAreaWidth() - RangeX());
  const int minY = std::min(0, ClientAreaHeight() - RangeY());
  FOffsetX = std::clamp(FOffsetX, minX, 0);
  FOffsetY = std::clamp(FOffsetY, minY, 0);
}

void TVirtualStringTree::SetOffsetX(int offset) { SetOffsetXY(offset, FOffsetY); }

void TVirtualStringTree::SetOffsetY(int offset) { SetOffsetXY(FOffsetX, offset); }

void TVirtualStringTree::SetOffsetXY(int x, int y) {
  const int oldX = FOffsetX;
  const int oldY = FOffsetY;
  FOffsetX = x;
  FOffsetY = y;
  ClampOffsets();
  // Compared after clamping, so a request past the end that moves nothing neither repaints nor
  // fires OnScroll, and the deltas are the distance really moved.
  if (FOffsetX == oldX && FOffsetY == oldY) return;
  if (IsEditing()) {
    // The editor stands over a cell that moved: move it along.
    FEditLink->SetBounds(GetDisplayRect(FEditNode, FEditColumn, true));
  }
  Invalidate();
  if (OnScroll) OnScroll(this, FOffsetX - oldX, FOffsetY - oldY);
}

void TVirtualStringTree::Resize() {
  ApplyAutoSize();
  ClampOffsets();
  Invalidate();
  TCustomControl::Resize();
}

int TVirtualStringTree::NodeTop(TVirtualNode* node) {
  const int index = FStore.VisibleIndex(node);
  // Half of INT_MIN marks a hidden node and leaves room to add a height without overflow.
  // GetDisplayRect tests for this exact value, so both must change together.
  if (index < 0) return INT_MIN / 2;
  return RowsRect().Top + FStore.VisibleTop(index) + FOffsetY;
}

bool TVirtualStringTree::ScrollIntoView(TVirtualNode* node) {
  const int index = FStore.VisibleIndex(node);
  if (index < 0) return false;
  const int top = FStore.VisibleTop(index);
  const int bottom = top + node->NodeHeight;
  const int height = ClientAreaHeight();
  // Moves as little as needed. In an area 100 high at offset 0, a row from 180 to 200 gives offset
  // -100; at offset -60, a row starting at 40 gives -40. A row already in view stays put, and the
  // result is still true.
  if (top + FOffsetY < 0)
    SetOffsetY(-top);
  else if (bottom + FOffsetY > height)
    SetOffsetY(height - bottom);
  return true;
}

// --- hit testing

THitInfo TVirtualStringTree::GetHitTestInfoAt(int x, int y) {
  THitInfo info;
  const TRect rows = RowsRect();
  if (FHeader.Visible() && y >= TreeRect().Top && y < rows.Top) {
    info.HitPositions = hiOnHeader;
    info.HitColumn = FHeader.Columns()->ColumnFromPosition(x);
    return info;
  }
  if (!rows.Contains({x, y})) return info;
  info.HitColumn = FHeader.Columns()->ColumnFromPosition(x);
  // Turns the client y into a position among all rows: with rows starting at 21 and an offset of
  // -100, y 50 is position 129.
  info.HitNode = FStore.VisibleNodeAt(y - rows.Top - FOffsetY);
  // Below the last row, or right of the last column, the result has no node and stays hiNowhere.
  // In a tree without columns NoColumn is normal, so the row still counts.
  if (!info.HitNode || (info.HitColumn == NoColumn && FHeader.Columns()->Count() > 0)) {
    info.HitNode = info.HitColumn == NoColumn ? nullptr : info.HitNode;
    if (!info.HitNode) return info;
  }
  InitNode(info.HitNode);
  info.HitPositions = hiOnItem;
  const TRect cell = GetDisplayRect(info.HitNode, info.HitColumn, false);
  // A negative main column is treated as column 0; in other columns the check box is not tested.
  if (info.HitColumn == std::max(0, FHeader.MainColumn()) || FHeader.Columns()->Count() == 0) {
    if (CheckRect(info.HitNode, cell).Contains({x, y})) info.HitPositions |= hiOnItemCheckbox;
  }
  if (GetDisplayRect(info.HitNode, info.HitColumn, true).Contains({x, y})) info.HitPositions |= hiOnItemLabel;
  return info;
}

TVirtualNode* TVirtualStringTree::GetNodeAt(int x, int y) {
  const TRect rows = RowsRect();
  if (!rows.Contains({x, y})) return nullptr;
  // The column plays no part here, so a point right of the last column still finds its row, unlike
  // in GetHitTestInfoAt.
  TVirtualNode* node = FStore.VisibleNodeAt(y - rows.Top - FOffsetY);
  InitNode(node);
  return node;
}

TRect TVirtualStringTree::GetDisplayRect(TVirtualNode* node, int column, bool textOnly) {
  const int top = NodeTop(node);
  if (!node || top == INT_MIN / 2) return {};
  TRect cell;
  int left = 0;
  int right = 0;
  if (FHeader.Columns()->GetColumnBounds(column, left, right))
    cell = Rect(left, top, right, top + node->NodeHeight);
  else if (FHeader.Columns()->Count() == 0)
    cell = Rect(TreeLeft() + FOffsetX, top, TreeRect().Right, top + node->NodeHeight);
  else
    return {};
  if (textOnly) {
    cell.Left += CellIndent(node, column);
    const TRect check = CheckRect(node, cell);
    // A box at the start of the text part pushes the text two pixels past its right edge: a box
    // ending at 40 starts the text at 42.
    if (!check.IsEmpty() && check.Left >= cell.Left - 1) cell.Left = check.Right + 2;
  }
  return cell;
}

// --- sorting

void TVirtualStringTree::CollectSorted(TVirtualNode* parent, int column, TSortDirection direction, bool recursive) {
  if (parent->ChildCount > 1) {
    std::vector<TVirtualNode*> children;
    children.reserve(parent->ChildCount);
    for (TVirtualNode* c = parent->FirstChild; c; c = c->NextSibling) {
      // The comparison may read data that OnInitNode fills in, so each sibling is initialised
      // before any are compared.
      InitNode(c);
      children.push_back(c);
    }
    const bool ascending = direction == sdAscending;
    // Descending order swaps the arguments instead of reversing the result, so equal nodes keep
    // their order: 2a, 1, 2b becomes 2a, 2b, 1. A result the handler leaves at 0 counts as equal.
    // The handler must answer consistently, as std::stable_sort relies on a strict ordering.
    std::stable_sort(children.begin(), children.end(), [&](TVirtualNode* a, TVirtualNode* b) {
      int result = 0;
      if (ascending)
        OnCompareNodes(this, a, b, column, result);
      else
        OnCompareNodes(this, b, a, column, result);
      return result < 0;
    });
    FStore.Relink(parent, children);
  }
  if (!recursive) return;
  // Goes only into children that already exist, so sorting creates no nodes. Children made later
  // stand in the order they were made until the next sort.
  for (TVirtualNode* c = parent->FirstChild; c; c = c->NextSibling)
    if (c->States & vsChildrenInitialized) CollectSorted(c, column, direction, true);
}

void TVirtualStringTree::Sort(TVirtualNode* node, int column, TSortDirection direction, bool recursive) {
  // Without a comparison the order stays as it is.
  if (!OnCompareNodes) return;
  // CollectSorted calls OnCompareNodes without testing it, and an empty std::function throws, so
  // it is to be entered only after the check above.
  CollectSorted(node ? node : FStore.Root(), column, direction, recursive);
  ShapeChanged();
}

void TVirtualStringTree::SortTree(int column, TSortDirection direction) { Sort(nullptr, column, direction, true); }
