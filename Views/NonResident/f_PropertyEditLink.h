#pragma once

// The in-cell editor of the income-kind lists: a value typed into a cell is
// written into a copy of the row's tax item, recalculated, verified and saved
// at once; after a save the editor moves on to the next editable cell. The
// manager's column descriptions decide which cells edit and how numbers are
// entered.

#include "CONTROLS/Grid/f_VstGridView.h"

#include "Business/NonResident/Items/TaxItemManagerIntf.h"

#include <functional>

class TKelEdit;

using TTaxItemSavedEvent = std::function<void(bool update)>;

class TPropertyEditLink_TaxBase final : public TInterfaced<TInterfacedObject, IVTEditLink> {
 public:
  // Initialises a manager that is not yet.
  TPropertyEditLink_TaxBase(IKel_FJM_TaxItemManager* manager, f_VstGridView::TVSTDblClickEvent onDblClick,
                            TTaxItemSavedEvent onSaved);
  ~TPropertyEditLink_TaxBase() override;

  bool BeginEdit() override;
  bool CancelEdit() override;
  bool EndEdit() override;
  TRect GetBounds() override;
  bool PrepareEdit(TVirtualStringTree* tree, TVirtualNode* node, int column) override;
  void ProcessMessage(TMessage& message) override;
  void SetBounds(TRect r) override;

  TKelEdit* Editor() const { return FEdit; }
  // The column description of a grid column, by its header text; none when it has none.
  IntfPtr<IColumnInfo> ColumnInfoOf(int column) const;

 private:
  void EditKeyDown(uint16_t& key, TShiftState shift);
  // Moves to the next editable cell of the row, or of the next row.
  void EditNextCell();
  // The edit stays open: the editor is shown and focused again.
  void KeepOpen();
  void FreeEditor();

  IntfPtr<IKel_FJM_TaxItemManager> FManager;
  f_VstGridView::TVSTDblClickEvent FOnDblClick;
  TTaxItemSavedEvent FOnSaved;
  TKelEdit* FEdit = nullptr;
  TVirtualStringTree* FTree = nullptr;
  TVirtualNode* FNode = nullptr;
  int FColumn = NoColumn;
  QString FFieldName;
  QString FText;
};

// The decimals a column of a data type and field takes in the editor:
// -1 for plain text, 0 for whole numbers.
int TaxCellDecimals(int dataType, const QString& fieldName);
