#pragma once

// The monthly fill view of one resident income kind: a paged, checkable grid
// of the kind's tax items, the month's totals above it, search fields, and
// the pop menus of the kind's operations. It loads from a 10 ms one-shot
// timer after it is shown, so that the empty view appears first.
//
// Parts: f_YKYJView_ReportFill.cpp (the form, loading, paging, closing),
// YKYJReportFillLayout.cpp (components and pop-menu entries),
// YKYJReportFillColumns.cpp (columns, footer, sorting, totals, the declared month).

#include "YKYJViewKinds.h"

#include "CONTROLS/vxControls/f_PopMenuControl.h"
#include "CONTROLS/vxControls/f_frmCustomedView.h"
#include "Common/Framework/ColumnInfo.h"
#include "Common/Framework/YKYJTaxItemManagerIntf.h"
#include "Common/Framework/f_ColumnSetMgrIntf.h"

#include <QHash>
#include <QString>

#include <memory>

class TKelEdit;
class TKelSpeedButton;
class TLabel;
class TPNGImageButton;
class TPanel;
class TTimer;
class TVSTColumn;
class TVSTGridViewer;

namespace Wendle {

class TFrm_YKYJView_ReportFill : public Tfrm_CustomedViewer {
 public:
  explicit TFrm_YKYJView_ReportFill(TComponent* owner);
  ~TFrm_YKYJView_ReportFill() override;
  void BeforeDestruction() override;

  // --- what the view centre hands over
  void SetManager(IntfPtr<IKel_YKYJ_TaxItemManager> manager, TYKYJViewKind kind);
  IKel_YKYJ_TaxItemManager* Manager() const { return FManager.get(); }
  TYKYJViewKind Kind() const { return FKind; }
  const QString& NbFuncCode() const { return FNbFuncCode; }
  void SetNbFuncCode(const QString& code) { FNbFuncCode = code; }
  HWND MainFormHandle() const { return FMainForm; }
  void SetMainFormHandle(HWND window) { FMainForm = window; }
  const QString& SDYF() const { return FSDYF; }
  bool Declared() const { return FDeclared; }
  IColumnInfos* ColumnInfos() const { return FColumnInfos.get(); }
  TVSTGridViewer* Grid() const { return FGrid.get(); }

  // --- published handlers
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormResize(TObject* sender);
  void tmrLoadTimer(TObject* sender);
  void btnReturnClick(TObject* sender);
  void btnQueryClick(TObject* sender);
  void btnResetClick(TObject* sender);
  void btnSearchToggleClick(TObject* sender);
  void btnPagePriorClick(TObject* sender);
  void btnPageNextClick(TObject* sender);
  void edtPageSizeChange(TObject* sender);
  void PopSelect(TObject* sender, const TPopRec* entry);
  // "M_SYJKBX", "M_SYYLBX": the downloaded insurance lists for the kind's
  // income item (YKYJReportFillInsurance.cpp); false for another entry.
  bool DoInsuranceEntry(const TPopRec* entry);

  // --- loading and showing
  void LoadDataOnTimer();
  // Loads the kind's items of the search into the manager's list (items in
  // error go to invalidItems when given); a failure shows the manager's list.
  void LoadData(IKel_YKYJ_TaxItems* invalidItems, IProgressView* progress);
  // The current page (the first when asked) in the grid, sorted by the saved sort when asked.
  void ShowGridData(bool firstPage, bool sorted);
  void InitColumns();
  void ShowTSLHZInfo();
  // Applies the page size of the edit (Enter or leaving it).
  void DoSetNewPageSize();
  // The header's sort of a column: saved with the column set, then the rows sorted.
  void VSTSortEvent(TVSTColumn* column, bool ascending);
  // The monthly special-deduction reminder of the wage kind.
  virtual void ShowZxfjkcHintInZCGZXJ();

  // A button as a control, for the units that do not see the kit's buttons.
  static TControl* Control(TKelSpeedButton* button);
  // Enables or disables a pop-menu entry by its key.
  void SetPopEnabled(const QString& key, bool enabled);
  const TPopRec* PopEntry(const QString& key) const { return FPopEntries.value(key); }

  // --- components
  TPanel* pnlBody = nullptr;
  TPanel* pnlOperate = nullptr;
  TPanel* pnlTitle = nullptr;
  TLabel* lblSDYF = nullptr;
  TLabel* lblTitle = nullptr;
  TLabel* lblRS = nullptr;
  TLabel* lblSRE = nullptr;
  TLabel* lblLJSRE = nullptr;
  TLabel* lblMSSR = nullptr;
  TPanel* pnlButtons = nullptr;
  TKelSpeedButton* btnReturn = nullptr;
  TKelSpeedButton* btnAdd = nullptr;
  TPopControl* popImport = nullptr;
  TKelSpeedButton* btnZXFJKCYT = nullptr;
  TPopControl* popExport = nullptr;
  TKelSpeedButton* btnSearchToggle = nullptr;
  TPopControl* popMore = nullptr;
  TPanel* pnlSearch = nullptr;
  TKelEdit* edtGH = nullptr;
  TKelEdit* edtXM = nullptr;
  TKelEdit* edtZZHM = nullptr;
  TKelSpeedButton* btnQuery = nullptr;
  TKelSpeedButton* btnReset = nullptr;
  TPanel* pnlClient = nullptr;
  TPanel* pnlPage = nullptr;
  TPNGImageButton* btnPagePrior = nullptr;
  TPNGImageButton* btnPageNext = nullptr;
  TLabel* lblPage = nullptr;
  TLabel* lblCount = nullptr;
  TLabel* lblPageSizeCaption = nullptr;
  TKelEdit* edtPageSize = nullptr;
  TTimer* tmrLoad = nullptr;

 protected:
  bool CloseQuery() override;

 private:
  void BuildLayout();
  void BuildPopEntries();
  void SizeOperatePanel();
  void LayOutButtons();
  void CreateGrid();
  void FillQueryCondition();
  void ApplyDeclaredState();
  void ApplyMenuState();
  void UpdatePageBar(bool firstPage);
  void ApplyFooterTexts();
  // The saved sort of the view's column set: direction (sdNull: none) and field.
  void SavedSort(TColSortDirection& direction, QString& field) const;
  void SortBySaved(IKel_YKYJ_TaxItems* items) const;
  // Closes the view, or once the running load ends.
  void CloseView();

  IntfPtr<IKel_YKYJ_TaxItemManager> FManager;
  TYKYJViewKind FKind = vkCount;
  QString FNbFuncCode;
  HWND FMainForm = 0;
  QString FSDYF;
  bool FDeclared = false;
  IntfPtr<IKel_YKYJ_TaxQueryCondition> FCondition;
  IntfPtr<IKel_YKYJ_TaxItems> FShownItems;
  IntfPtr<IColumnInfos> FColumnInfos;
  IntfPtr<IColumnSetItems> FColumnSetItems;
  std::unique_ptr<TVSTGridViewer> FGrid;
  QHash<QString, TPopRec*> FPopEntries;
  int FAppliedPageSize = 0;
  bool FShown = false;
  bool FLoading = false;
  bool FCloseWanted = false;
};

}  // namespace Wendle
