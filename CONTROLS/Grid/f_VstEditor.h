#pragma once

// The typed editor link: builds one of several editor controls over a cell
// by its editor kind, writes the edited text back into the cell and lets the
// view react when editing begins and ends. Every editor is a child of the
// tree; the tree holds the link for one edit.
//
// Kinds: 0 text, 1 number with 2 decimals, 2 and 7 a date, 3 combo box
// (filled by the view), 5 Unicode edit, 6 search box (filled by the view),
// 8 and 9 a month written back as its first or last day. Kind 4 and unknown
// kinds start no edit.

#include "Platform/InterfacedObject.h"
#include "Platform/VirtualTrees/VirtualStringTree.h"

#include <functional>

class TWinControl;
class TFennickComboBox;

namespace f_VstEditor {

using TVSTEditorEvent =
    std::function<void(TWinControl* editor, TVirtualStringTree* tree, TVirtualNode* node, int column)>;
using TVSTFillComboBoxEvent =
    std::function<void(TFennickComboBox* combo, TVirtualStringTree* tree, TVirtualNode* node, int column)>;
using TVSTFillSearchEvent = TVSTEditorEvent;

enum TVSTEditorKind : uint8_t {
  ekText = 0,
  ekNumber = 1,
  ekDate = 2,
  ekComboBox = 3,
  ekNone = 4,
  ekUnicode = 5,
  ekSearch = 6,
  ekDay = 7,
  ekMonthFirst = 8,
  ekMonthLast = 9,
};

class TPropertyEditLink : public TInterfaced<TInterfacedObject, IVTEditLink> {
 public:
  explicit TPropertyEditLink(uint8_t kind);
  ~TPropertyEditLink() override;

  bool BeginEdit() override;
  bool CancelEdit() override;
  bool EndEdit() override;
  TRect GetBounds() override;
  bool PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) override;
  void ProcessMessage(TMessage& message) override;
  void SetBounds(TRect r) override;

  void SetOnEdited(TVSTEditorEvent handler) { FOnEdited = std::move(handler); }
  void SetOnEndEdit(TVSTEditorEvent handler) { FOnEndEdit = std::move(handler); }
  void SetOnFillComboBox(TVSTFillComboBoxEvent handler) { FOnFillComboBox = std::move(handler); }
  TVSTFillSearchEvent OnFillSearch;

  uint8_t Kind() const { return FKind; }
  TWinControl* Editor() const { return FEditor; }
  TVirtualStringTree* Tree() const { return FTree; }
  TVirtualNode* Node() const { return FNode; }
  int Column() const { return FColumn; }

 protected:
  // Tab and Enter end the edit, Escape cancels it, Up and Down go to the tree.
  virtual void EditKeyDown(uint16_t& key, TShiftState shift);
  // True when the edit must not start; false here.
  virtual bool RefuseEdit() { return false; }
  // The text the editor holds now, as it goes into the cell.
  QString EditedText() const;

 private:
  void FreeEditor();
  TWinControl* MakeEditor();

  uint8_t FKind;
  TWinControl* FEditor = nullptr;
  TVirtualStringTree* FTree = nullptr;
  TVirtualNode* FNode = nullptr;
  int FColumn = NoColumn;
  TVSTEditorEvent FOnEdited;
  TVSTEditorEvent FOnEndEdit;
  TVSTFillComboBoxEvent FOnFillComboBox;
};

}  // namespace f_VstEditor
