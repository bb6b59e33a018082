#pragma once

// The rows of an income kind whose checks failed, listed with their persons,
// amounts and readable error texts, with one button that deletes them all.

#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include <functional>
#include <memory>

class TPanel;
class TVSTGridViewer;

class Tfrm_ErrorTaxItemList : public Tfrm_CustomedDlg {
 public:
  explicit Tfrm_ErrorTaxItemList(TComponent* owner);
  ~Tfrm_ErrorTaxItemList() override;
  void BeforeDestruction() override;

  // How ShowErrorTaxItemList shows the dialog: ShowModal unless a test drives it.
  static std::function<TModalResult(TCustomForm*)>& ModalRunner();

  void CreateGrid();
  void InitColumns();
  void LoadData();
  void ClearErrorItems();

  // --- published handlers
  void FormShow(TObject* sender);
  void btn1Click(TObject* sender);
  void btnClearClick(TObject* sender);

  QString KindName;
  IntfPtr<IKel_FJM_TaxItems> Items;
  IntfPtr<IKel_FJM_TaxItemManager> Manager;
  std::unique_ptr<TVSTGridViewer> Grid;

  TPanel* pnlDlgClient = nullptr;
  TControl* btnClear = nullptr;
  TControl* btn1 = nullptr;
};

// Shows the items, when there are any, under "<kind>_纳税基础信息校验结果";
// the modal result (1 after the items were deleted), or 0 when nothing was shown.
int ShowErrorTaxItemList(const QString& kindName, IKel_FJM_TaxItemManager* manager, IKel_FJM_TaxItems* items);
