#pragma once

// The relief-matters schedule view ("个人所得税减免事项报告表", function
// "06-03-01-00"): the month's tax-reduction and tax-free summaries in two
// grids behind the tabs "减税事项" and "免税事项" (shown when both lists
// hold summaries), the search panel, the persons counted once however many
// summaries they have, the edit dialog of a summary, import, template and
// export; and the check-result dialog of the invalid summaries.

#include "YKYJFuBFill.h"

#include "CONTROLS/vxControls/f_frmCustomedDlg.h"
#include "Common/Framework/YKYJJMXXManagerIntf.h"

#include "Platform/Currency.h"

class TKelComboBox;
class TKelEdit;
class TKelTabControl;
class TVSTGridViewer;

namespace Wendle {

class Tfrm_YKYJFuBFill_JMSE : public Tfrm_YKYJFuBFill {
 public:
  explicit Tfrm_YKYJFuBFill_JMSE(TComponent* owner);
  void BeforeDestruction() override;

  IKel_YKYJ_JMXXManager* Manager() const { return FManager.get(); }
  TVirtualStringTree* ActiveGrid() const { return FActive; }
  IKel_YKYJ_JMSummarys* DisplayList(TVirtualStringTree* grid) const;
  int PersonCount() const { return FPersonCount; }
  Currency ReductionTotal() const { return FTotal; }

  // --- published handlers
  void FormShow(TObject* sender);
  void btnModifyClick(TObject* sender) override;
  void btnExportClick(TObject* sender) override;
  void DoImport() override;
  void DoDownloadTemplate() override;
  void btnQueryClick(TObject* sender);
  void btnResetClick(TObject* sender);
  void btnSearchToggleClick(TObject* sender);
  // A tab makes its grid the active one.
  void TabClick(TObject* sender);

  // LoadData, RefreshTSL and both grids.
  void Reload();
  void LoadData();
  void RefreshTSL();

  // --- components
  TControl* btnSearchToggle = nullptr;
  TPanel* pnlSearch = nullptr;
  TKelEdit* edtGH = nullptr;
  TKelEdit* edtXM = nullptr;
  TKelEdit* edtZZHM = nullptr;
  TKelComboBox* cbbFillState = nullptr;
  TControl* btnQuery = nullptr;
  TControl* btnReset = nullptr;
  TPanel* pnlTabs = nullptr;
  TKelTabControl* tabJMSE = nullptr;
  TKelTabControl* tabMSSD = nullptr;
  TVirtualStringTree* VSTJMSE = nullptr;
  TVirtualStringTree* VSTMSSD = nullptr;

 protected:
  int RowFillState(TVirtualStringTree* grid, TVirtualNode* node) override;
  QString CellText(TVirtualStringTree* grid, TVirtualNode* node, int column) override;
  void LoadOnTimer() override;
  QString ClassName() const override { return QStringLiteral("Tfrm_YKYJFuBFill_JMSE"); }

 private:
  void BuildSearchPanel();
  void SetActiveGrid(TVirtualStringTree* grid);
  void ShowTabs();
  void RefreshGrids();
  // Counts the lists' summaries into the display lists and the totals.
  void CountSummaries();
  IntfPtr<IKel_YKYJ_JMSummary> SummaryAt(TVirtualStringTree* grid, TVirtualNode* node) const;

  IntfPtr<IKel_YKYJ_JMXXManager> FManager;
  IntfPtr<IKel_YKYJ_JMSummarys> FReductions;  // what the reduction grid shows
  IntfPtr<IKel_YKYJ_JMSummarys> FTaxFree;     // what the tax-free grid shows
  TVirtualStringTree* FActive = nullptr;
  int FPersonCount = 0;
  Currency FTotal;
};

// The relief check-result dialog: the invalid summaries and why, "清除".
class Tfrm_ErrorJMSXItemList : public Tfrm_CustomedDlg {
 public:
  Tfrm_ErrorJMSXItemList(TComponent* owner, IKel_YKYJ_JMXXManager* manager, IKel_YKYJ_JMSummarys* invalid,
                         const QString& title);
  ~Tfrm_ErrorJMSXItemList() override;
  void BeforeDestruction() override;
  TVSTGridViewer* Grid() const { return FGrid; }

  void btnClearClick(TObject* sender);
  void btnCloseClick(TObject* sender);

  TControl* btnClear = nullptr;
  TControl* btnClose = nullptr;

 private:
  IntfPtr<IKel_YKYJ_JMXXManager> FManager;
  IntfPtr<IKel_YKYJ_JMSummarys> FInvalid;
  TVSTGridViewer* FGrid = nullptr;
};

// The view for the view centre: its window handle, or -1 (logged
// "[ShowJMFuBInfoExt]" and the message).
intptr_t ShowJMFuBInfoExt(const QString& params);

}  // namespace Wendle
