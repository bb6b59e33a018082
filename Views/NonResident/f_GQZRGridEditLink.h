#pragma once

// The in-cell editor of the equity-transfer schedule's grids: one link per
// edit, of one of four editor kinds (0 text, 1 date, 2 search box, 3 combo
// box), that hands the edited text to the view for checking before it
// reaches the cell.

#include "Platform/InterfacedObject.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <functional>

class TWinControl;

// The view's check of an edited text: node, column, the object of the
// search entry chosen (none for another editor) and the text; false keeps
// the editor open.
using TGQZRSetTextEvent = std::function<bool(TVirtualNode* node, int column, TObject* chosen, const QString& text)>;

class TGQZRGridEditLink final : public TInterfaced<TInterfacedObject, IVTEditLink> {
 public:
  enum TEditorKind : uint8_t { ekText = 0, ekDate = 1, ekSearch = 2, ekCombo = 3 };
  // Input kinds: of the text edit 1 number with the decimals, 2 whole
  // number, others text; of the search box 0 the item text's lines, 4 and 6
  // the company's persons (5, the configuration's list, names no list here:
  // the box stays empty).
  TGQZRGridEditLink(uint8_t editorKind, const QString& itemText, int decimals, int maxLength, uint8_t inputKind,
                    TGQZRSetTextEvent onSetText = {});
  ~TGQZRGridEditLink() override;

  bool BeginEdit() override;
  bool CancelEdit() override;
  bool EndEdit() override;
  TRect GetBounds() override;
  bool PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) override;
  void ProcessMessage(TMessage& message) override;
  void SetBounds(TRect r) override;

  TWinControl* Editor() const { return FEditor; }

 private:
  void FreeEditor();
  TWinControl* MakeEditor(const QString& cellText);
  QString EditedText() const;

  uint8_t FEditorKind;
  QString FItemText;
  int FDecimals;
  int FMaxLength;
  uint8_t FInputKind;
  TGQZRSetTextEvent FOnSetText;
  TObject* FChosen = nullptr;
  TWinControl* FEditor = nullptr;
  TVirtualStringTree* FTree = nullptr;
  TVirtualNode* FNode = nullptr;
  int FColumn = NoColumn;
};
