#pragma once

// The calculation step of the resident month ("税款计算"): it has the month's
// tax computed when it opens, then shows the computed items of one income
// kind at a time (one tab per kind) with the month's and the kind's totals,
// a search, paging, recalculation, export and each person's detail. At most
// one view lives at a time.
//
// Parts: f_FrmYKYJCalcTax.cpp (opening, the opening run, recalculation,
// loading a tab, search, export, the detail dispatch), YKYJCalcTaxTabs.cpp
// (the ten tabs as one table), YKYJCalcTaxLayout.cpp (components),
// YKYJCalcTaxGrid.cpp (columns, footer, comparison, filter, pages, page size).

#include "YKYJCalcTaxTabs.h"

#include "CONTROLS/vxControls/f_frmCustomedView.h"
#include "Common/Framework/ColumnInfo.h"
#include "Common/Framework/PageInfo.h"
#include "Common/Framework/YKYJCalcManagerIntf.h"
#include "Common/Framework/f_Kel_DeclareInfoIntf.h"

#include <QString>

#include <array>
#include <memory>

class TKelEdit;
class TKelSpeedButton;
class TKelTabControl;
class TLabel;
class TPNGImageButton;
class TPanel;
class TVSTGridViewer;

namespace Wendle {

// Makes the view on the parent (the main view's client panel): its window
// handle, or -1 (logged "[ShowCalcTaxInfo]" and the message). The view that
// was there goes first.
intptr_t ShowCalcTaxInfo(int32_t hostArgument, TWinControl* parent);

class Tfrm_YKYJCalcTax : public Tfrm_CustomedViewer {
 public:
  explicit Tfrm_YKYJCalcTax(TComponent* owner);
  ~Tfrm_YKYJCalcTax() override;
  void BeforeDestruction() override;

  // The view that lives, or none.
  static Tfrm_YKYJCalcTax* Current();

  HWND MainFormHandle() const { return FMainForm; }
  void SetMainFormHandle(HWND window) { FMainForm = window; }
  bool Declared() const { return FDeclared; }
  const QString& SDYF() const { return FSDYF; }
  const QString& CurrentSDXM() const { return FCurrentSDXM; }
  const QString& LabourVariant() const { return FLabourVariant; }
  TYKYJCalcTab CurrentTab() const { return FCurrentTab; }
  TVSTGridViewer* Grid() const { return FGrid.get(); }
  IYKYJCalcItems* LoadedItems() const { return FLoadedItems.get(); }
  IYKYJCalcItems* FilteredItems() const { return FFilteredItems.get(); }
  IYKYJCalcItems* PageItems() const { return FPageItems.get(); }
  TKelTabControl* Tab(TYKYJCalcTab tab) const { return FTabs[tab]; }

  // --- published handlers
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  // A click on a tab; ignored while another operation runs.
  void TabClick(TYKYJCalcTab tab);
  void btnReCalcClick(TObject* sender);
  void btnExportClick(TObject* sender);
  void btnFindClick(TObject* sender);
  void btnSearchClick(TObject* sender);
  void btnClearClick(TObject* sender);
  void btnPagePreClick(TObject* sender);
  void btnPageNextClick(TObject* sender);
  void edtPageNumExit(TObject* sender);
  void VSTDblClickEvent(TObject* sender);

  // --- the run
  // Opens a tab: its code, its columns and its items.
  void OpenTab(TYKYJCalcTab tab);
  void DoInitPageBtn();
  void PlaceTabs();
  // The month's totals, from the record read anew.
  void ShowTSLHZInfo();
  // The calculation when the view opens, then the first tab.
  void DoInitFormData();
  // Loads the current kind with the option text, then filters and shows it.
  void LoadData(const QString& option);
  // The option text of the current tab: the labour kind's parameter, or empty.
  QString CurrentOption() const;

  // --- the grid (YKYJCalcTaxGrid.cpp)
  void DoInitColumns(TYKYJCalcTab tab);
  void DoInitVSTColumns();
  void DoFilter();
  void ShowGridData(bool reset);
  void RefrashPageInfo(bool reset);

  // --- components
  TPanel* pnl_Operater = nullptr;
  TPanel* pnlUintInfo = nullptr;
  TLabel* lbl_NY = nullptr;
  TLabel* lblCaption = nullptr;
  TLabel* lblRS = nullptr;
  TLabel* lblSRZE = nullptr;
  TLabel* lblYNSE = nullptr;
  TLabel* lblYBTSE = nullptr;
  TPanel* pnlTools = nullptr;
  TKelSpeedButton* btnReCalc = nullptr;
  TKelSpeedButton* btnExport = nullptr;
  TKelSpeedButton* btnFind = nullptr;
  TPanel* pnlSearchPanel = nullptr;
  TKelEdit* edtEdtGH = nullptr;
  TKelEdit* edtEdtXM = nullptr;
  TKelEdit* edtEdtZZHM = nullptr;
  TKelSpeedButton* btnSearch = nullptr;
  TKelSpeedButton* btnClear = nullptr;
  TPanel* pnlSDXM = nullptr;
  TPanel* pnlPageBtn = nullptr;
  TLabel* lblSDXMRS = nullptr;
  TLabel* lblSDXMSRE = nullptr;
  TLabel* lblSDXMYKJSE = nullptr;
  TPanel* pnlClient = nullptr;
  TPanel* pnlPageArea = nullptr;
  TLabel* lblPageRecCount = nullptr;
  TLabel* lblPageInfo = nullptr;
  TPNGImageButton* btnPagePre = nullptr;
  TPNGImageButton* btnPageNext = nullptr;
  TLabel* lblPageNumCaption = nullptr;
  TKelEdit* edtPageNum = nullptr;

  static TControl* Control(TKelSpeedButton* button);

 private:
  void BuildLayout();
  void SizeOperater();
  // The kind's totals under the tabs, and the row's height.
  void LayOutKindRow();
  void CreateGrid();
  // The previous months' data before a calculation; false when a certificate
  // check refused, which ends the run.
  bool FetchPreviousData();
  void ShowKindTotals();
  void ClearKind();
  // The items of the current page in the grid's data list.
  void FillPage();
  // A clicked page size applied by the rule of the fill views.
  int ApplyPageSizeText();

  // Marks the view busy for its scope: clicks while an operation runs are
  // ignored, since the progress views let messages through.
  class TBusy {
   public:
    explicit TBusy(Tfrm_YKYJCalcTax* view) : FView(view), FTaken(!view->FBusy) { view->FBusy = true; }
    ~TBusy() {
      if (FTaken) FView->FBusy = false;
    }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;
    bool Taken() const { return FTaken; }

   private:
    Tfrm_YKYJCalcTax* FView;
    bool FTaken;
  };
  bool FBusy = false;

  std::array<TKelTabControl*, ctCount> FTabs{};
  HWND FMainForm = 0;
  bool FDeclared = false;
  QString FSDYF;
  QString FCurrentSDXM;
  QString FLabourVariant;
  TYKYJCalcTab FCurrentTab = ctCount;
  IntfPtr<IKel_DeclareInfo> FDeclareInfo;
  IntfPtr<IColumnInfos> FColumnInfos;
  IntfPtr<IYKYJCalcItems> FLoadedItems;
  IntfPtr<IYKYJCalcItems> FFilteredItems;
  IntfPtr<IYKYJCalcItems> FPageItems;
  IntfPtr<IPageInfo> FPages;
  std::unique_ptr<TVSTGridViewer> FGrid;
  int FAppliedPageSize = 0;
  bool FShown = false;
};

}  // namespace Wendle
