#pragma once

// The in-cell editor of the resident fill grid: an amount typed into a cell
// goes into a copy of the row's tax item, which is recomputed, verified and
// saved at once as an update; the row then takes the saved values, and
// Enter or Tab moves on to the next editable cell (or the next row's first).

#include "CONTROLS/Grid/f_VstEditor.h"
#include "CONTROLS/Grid/f_VstGridView.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"

#include <functional>

class TFennickEditEx;

namespace Wendle {

// After a save in a cell (flag 1).
using TYKYJCellSavedEvent = std::function<void(int flag)>;

class TPropertyEditLink_TaxBase final : public f_VstEditor::TPropertyEditLink {
 public:
  // A manager not set up for the month yet is set up.
  TPropertyEditLink_TaxBase(IKel_YKYJ_TaxItemManager* manager, f_VstGridView::TVSTDblClickEvent onDblClick,
                            TYKYJCellSavedEvent onSaved);
  ~TPropertyEditLink_TaxBase() override;

  bool BeginEdit() override;
  bool CancelEdit() override;
  bool EndEdit() override;
  TRect GetBounds() override;
  bool PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) override;
  void ProcessMessage(TMessage& message) override;
  void SetBounds(TRect r) override;

  TFennickEditEx* Edit() const { return FEdit; }
  // The manager's description of a grid column, found by its caption; none when it has none.
  IntfPtr<IColumnInfo> ColumnInfoOf(int column) const;

 private:
  void EditKeyDown(uint16_t& key, TShiftState shift);
  // Moves to the next editable cell of the row, else to the next row's first.
  void EditNextCell();
  void KeepOpen();
  void FreeEdit();

  IntfPtr<IKel_YKYJ_TaxItemManager> FManager;
  f_VstGridView::TVSTDblClickEvent FOnDblClick;
  TYKYJCellSavedEvent FOnSaved;
  TFennickEditEx* FEdit = nullptr;
  TVirtualStringTree* FTree = nullptr;
  TVirtualNode* FNode = nullptr;
  int FColumn = NoColumn;
  QString FFieldName;
  QString FCaption;
  QString FText;
};

}  // namespace Wendle
