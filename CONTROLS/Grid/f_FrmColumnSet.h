#pragma once

// The column settings ("显示列设置"): which columns of a grid are shown, in
// which order, and which are summed in the footer. The column-set service
// keeps the choice per grid; the rules over the working list are
// ColumnSetList's, the dialog draws them and passes on the clicks.

#include "CONTROLS/vxControls/KelCheckBox.h"
#include "CONTROLS/vxControls/f_VandleImageButton.h"
#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include "Common/Framework/f_ColumnSetMgrIntf.h"

#include "Platform/UI/ImageList.h"
#include "Platform/UI/VandlePanel.h"

class TKelSpeedButton;
class TVirtualStringTree;
struct TVirtualNode;

class Tfrm_ColumnSet : public Tfrm_CustomedDlg {
 public:
  explicit Tfrm_ColumnSet(TComponent* owner);

  // Shows the grid's column set; true when the dialog closed with OK after a
  // change, the columns then rewritten by the service in the saved order.
  static bool Execute(IntfPtr<IColumnInfos>& columns, const QString& gridName, IColumnInfos* defaultColumns,
                      bool showSum);

  // Loads the grid's set and fills the tree: Execute's work before the dialog shows.
  void LoadColumns(IntfPtr<IColumnInfos>& columns, const QString& gridName, IColumnInfos* defaultColumns, bool showSum);
  IColumnSetItems* Items() const { return FItems.get(); }
  bool Modified() const { return FModified; }
  // Whether the sum column shows.
  bool SumColumnShown() const;
  // Where the show (2) or sum (3) image of the row lies, in the tree's client coordinates.
  TRect ImageRect(int row, int column);
  // The buttons as controls, for units that cannot see the button's own
  // (its glyph layouts share their names with the tree's).
  TControl* OkButton() const;
  TControl* CancelButton() const;
  TControl* ResetButton() const;

  TVandlePanel* pnl_client;
  TVirtualStringTree* VSTColumnSet;
  TKelCheckBox* chkSFXS;
  TKelCheckBox* chkSFHJ;
  TPNGImageButton* BtnUP;
  TPNGImageButton* BtnDown;
  TVandlePanel* pnlvandlepnl1;
  TKelSpeedButton* btnOk;
  TKelSpeedButton* btnCancel;
  TKelSpeedButton* btnReset;
  TImageList* il1;

 private:
  void CreateComponents();
  // Made apart, in the unit that can see the speed button.
  void CreateButtons();
  void HookTree();
  void ReloadTree(bool keepOffsets);
  void PlaceHeaderBoxes();
  void RefreshBoxes();
  void Changed();
  void TreeMouseUp(int x, int y);
  void Move(int step);
  void ResetClick();
  void OkClick();
  void CancelClick();
  IntfPtr<IColumnSetItem> ItemOf(TVirtualNode* node) const;

  IntfPtr<IColumnSetManager> FManager;
  IntfPtr<IColumnSetItems> FItems;
  IntfPtr<IColumnInfos> FColumns;
  IntfPtr<IColumnInfos> FDefaultColumns;
  QString FGridName;
  bool FShowSum = false;
  bool FModified = false;
  bool FRefreshingBoxes = false;
};
