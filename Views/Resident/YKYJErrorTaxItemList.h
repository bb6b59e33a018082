#pragma once

// The items of a resident income kind that failed the check of their
// persons' basic data, with the error messages: the user can delete them all
// or write the list to a text file.

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"

#include <memory>

class TPanel;
class TVSTGridViewer;

namespace Wendle {

class Tfrm_ErrorTaxItemList : public Tfrm_CustomedDlg {
 public:
  Tfrm_ErrorTaxItemList(TComponent* owner, IKel_YKYJ_TaxItemManager* manager, IKel_YKYJ_TaxItems* items);
  ~Tfrm_ErrorTaxItemList() override;
  void BeforeDestruction() override;

  void InitColumns();
  TVSTGridViewer* Grid() const { return FGrid.get(); }

  // --- published handlers
  void FormShow(TObject* sender);
  void btn1Click(TObject* sender);
  void btnClearClick(TObject* sender);
  void btnBtnSaveClick(TObject* sender);

  TPanel* pnlDlgClient = nullptr;
  TControl* btn1 = nullptr;
  TControl* btnClear = nullptr;
  TControl* btnBtnSave = nullptr;

 private:
  IntfPtr<IKel_YKYJ_TaxItemManager> FManager;
  IntfPtr<IKel_YKYJ_TaxItems> FItems;
  std::unique_ptr<TVSTGridViewer> FGrid;
  bool FShown = false;
};

// Shows the items, when there are any, under "<kind>_纳税基础信息校验结果".
void ShowErrorTaxItemList(const QString& kindName, IKel_YKYJ_TaxItemManager* manager, IKel_YKYJ_TaxItems* items);

}  // namespace Wendle
