// The equity-transfer grids' editor link: the four editors and their
// entries, and the view's check before the text reaches the cell.

#include "f_GQZRGridEditLink.h"

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/f_IntelligentSearch.h"
#include "CONTROLS/vxControls/vxXPDateEdit.h"
#include "Common/Framework/NsrItemIntf.h"
#include "Common/Framework/ServiceAccessors.h"
#include "Common/Framework/TaxNsrManagerIntf.h"
#include "Platform/Fennick/FennickEditEx.h"

namespace {

constexpr TColor kSearchBorder = 0xE5E5E5;

// Splits a text into its trimmed lines without the empty ones: "A \r\n\nB" gives "A" and "B".
// Trimming also removes the carriage return that a split at the line feed leaves behind.
QStringList Lines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) line = line.trimmed();
  lines.removeAll(QString());
  return lines;
}

}  // namespace

TGQZRGridEditLink::TGQZRGridEditLink(uint8_t editorKind, const QString& itemText, int decimals, int maxLength,
                                     uint8_t inputKind, TGQZRSetTextEvent onSetText)
    : FEditorKind(editorKind),
      FItemText(itemText),
      FDecimals(decimals),
      FMaxLength(maxLength),
      FInputKind(inputKind),
      FOnSetText(std::move(onSetText)) {}

TGQZRGridEditLink::~TGQZRGridEditLink() { FreeEditor(); }

void TGQZRGridEditLink::FreeEditor() {
  // FEditor is cleared before the object is freed, so an EndEdit or GetBounds reached during the
  // freeing meets null and not a half-destroyed editor.
  if (TWinControl* editor = std::exchange(FEditor, nullptr)) FreeObject(editor);
}

TWinControl* TGQZRGridEditLink::MakeEditor(const QString& cellText) {
  switch (FEditorKind) {
    case ekText: {
      auto* edit = new TFennickEditEx(FTree);
      edit->SetMaxLength(FMaxLength);
      // With FDecimals at 2, input kind 1 takes numbers with two decimals. Kind 2 is numeric too
      // but gets 0 decimals whatever FDecimals says; the remaining kinds take free text.
      edit->SetInputType(FInputKind == 1 || FInputKind == 2 ? TFennickInputType::itNumeric : TFennickInputType::itText);
      edit->SetDecimals(FInputKind == 1 ? FDecimals : 0);
      edit->SetText(cellText);
      return edit;
    }
    case ekDate: {
      auto* date = new TvxFennickDateEdit(FTree);
      date->SetText(cellText);
      return date;
    }
    case ekSearch: {
      auto* search = new TIntelligentSearch(FTree);
      search->SetBorderColor(kSearchBorder);
      // The chosen entry's object is kept here until EndEdit passes it to the view. Entries made
      // from the item text are added with a null object, so for them the text alone counts.
      search->OnCompleteSelect = [this](TObject*, void* object) { FChosen = static_cast<TObject*>(object); };
      search->OnExit = [this](TObject*) {
        // Leaving the box ends the edit as a confirmation would; the test skips this when the tree
        // is no longer editing.
        if (FTree && FTree->IsEditing()) FTree->EndEditNode();
      };
      if (FInputKind == 0) {
        for (const QString& line : Lines(FItemText)) search->AddItem(line, nullptr);
      } else if (FInputKind == 4 || FInputKind == 6) {
        const IntfPtr<INsrItems> persons = TaxNsrManager()->GetNsrItems();
        // The list is tested in the loop condition, so a null list gives an empty box and not a
        // failure.
        for (int i = 0; persons && i < persons->GetCount(); ++i) {
          const IntfPtr<INsrItem> person = persons->GetNsrItem(i);
          if (!person) continue;
          // The person's display text is the name, its second text the employee number.
          const QString text =
              FInputKind == 4 ? person->GetXM() : QStringLiteral("%1[%2]").arg(person->GetGH(), person->GetXM());
          // For GH 001 and XM Li, kind 4 lists "Li" and kind 6 lists "001[Li]". The person goes
          // along as the entry's object, which lets the view tell two persons of the same name
          // apart.
          search->AddItem(text, dynamic_cast<TObject*>(person.get()));
        }
      }
      search->SetText(cellText);
      return search;
    }
    case ekCombo: {
      auto* combo = new TKelComboBox(FTree);
      const QStringList items = Lines(FItemText);
      for (const QString& item : items) combo->Items()->Add(item);
      // A cell text that is not among the lines gives index -1, and the box opens with nothing
      // selected.
      combo->SetItemIndex(static_cast<int>(items.indexOf(cellText)));
      return combo;
    }
    default:
      return nullptr;
  }
}

bool TGQZRGridEditLink::PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) {
  FTree = tree;
  FNode = node;
  FColumn = column;
  // A choice left from an earlier edit would otherwise reach the view's check together with the
  // new text.
  FChosen = nullptr;
  FreeEditor();
  if (!tree || !node) return false;
  FEditor = MakeEditor(tree->Text(node, column));
  if (!FEditor) return false;  // an unknown editor kind refuses the edit
  // Hidden before it gets its parent, so the editor does not appear at its default place;
  // BeginEdit shows it.
  FEditor->SetVisible(false);
  FEditor->SetParent(tree);
  return true;
}

bool TGQZRGridEditLink::BeginEdit() {
  if (!FEditor) return false;
  FEditor->Show();
  if (FEditor->CanFocus()) FEditor->SetFocus();
  return true;
}

bool TGQZRGridEditLink::CancelEdit() {
  if (FEditor) FEditor->Hide();
  return true;
}

QString TGQZRGridEditLink::EditedText() const { return FEditor ? FEditor->GetText() : QString(); }

bool TGQZRGridEditLink::EndEdit() {
  if (!FEditor || !FNode) return false;
  const QString text = EditedText();
  if (FOnSetText) {
    // A refusal returns before the editor is hidden, so the typed text stays there to be
    // corrected. When a handler is set, nothing here writes the cell: the handler has to store the
    // text itself. Without one, the text goes straight into the tree.
    if (!FOnSetText(FNode, FColumn, FChosen, text)) return false;
  } else {
    FTree->SetText(FNode, FColumn, text);
  }
  FEditor->Hide();
  if (FTree->CanFocus()) FTree->SetFocus();
  return true;
}

TRect TGQZRGridEditLink::GetBounds() { return FEditor ? FEditor->BoundsRect() : TRect(); }

void TGQZRGridEditLink::SetBounds(TRect r) {
  if (FEditor) FEditor->SetBoundsRect(r);
}

void TGQZRGridEditLink::ProcessMessage(TMessage& message) {
  if (FEditor) FEditor->WindowProc(message);
}
