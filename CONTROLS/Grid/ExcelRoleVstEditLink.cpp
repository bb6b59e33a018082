/*
 * Runs one cell edit at a time through a child control of the tree. PrepareEdit stores the cell
 * and builds a hidden editor, BeginEdit shows and focuses it, and EndEdit delivers the text or
 * CancelEdit drops it. Both endings merely hide the control; it is freed by the next PrepareEdit
 * or the destructor.
 */
#include "ExcelRoleVstEditLink.h"

#include "EditLinkHelpers.h"

#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"

#include "Platform/Fennick/FennickEditEx.h"

#include <QRegularExpression>

namespace {

// The date field that takes the cell's text again whenever its calendar drops down.
class TCellDateEdit final : public TvxFennickDateEdit {
 public:
  TCellDateEdit(TVirtualStringTree* tree, TVirtualNode* node, int column)
      : TvxFennickDateEdit(nullptr), FTree(tree), FNode(node), FColumn(column) {}

 protected:
  // Text typed into the field but not yet stored is replaced by the cell's text before the
  // calendar opens.
  void DropDown() override {
    SetText(FTree->Text(FNode, FColumn));
    TvxFennickDateEdit::DropDown();
  }

 private:
  TVirtualStringTree* FTree;
  TVirtualNode* FNode;
  int FColumn;
};

}  // namespace

// Blank lines are dropped, so a candidate's index counts the non-empty lines: "A", an empty line
// and "B" give A index 0 and B index 1.
TExcelRoleVstEditLink::TExcelRoleVstEditLink(uint8_t kind, uint8_t subKind, const QString& candidates, int maxLength,
                                             int decimals)
    : FKind(kind),
      FSubKind(subKind),
      FCandidates(candidates.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts)),
      FMaxLength(maxLength),
      FDecimals(decimals) {}

TExcelRoleVstEditLink::~TExcelRoleVstEditLink() { FreeEditor(); }

void TExcelRoleVstEditLink::FreeEditor() {
  // The field is cleared before the control is freed, so a call arriving during destruction finds
  // no editor.
  if (TWinControl* editor = std::exchange(FEditor, nullptr)) FreeObject(editor);
}

TWinControl* TExcelRoleVstEditLink::MakeEditor(const QString& text) {
  switch (FKind) {
    case ekText: {
      auto* edit = new TFennickEditEx(nullptr);
      edit->SetVisible(false);
      edit->SetParent(FTree);
      edit->Font()->Assign(FTree->Font());
      edit->SetAutoSize(false);
      if (const TVirtualTreeColumn* c = FTree->Header()->Columns()->Items(FColumn)) edit->SetAlignment(c->Alignment());
      edit->SetInputType(FSubKind == 1 || FSubKind == 2 ? itNumeric : itText);
      edit->SetDecimals(FSubKind == 1 ? FDecimals : 0);
      edit->SetMaxLength(FMaxLength);
      edit->SetText(text);
      return edit;
    }
    case ekDate: {
      auto* edit = new TCellDateEdit(FTree, FNode, FColumn);
      edit->SetVisible(false);
      edit->SetParent(FTree);
      edit->SetText(text);
      return edit;
    }
    case ekSearch: {
      auto* search = new TIntelligentSearch(nullptr);
      search->SetVisible(false);
      search->SetParent(FTree);
      search->Font()->Assign(FTree->Font());
      search->SetBorderColor(RGB(0xE5, 0xE5, 0xE5));
      if (FSubKind == 3)
        for (const QString& candidate : FCandidates) search->AddItem(candidate, nullptr);
      // Picking an entry is the sign the edit is over (the drop-down takes the focus while the user types,
      // so leaving the box cannot be); the edit ends once the drop-down has closed.
      search->OnCompleteSelect = [this, search](TObject*, void*) {
        // The pick is kept for EndEdit, which runs later, once the owner has reacted to OnPicked.
        FChosen = static_cast<int>(FCandidates.indexOf(search->GetText()));
        if (OnPicked) OnPicked();
      };
      search->SetText(text);
      return search;
    }
    default:
      return nullptr;
  }
}

bool TExcelRoleVstEditLink::PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  FTree = tree;
  FNode = node;
  FColumn = column;
  // A pick left from the previous cell would otherwise be reported as this cell's index. The cell
  // fields above must be set before MakeEditor, which reads the tree, node and column from them.
  FChosen = -1;
  FreeEditor();
  FEditor = MakeEditor(tree->Text(node, column));
  return FEditor != nullptr;
}

bool TExcelRoleVstEditLink::BeginEdit() {
  if (!FEditor) return false;
  FEditor->Show();
  if (FEditor->CanFocus()) FEditor->SetFocus();
  return true;
}

bool TExcelRoleVstEditLink::CancelEdit() {
  if (FEditor) FEditor->Hide();
  return true;
}

bool TExcelRoleVstEditLink::EndEdit() {
  if (!FNode || !FEditor) return false;
  const QString text = FEditor->GetText();
  if (OnSetText) {
    // A picked index wins. Without a pick the text must equal a candidate exactly, case included;
    // otherwise the callback gets -1 and decides whether free text is acceptable.
    const int index = FChosen >= 0 ? FChosen : static_cast<int>(FCandidates.indexOf(text));
    // Refused text returns false with the editor still showing, so the user's input is not lost.
    if (!OnSetText(FNode, FColumn, text, index)) return false;
  } else {
    FTree->SetText(FNode, FColumn, text);
  }
  FEditor->Hide();
  FTree->Invalidate();
  return true;
}

TRect TExcelRoleVstEditLink::GetBounds() { return FEditor ? FEditor->BoundsRect() : TRect(); }

// Just the top and bottom of r are used; the left and right edges come from the header column.
void TExcelRoleVstEditLink::SetBounds(TRect r) {
  if (FEditor) FEditor->SetBoundsRect(CellEditorBounds(FTree, FColumn, r, 0));
}

void TExcelRoleVstEditLink::ProcessMessage(TMessage& message) {
  if (FEditor) FEditor->WindowProc(message);
}
