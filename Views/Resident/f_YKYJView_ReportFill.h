#pragma once

// The monthly fill view of one resident income kind: a paged, checkable grid
// of the kind's tax items, the month's totals above it, search fields, and
// the pop menus of the kind's operations. It loads from a 10 ms one-shot
// timer after it is shown, so that the empty view appears first.
//
// Parts: f_YKYJView_ReportFill.cpp (the form, loading, paging, closing),
// YKYJReportFillLayout.cpp (components and pop-menu entries),
// YKYJReportFillColumns.cpp (columns, footer, sorting, totals, the declared month),
// YKYJReportFillEdit.cpp (adding and changing through the report editor, the in-cell editor).

#include "YKYJViewKinds.h"

#include "CONTROLS/vxControls/f_PopMenuControl.h"
#include "CONTROLS/vxControls/f_frmCustomedView.h"
#include "Common/Framework/ColumnInfo.h"
#include "Common/Framework/ExcelColumnInfoRec.h"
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
class TfrmYKYJShowExcelContent;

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

  // --- the actions on the loaded items (YKYJReportFillActions.cpp)
  // Runs the pop-menu entry of the key; false for a key of no action here.
  bool RunPopEntry(const QString& key);
  // In a declared month: shows the lock text and answers true.
  bool RefusedAsDeclared();
  void DoDelete();
  // Takes the rows the manager deleted ("SAVERESULT" "1") out of the loaded items.
  void RemoveFromQueryItems(IKel_YKYJ_TaxItems* items);
  void DoMonthDelete();
  // The chosen name with the filter's extension (".txt" for the second, else
  // ".xls") unless it ends with it in any letter case.
  static QString ExportFileName(const QString& chosen, int filterIndex);
  void DoExport(const QString& key);
  void DoDownloadTemplate();
  void DoEditColumn();
  void DoColumnSet();
  void DoAutoDeduct(const QString& key);
  // The month as "yyyy年MM月" and the kind's name, as the messages give them.
  QString MonthText() const;
  QString KindName() const;

  // --- bringing items in (YKYJReportFillImport.cpp)
  bool DoImport();
  bool DoImportFromPreMonth(const QString& month);
  bool DoImportExcel();
  void DoSaveSuccData(IItems* correct, int& result);
  void DoReimport(const QString& fileName, IItems* correct, IItems* errors, TExcelColumnInfoRecs* list, int& result);
  void DoExportErrorData(IItems* errors, IColumnInfos* columns, int& result);
  bool DoImportZeroIncome();
  bool DoImportZeroAccuLaborIncome();
  // After the first load of an empty month: the offer to import.
  void LoadDataAfterProcess();
  void btnZXFJKCYTClick(TObject* sender);
  TfrmYKYJShowExcelContent* ImportResultView() const { return FResultView; }

  // --- adding and changing items (YKYJReportFillEdit.cpp)
  void DoAddData();
  // More than one checked row: the batch change of a column.
  void DoModify();
  void GridDblClick(TObject* data, int level);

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
  void HookEditing();
  void DoEditSaved(IKel_YKYJ_TaxItem* item, bool update);
  void DoEditNavigate(bool next, IntfPtr<IKel_YKYJ_TaxItem>& item, bool& atEnd, bool& atStart);
  void DoCellSaved(int flag);
  void ShowCurrentPage();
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
  // The grid's columns of the view's column list, with their footers and sorting.
  void BuildGridColumns();
  // The items of the checked rows; a row of no item raises missing.
  IntfPtr<IKel_YKYJ_TaxItems> CheckedItems(const char16_t* missing);
  void FreeResultView();
  // The zero-income rows of the persons without an item: the kind's two texts.
  bool MakeZeroRows(const char16_t* noPersons, const char16_t* made);
  void PrefillZXFJKC();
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
  // The last import's column mapping and its result view (the view frees it).
  TExcelColumnInfoRecs FExcelColumns;
  TfrmYKYJShowExcelContent* FResultView = nullptr;
};

}  // namespace Wendle
