#pragma once

// The batch column edit ("批量修改"): the user picks one of the grid's number
// or date columns, an operator and a value, and whether the change applies to
// the selected rows, the current page or all rows. The dialog only collects
// and checks the choice; the calling view applies it.

#include "CONTROLS/vxControls/KelComboBox.h"
#include "CONTROLS/vxControls/KelEdit.h"
#include "CONTROLS/vxControls/KelRadioButton.h"
#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/Menus.h"

#include "Platform/Currency.h"

#include <QStringList>

#include <vector>

class TKelSpeedButton;
class TVSTGridViewer;

// What the dialog needs to know of a grid column.
struct TEditColColumn {
  QString Caption;
  QString FieldName;
  bool Visible = true;
  bool Fixed = false;
  bool ReadOnly = false;
  uint8_t ValueKind = 0;
};

struct TEditColResult {
  QString ColumnCaption;  // at most 50 characters
  int32_t ColumnIndex = 0;
  QString Value;         // at most 20 characters
  uint8_t Operator = 0;  // 1 "=", 2 add, 3 subtract, 4 multiply, 5 divide; 0 none
  uint8_t Scope = 1;     // 0 selected rows, 1 the current page, 2 all rows
};

// "=", "＋", "－", "×", "÷" for 1 to 5; the empty text otherwise.
QString GetEditColOperatorText(uint8_t op);

// Shows the dialog over the grid's columns; true with the result on OK.
bool ShowEditCol(TVSTGridViewer* viewer, const QString& caption, TEditColResult& result, bool basicDeduction);

class TFrm_EditCol : public Tfrm_CustomedDlg {
 public:
  explicit TFrm_EditCol(TComponent* owner);

  // Offers the editable number and date columns and preselects the focused
  // one, and the selected rows when more than one is selected.
  void FillColumns(const std::vector<TEditColColumn>& columns, const QString& focusedCaption, int selectedCount,
                   bool basicDeduction, bool taxDeferredPension);
  // The deduction standards: the basic deduction, and Tibet's three more.
  void FillDeductionStandards(Currency basic, const QString& regionCode);
  // The title bar's caption.
  void SetTitle(const QString& title);
  uint8_t Operator() const { return FOperator; }
  uint8_t Scope() const;
  const QStringList& FieldNames() const { return FFieldNames; }
  // The buttons as controls, for units that cannot see the button's own
  // (its glyph layouts share their names with the tree's).
  TControl* OkButton() const;
  TControl* CancelButton() const;
  TControl* OperatorButton() const;

  TLabel* lblCol;
  TLabel* lblValue;
  TKelComboBox* CBoxCol;
  TKelSpeedButton* BtnOperater;
  TPopupMenu* pm1;
  TKelEdit* EditValue;
  TKelComboBox* cbxKCBZ;
  TKelRadioButton* rbOnlySelect;
  TKelRadioButton* rbOnlyCurrPage;
  TKelRadioButton* rbOnlyAllPage;
  TKelSpeedButton* btnOk;
  TKelSpeedButton* btnColse;

 private:
  void CreateComponents();
  void ChooseOperator(uint8_t op);
  void ColumnChosen();
  void DeductionChosen();
  void ValueKeyPress(QChar& key);
  void OkClick();
  void Inform(const QString& text);

  QStringList FFieldNames;  // parallel to CBoxCol's items
  uint8_t FOperator = 1;
  int FDecimals = 2;
  bool FOperatorFixed = false;
};
