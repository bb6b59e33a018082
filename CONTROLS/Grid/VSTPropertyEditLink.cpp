/*
 * Shows a cell's text in a read-only edit box and moves the focus through the rows of the main
 * tree. PrepareEdit builds the hidden edit and records the tree, node and column that the
 * handlers, SetBounds and EndEdit rely on. EndEdit and CancelEdit hide the edit without deleting
 * it; it lives until FreeEditor runs. TVSTIteator keeps no position of its own and works from the
 * tree's focused node.
 */
#include "f_VstGridView.h"

#include "EditLinkHelpers.h"

#include "Platform/UI/KeyCodes.h"

// The viewer's read-only default editor link, and the iterator over the
// main tree's rows.

namespace f_VstGridView {

TPropertyEditLink::TPropertyEditLink(TVSTDblClickEvent onDblClick) : FOnDblClick(std::move(onDblClick)) {}

TPropertyEditLink::~TPropertyEditLink() { FreeEditor(); }

void TPropertyEditLink::FreeEditor() {
  if (!FEdit) return;
  // FEdit is cleared before the object is freed, so a handler that fires during the teardown finds
  // null, and a second call does nothing.
  TEdit* edit = std::exchange(FEdit, nullptr);
  FreeObject(edit);
}

bool TPropertyEditLink::PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  FreeEditor();
  FTree = tree;
  FNode = node;
  FColumn = column;
  FEdit = new TEdit(nullptr);
  FEdit->SetVisible(false);
  FEdit->SetParent(tree);
  FEdit->SetReadOnly(true);
  if (TVirtualTreeColumn* c = tree->Header()->Columns()->Items(column)) FEdit->SetAlignment(c->Alignment());
  FText = tree->Text(node, column);
  FEdit->SetText(FText);
  // Whatever the toolkit lets through (an input method's text), the cell's text stays.
  FEdit->OnChange = [this](TObject*) {
    // Restoring the text may raise OnChange again; the comparison ends that, since the nested call
    // finds both texts equal.
    if (FEdit && FEdit->GetText() != FText) FEdit->SetText(FText);
  };
  FEdit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) { EditKeyDown(key, shift); };
  FEdit->OnDblClick = [this](TObject*) {
    if (FOnDblClick && FTree && FNode) {
      TObject** slot = FTree->GetNodeData<TObject*>(FNode);
      FOnDblClick(slot ? *slot : nullptr, FTree->GetNodeLevel(FNode));
    }
  };
  return true;
}

void TPropertyEditLink::EditKeyDown(uint16_t& key, TShiftState shift) {
  EditLinkKeyDown(FTree, key, shift, TEditEndKeys::ReturnOnly);
}

bool TPropertyEditLink::BeginEdit() {
  if (!FEdit) return false;
  FEdit->Show();
  if (FEdit->CanFocus()) FEdit->SetFocus();
  return true;
}

bool TPropertyEditLink::CancelEdit() {
  if (FEdit) FEdit->Hide();
  return true;
}

bool TPropertyEditLink::EndEdit() {
  // Read only: nothing goes back into the row.
  if (FEdit) FEdit->Hide();
  if (FTree && FTree->CanFocus()) FTree->SetFocus();
  return true;
}

TRect TPropertyEditLink::GetBounds() { return FEdit ? FEdit->BoundsRect() : TRect(); }

void TPropertyEditLink::SetBounds(TRect r) {
  if (!FEdit || !FTree) return;
  FEdit->SetBoundsRect(CellEditorBounds(FTree, FColumn, r, 0));
}

void TPropertyEditLink::ProcessMessage(TMessage& message) {
  // Typing that reaches the tree finds a read-only edit: characters change nothing.
  if (message.Msg == WM_CHAR) return;
  if (FEdit) FEdit->WindowProc(message);
}

}  // namespace f_VstGridView

// --- TVSTIteator

void TVSTIteator::First() {
  TVirtualNode* first = FTree->GetFirst();
  if (!first) return;
  FTree->ClearSelection();
  FTree->SetSelected(first, true);
  FTree->SetFocusedNode(first);
  if (FTree->CanFocus()) FTree->SetFocus();
}

bool TVSTIteator::Next() { return Step(true); }

bool TVSTIteator::Prior() { return Step(false); }

// Moves among the siblings of the focused node, so it stays at that node's level. With no focused
// node, either direction goes to the first row. After a move the result tells whether another row
// lies beyond: of three rows with the second focused, Next moves to the third and returns false.
bool TVSTIteator::Step(bool forward) {
  TVirtualNode* focused = FTree->FocusedNode();
  if (!focused) {
    First();
    return FTree->RootNodeCount() > 0;
  }
  auto sibling = [&](TVirtualNode* n) { return forward ? FTree->GetNextSibling(n) : FTree->GetPreviousSibling(n); };
  TVirtualNode* target = sibling(focused);
  if (!target) return false;
  FTree->ClearSelection();
  FTree->SetSelected(target, true);
  FTree->SetFocusedNode(target);
  return sibling(target) != nullptr;
}

TObject* TVSTIteator::GetFocusedData() const {
  TVirtualNode* node = FTree->FocusedNode();
  TObject** slot = node ? FTree->GetNodeData<TObject*>(node) : nullptr;
  return slot ? *slot : nullptr;
}
