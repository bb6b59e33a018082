/*
 * Connects the main tree to the viewer's data list and host events. A node holds just a row
 * pointer, set in InitNode; cell text, sort keys and the arguments of host events are all reached
 * through it. For most tasks a host event, when set, replaces the built-in behaviour. Selection is
 * the master state for check boxes: a box click changes the selection, and SelectionChanged then
 * rewrites the boxes, with FSyncing stopping the echo. HookBinding and HookSorting attach their
 * handlers separately from the constructor's.
 */
#include "f_VstGridView.h"

#include "Platform/Conversions.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/MessageQueue.h"

// The main tree's handlers: node initialisation and cell text, header-click
// sorting and node comparison, checks kept in step with the selection,
// clicks (and the in-place edit they start), the column cursors, bookmarks.

namespace {

// Only "1", "true" in any case and 是 count as yes; empty text or "2" is a no.
bool IsYes(const QString& text) {
  return text == QStringLiteral("1") || text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
         text == QStringLiteral("是");
}

}  // namespace

// The handlers hold a plain pointer to this object, so the tree must not raise events once it is
// destroyed.
TVSTMainViewer::TVSTMainViewer(TVSTGridViewer* viewer, TVirtualStringTree* tree) : FViewer(viewer), FTree(tree) {
  tree->OnChange = [this](TVirtualStringTree*, TVirtualNode* node) { SelectionChanged(node); };
  tree->OnChecked = [this](TVirtualStringTree*, TVirtualNode* node) { NodeChecked(node); };
  tree->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) { KeyDown(key, shift); };
  tree->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { MouseUp(); };
  tree->OnClick = [this](TObject*) { Click(); };
  tree->OnDblClick = [this](TObject*) { DblClick(); };
  tree->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { MouseMove(x, y); };
  tree->OnCreateEditor = [this](TVirtualStringTree*, TVirtualNode* node, int column, IntfPtr<IVTEditLink>& link) {
    CreateEditor(node, column, link);
  };
  tree->OnFreeNode = [this](TVirtualStringTree*, TVirtualNode* node) {
    // A bookmark never outlives its row.
    if (node == FBookmark) FBookmark = nullptr;
  };
}

void TVSTMainViewer::HookBinding(bool on) {
  if (!on) {
    FTree->OnInitNode = nullptr;
    FTree->OnGetText = nullptr;
    FTree->OnInitChildren = nullptr;
    return;
  }
  FTree->OnInitNode = [this](TVirtualStringTree*, TVirtualNode* parent, TVirtualNode* node,
                             TVirtualNodeInitStates& states) { InitNode(parent, node, states); };
  FTree->OnGetText = [this](TVirtualStringTree*, TVirtualNode* node, int column, TVSTTextType, QString& text) {
    GetText(node, column, text);
  };
  FTree->OnInitChildren = [this](TVirtualStringTree*, TVirtualNode* node, unsigned& count) {
    if (FViewer->Events()->OnInitChildren)
      FViewer->Events()->OnInitChildren(RowData(FTree->NodeParent(node)), RowData(node), count);
  };
}

// Turning sorting on fills only empty slots, so a handler set beforehand stays. Turning it off
// clears both slots, whoever set them.
void TVSTMainViewer::HookSorting(bool on) {
  if (!on) {
    FTree->OnHeaderClick = nullptr;
    FTree->OnCompareNodes = nullptr;
    return;
  }
  if (!FTree->OnHeaderClick)
    FTree->OnHeaderClick = [this](TVTHeader*, int column, TMouseButton button, TShiftState, int, int) {
      HeaderClick(column, button);
    };
  if (!FTree->OnCompareNodes)
    FTree->OnCompareNodes = [this](TVirtualStringTree*, TVirtualNode* a, TVirtualNode* b, int column, int& result) {
      result = CompareNodes(a, b, column);
    };
}

// --- nodes and text

TObject* TVSTMainViewer::RowData(TVirtualNode* node) const {
  // Null is a normal result, both for a missing node and for a node without a row, so callers must
  // expect it.
  if (!node) return nullptr;
  TObject** slot = FTree->GetNodeData<TObject*>(node);
  return slot ? *slot : nullptr;
}

void TVSTMainViewer::InitNode(TVirtualNode* parent, TVirtualNode* node, TVirtualNodeInitStates& states) {
  TVSTEvents* events = FViewer->Events();
  const bool checks = FViewer->FuncOptions()->CheckSupport();
  TObject** slot = FTree->GetNodeData<TObject*>(node);
  // This event takes over the whole setup: its handler must store the row pointer itself, and no
  // check box type is set afterwards.
  if (events->OnInitNodeEx) {
    events->OnInitNodeEx(FTree, parent, node, states);
    return;
  }
  if (events->OnInitNode) {
    TObject* data = nullptr;
    bool hasChildren = false;
    events->OnInitNode(RowData(parent), data, hasChildren, static_cast<int>(node->Index), FTree->GetNodeLevel(node));
    *slot = data;
    if (hasChildren) states |= ivsHasChildren;
  } else {
    // Without host events only top-level nodes get a row, matched by position: with 5 rows, Index
    // 4 takes the last one. Child nodes and an Index of 5 or more hold null and show empty text.
    TList* list = FViewer->DataList();
    *slot = !parent && static_cast<int>(node->Index) < list->Count() ? static_cast<TObject*>(list->Get(node->Index))
                                                                     : nullptr;
  }
  FTree->SetCheckType(node, checks ? ctCheckBox : ctNone);
}

QString TVSTMainViewer::CellText(TVirtualNode* node, int column) const {
  TObject* data = RowData(node);
  const TVSTColumn* c = FViewer->Columns()->GetColumn(column);
  // An empty data list blanks each cell, even if a host event gave the node a row; such hosts
  // supply text through OnGetText.
  if (!data || FViewer->DataList()->Count() == 0 || !c || c->FieldName().isEmpty()) return {};
  const Variant value = FViewer->PropValueObject()->GetPropValue(data, c->FieldName());
  QString text;
  try {
    text = value.IsClear() ? QString() : value.AsString();
  } catch (const Exception&) {
  }
  // Runs after the conversion, so a null value or one that failed to convert reads as 否, not as
  // blank.
  if (c->ValueKind() == vkYesNo) text = IsYes(text) ? QStringLiteral("是") : QStringLiteral("否");
  return text;
}

void TVSTMainViewer::GetText(TVirtualNode* node, int column, QString& text) {
  if (FViewer->Events()->OnGetText) {
    FViewer->Events()->OnGetText(RowData(FTree->NodeParent(node)), RowData(node), text, column,
                                 FTree->GetNodeLevel(node));
    return;
  }
  text = CellText(node, column);
}

// --- sorting

void TVSTMainViewer::HeaderClick(int column, TMouseButton button) {
  if (button != mbLeft) return;
  // With check support on, column 0 holds the boxes and does not sort.
  if (FViewer->FuncOptions()->CheckSupport() && column == 0) return;
  TVSTColumn* c = FViewer->Columns()->GetColumn(column);
  // Sort types from stNone upwards mean the column cannot be sorted.
  if (!c || c->SortType() >= stNone) return;
  TVTHeader* header = FTree->Header();
  if (TVirtualTreeColumn* previous = header->Columns()->Items(header->SortColumn()))
    previous->SetOptions(previous->Options() | coParentColor);
  // A repeated click flips the direction and a new column starts ascending: clicking 3, 3, 5 gives
  // ascending, descending, ascending.
  if (header->SortColumn() == column) {
    header->SetSortDirection(header->SortDirection() == sdAscending ? sdDescending : sdAscending);
  } else {
    header->SetSortColumn(column);
    header->SetSortDirection(sdAscending);
  }
  const bool ascending = header->SortDirection() == sdAscending;
  // Each row's value is read once; the comparisons then use the keys.
  FSortKeys.assign(FTree->RootNodeCount(), TSortKey());
  // Keys are stored under each node's Index before sorting. They must be cleared right after
  // SortTree, since the nodes then have new positions and the keys would belong to other rows.
  for (TVirtualNode* n = FTree->GetFirst(); n; n = FTree->GetNextSibling(n)) FSortKeys[n->Index] = ReadKey(n, column);
  FTree->SortTree(column, header->SortDirection());
  FSortKeys.clear();
  FTree->Invalidate();
  if (FViewer->Events()->OnSort) FViewer->Events()->OnSort(c, ascending);
  FSortFieldName = c->FieldName();
  FSortAscending = ascending;
}

TVSTMainViewer::TSortKey TVSTMainViewer::ReadKey(TVirtualNode* node, int column) const {
  TSortKey key;
  TObject* data = RowData(node);
  const TVSTColumn* c = FViewer->Columns()->GetColumn(column);
  // Child nodes get no key values, because the key array covers top-level rows only.
  if (!data || !c || c->FieldName().isEmpty() || FTree->NodeParent(node)) return key;
  try {
    key.Raw = FViewer->PropValueObject()->GetPropValue(data, c->FieldName());
    key.Text = key.Raw.IsClear() ? QString() : key.Raw.AsString();
    if (key.Raw.IsNumeric() || key.Raw.Type() == varDate) {
      key.Number = true;
      key.Value = key.Raw.AsDouble();
    } else {
      // Text that parses as a number sorts as one, so "9" comes before "10" in a numeric column.
      key.Number = TryStrToFloat(key.Text, key.Value);
    }
    key.Valid = true;
  } catch (...) {
    key.Valid = false;
  }
  return key;
}

// Always answers in ascending terms; the direction goes to SortTree separately. The column must
// exist, which CompareNodes checks before calling.
int TVSTMainViewer::CompareKeys(const TSortKey& a, const TSortKey& b, int column) const {
  if (!a.Valid || !b.Valid) return 0;
  const TVSTColumn* c = FViewer->Columns()->GetColumn(column);
  switch (c->SortType()) {
    case stNumeric:
      // What is no number (null, empty, other text) comes before every number, in text order.
      if (a.Number && b.Number) return a.Value < b.Value ? -1 : (a.Value > b.Value ? 1 : 0);
      // Exactly one side is a number here: "abc" against 5 gives -1, so the text goes first.
      if (a.Number != b.Number) return a.Number ? 1 : -1;
      return QString::compare(a.Text, b.Text) < 0 ? -1 : (QString::compare(a.Text, b.Text) > 0 ? 1 : 0);
    case stText: {
      const int r = QString::compare(a.Text, b.Text, Qt::CaseInsensitive);
      return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case stCompareEvent: {
      int result = 0;
      // The host compares the raw values, not their text, and gets the field name trimmed and in
      // upper case. Without a handler all rows count as equal.
      if (FViewer->Events()->OnCompare)
        FViewer->Events()->OnCompare(a.Raw, b.Raw, c->FieldName().trimmed().toUpper(), result);
      return result;
    }
    default:
      return 0;
  }
}

int TVSTMainViewer::CompareNodes(TVirtualNode* a, TVirtualNode* b, int column) {
  if (!FViewer->Columns()->GetColumn(column)) return 0;
  // A top-level node's parent is the hidden root, which has no parent itself, so this test admits
  // top-level nodes only. Outside a header click there are no keys, and both values are read again
  // for each comparison.
  if (!FSortKeys.empty() && !a->Parent->Parent && !b->Parent->Parent && a->Index < FSortKeys.size() &&
      b->Index < FSortKeys.size())
    return CompareKeys(FSortKeys[a->Index], FSortKeys[b->Index], column);
  return CompareKeys(ReadKey(a, column), ReadKey(b, column), column);
}

// --- checks and selection

void TVSTMainViewer::SelectionChanged(TVirtualNode* node) {
  // SetCheckState below can raise OnChecked, and a selection change made there would lead back
  // here. FSyncing ends that loop.
  if (!FViewer->FuncOptions()->CheckSupport() || FSyncing) return;
  FSyncing = true;
  // An empty tree leaves the select-all box unchecked; otherwise one unselected row is enough to
  // clear it.
  bool all = FTree->RootNodeCount() > 0;
  for (TVirtualNode* n = FTree->GetFirst(); n; n = FTree->GetNextSibling(n)) {
    const TCheckState state = FTree->Selected(n) ? csCheckedNormal : csUncheckedNormal;
    if (FTree->CheckState(n) != state) FTree->SetCheckState(n, state);
    all = all && state == csCheckedNormal;
  }
  FViewer->Frame()->chkSelectAll->SetCheckedSilently(all);
  FSyncing = false;
  if (FViewer->Events()->OnChange) FViewer->Events()->OnChange(RowData(node));
}

void TVSTMainViewer::NodeChecked(TVirtualNode* node) {
  if (FSyncing || !node) return;
  // The row follows its box; the selection change then syncs the rest.
  FTree->SetSelected(node, FTree->Checked(node));
}

void TVSTMainViewer::KeyDown(uint16_t& key, TShiftState shift) {
  // Accepts Ctrl+A only, without Shift or Alt. The key is not cleared, so it stays available to
  // whatever handles it next.
  if (key != 'A' || (shift & (ssShift | ssAlt)) || !(shift & ssCtrl)) return;
  if (!FViewer->FuncOptions()->CheckSupport()) return;
  // Checking is enough to select as well: each new check reaches NodeChecked, which selects the
  // row.
  for (TVirtualNode* n = FTree->GetFirst(); n; n = FTree->GetNextSibling(n)) FTree->SetCheckState(n, csCheckedNormal);
}

void TVSTMainViewer::MouseUp() {
  if (!FViewer->FuncOptions()->CheckSupport()) return;
  // Repairs a selected row whose box is still empty after the click; only the first selected row
  // is looked at.
  TVirtualNode* first = FTree->GetFirstSelected();
  if (first && !FTree->Checked(first)) FTree->SetCheckState(first, csCheckedNormal);
}

void TVSTMainViewer::FillSelected(TList& list) {
  list.Clear();
  // A selected node without a row adds a null entry, so the list's length matches the number of
  // selected nodes.
  for (TVirtualNode* n = FTree->GetFirstSelected(); n; n = FTree->GetNextSelected(n)) list.Add(RowData(n));
}

void TVSTMainViewer::FillChecked(TList& list) {
  list.Clear();
  // Visits top-level rows only; checked child nodes are not collected.
  for (TVirtualNode* n = FTree->GetFirst(); n; n = FTree->GetNextSibling(n))
    if (FTree->Checked(n)) list.Add(RowData(n));
}

// --- clicks and editing

void TVSTMainViewer::Click() {
  TVirtualNode* node = FTree->FocusedNode();
  if (!node) return;
  if (FViewer->Events()->OnNodeClick) FViewer->Events()->OnNodeClick(RowData(node), FTree->GetNodeLevel(node));
  const TVSTColumn* c = FViewer->Columns()->GetColumn(FTree->FocusedColumn());
  // Posting instead of calling lets the click finish before the editor opens. The message carries
  // only Index and column, and Index alone identifies a row just at the top level, so child nodes
  // are left out.
  if (FViewer->Editable() && c && c->Editable() && !FTree->NodeParent(node))
    PostMessage(FViewer->Frame()->Handle(), WM_VST_EDITCELL, node->Index, FTree->FocusedColumn());
}

void TVSTMainViewer::DblClick() {
  TVirtualNode* node = FTree->FocusedNode();
  if (node && FViewer->Events()->OnNodeDblClick)
    FViewer->Events()->OnNodeDblClick(RowData(node), FTree->GetNodeLevel(node));
}

void TVSTMainViewer::CreateEditor(TVirtualNode* node, int column, IntfPtr<IVTEditLink>& link) {
  TVSTEvents* events = FViewer->Events();
  if (events->OnCreateEditor) {
    events->OnCreateEditor(RowData(node), column, link);
    return;
  }
  // The callback captures the events pointer, not this object, so the events must outlive the
  // link. It looks up OnNodeDblClick when called, so a handler set later still works.
  link = new f_VstGridView::TPropertyEditLink([events](TObject* data, int level) {
    if (events->OnNodeDblClick) events->OnNodeDblClick(data, level);
  });
}

void TVSTMainViewer::MouseMove(int x, int y) {
  const THitInfo hit = FTree->GetHitTestInfoAt(x, y);
  if (FTree->Cursor() == crSizeWE) return;  // the header's resize cursor stays
  const TVSTColumn* c = hit.HitNode ? FViewer->Columns()->GetColumn(hit.HitColumn) : nullptr;
  // Over empty space or an unknown column the default cursor returns, so a column's cursor does
  // not linger.
  FTree->SetCursor(c ? c->Cursor() : crDefault);
}

// --- bookmarks

void TVSTMainViewer::SaveBookmark() { FBookmark = FTree->GetFirstSelected(); }

void TVSTMainViewer::GotoBookmark() {
  // The bookmark is gone with its row when the rows were rebuilt.
  if (!FBookmark) return;
  // Both handlers are set aside so that moving the selection and focus looks like no user action:
  // no sync of the boxes, no host OnChange and no focus check. They are cleared explicitly because
  // a moved-from handler is not sure to be empty.
  TVTNodeEvent change = std::move(FTree->OnChange);
  TVTFocusChangingEvent changing = std::move(FTree->OnFocusChanging);
  FTree->OnChange = nullptr;
  FTree->OnFocusChanging = nullptr;
  FTree->ClearSelection();
  FTree->SetSelected(FBookmark, true);
  FTree->SetFocusedNode(FBookmark);
  if (FTree->CanFocus()) FTree->SetFocus();
  if (FViewer->FuncOptions()->CheckSupport()) {
    // OnChecked is still attached, so FSyncing keeps NodeChecked from acting on this check.
    FSyncing = true;
    FTree->SetCheckState(FBookmark, csCheckedNormal);
    FSyncing = false;
  }
  // Restoring comes last; any selection or focus change placed after it would raise the events
  // again.
  FTree->OnChange = std::move(change);
  FTree->OnFocusChanging = std::move(changing);
}
