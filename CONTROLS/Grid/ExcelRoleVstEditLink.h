#pragma once

// The editor link of the import mapping's grid: a text, date or search
// editor over a cell, whose edited text goes to the row's callback (or,
// without one, into the cell).

#include "Platform/InterfacedObject.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <QStringList>

#include <functional>

class TWinControl;

// The callback of a row: the node, the column, the chosen text and its index
// among the candidates (-1 when none); true when it took the text.
using TExcelRoleSetEvent = std::function<bool(TVirtualNode* node, int column, const QString& text, int index)>;

class TExcelRoleVstEditLink : public TInterfaced<TInterfacedObject, IVTEditLink> {
 public:
  enum TKind : uint8_t { ekText = 0, ekDate = 1, ekSearch = 2 };
  // subKind: for text 1 a number with the decimals, 2 a whole number; for
  // the search 3 fills it with the candidate lines.
  TExcelRoleVstEditLink(uint8_t kind, uint8_t subKind, const QString& candidates, int maxLength, int decimals);
  ~TExcelRoleVstEditLink() override;

  bool BeginEdit() override;
  bool CancelEdit() override;
  bool EndEdit() override;
  TRect GetBounds() override;
  bool PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) override;
  void ProcessMessage(TMessage& message) override;
  void SetBounds(TRect r) override;

  TExcelRoleSetEvent OnSetText;
  // An entry of the search was picked; the owner ends the edit later, never from inside this call.
  std::function<void()> OnPicked;
  TWinControl* Editor() const { return FEditor; }

 private:
  void FreeEditor();
  TWinControl* MakeEditor(const QString& text);

  uint8_t FKind;
  uint8_t FSubKind;
  QStringList FCandidates;
  int FMaxLength;
  int FDecimals;
  int FChosen = -1;
  TWinControl* FEditor = nullptr;
  TVirtualStringTree* FTree = nullptr;
  TVirtualNode* FNode = nullptr;
  int FColumn = NoColumn;
};
