#pragma once

// The multi-company dialog ("多企业管理", title "单位管理"): the company
// manager's valid companies in a grid, filtered by taxpayer number and name,
// with adding, deleting, the remark edited in its cell, and the choice of
// the company to work with. It is the company manager's multi-company
// selector; it never logs in itself, it only answers the chosen company.
//
//   f_FrmCompanyMgrView.cpp      the form, showing, filtering, adding, deleting, choosing
//   f_FrmCompanyMgrViewGrid.cpp  the grid's events: texts, painting, checks, sorting, hover, the remark editor

#include "BalloonPopup.h"
#include "OwnerHeldForm.h"
#include "f_CustomDlgNew.h"

#include "Business/Senior/Dunmere/f_DKDJCompanyMgrIntf.h"
#include "Common/Framework/KjywrInfoIntf.h"

#include "Platform/IntfPtr.h"

class TCheckBox;
class TVirtualStringTree;
struct TVirtualNode;
class TKelEdit;
class TKelSpeedButton;
class TPanel;

class TFrmCompanyMgrView : public TOwnerHeldForm<Tfrm_CustomDlgNew, IDKDJMutilSelector> {
 public:
  explicit TFrmCompanyMgrView(TComponent* owner);
  ~TFrmCompanyMgrView() override;

  // Shows the dialog modally: the chosen company, or none. The list handed
  // in is not used: the dialog reads the manager's valid companies itself.
  void Select(IKjywrInfos* companies, IntfPtr<IKjywrInfo>& company) override;

  bool DoAddCompany();
  void RefreshKjywrInfos();
  void UpdateKjywrInfoTip();
  void FilterKjywrInfos();
  QList<IntfPtr<IKjywrInfo>> CollectCheckedCompanies();
  void DeleteCompanies(const QList<IntfPtr<IKjywrInfo>>& companies);
  void MarkOperatorChanged();

  // The buttons' actions.
  void btnSearchClick(TObject* sender);
  void btnAddClick(TObject* sender);
  void btnDeleteClick(TObject* sender);
  void chbAllClick(TObject* sender);

  // The grid's events (f_FrmCompanyMgrViewGrid.cpp).
  void VSTMainClick(TObject* sender);
  void VSTMainKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void VSTMainMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void VSTMainMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

  // The row's company, or none; the focused row's.
  IKjywrInfo* NodeCompany(TVirtualNode* node) const;
  IKjywrInfo* FocusedCompany() const;
  IKjywrInfos* Displayed() const { return FDisplayed.get(); }
  int DesignedWidth() const { return FDesignedWidth; }
  // The enter picture's rectangle inside a cell of column 8.
  static TRect EnterPictureRect(const TRect& cell);

  // The components.
  TLabel* lblNSRSBH;
  TKelEdit* edtNSRSBH;
  TLabel* lblNSRMC;
  TKelEdit* edtNSRMC;
  TKelSpeedButton* btnSearch;
  TKelSpeedButton* btnAdd;
  TKelSpeedButton* btnDelete;
  TCheckBox* chbAll;
  TPanel* pnl_KjywrInfo;
  TLabel* lbl_QYZS;
  TLabel* lbl_YSB;
  TLabel* lbl_WSB;
  TVirtualStringTree* VSTMain;

 protected:
  void DoShow() override;
  void WndProc(TMessage& message) override;

 private:
  // The grid's side of the form (f_FrmCompanyMgrViewGrid.cpp).
  void BuildGrid(TWinControl* parent);
  void HookGrid();
  void StyleGrid();
  void ClearGrid();
  void ReloadGrid(unsigned count);
  void ShowDepartmentColumns(bool show);
  // The choice of the focused row, by the mouse or by Enter alike.
  void ChooseFocused();
  void SyncChecksToSelection();
  void SyncSelectionToCheck(TVirtualNode* node);
  void UpdateCheckAll();
  void SetAllChecked(bool checked);
  void SortByHeader(int column);
  void HideBalloon();

  IntfPtr<IKjywrInfos> FDisplayed;
  IntfPtr<IKjywrInfo> FChosen;
  bool FFirstShowing = true;
  bool FPositioned = false;
  int FDesignedWidth = 0;
  TBalloonPopup FBalloon;
  // The hover state: the cell under the mouse, the remark cell last shown.
  TVirtualNode* FHoverNode = nullptr;
  int FHoverColumn = -1;
  TVirtualNode* FTipNode = nullptr;
  int FTipColumn = -1;
  bool FMouseOnEnter = false;
  bool FMouseOnRemark = false;
  // Set while the check box and the grid's checks follow each other.
  bool FSyncing = false;
};
