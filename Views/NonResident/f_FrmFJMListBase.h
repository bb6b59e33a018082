#pragma once

// The list view of one income kind's rows in the current income month: the
// kind's manager loads and pages the rows, the view shows the current page in
// a grid with a footer, the month's totals in its head, and offers adding,
// changing, deleting and in-cell editing. A declared month is read only.
//
// Parts: f_FrmFJMListBase.cpp (the form, the first load, paging, totals,
// the declared state), FrmFJMListBaseGrid.cpp (the grid, its columns,
// footer and sorting, adding, changing and deleting rows),
// FrmFJMListBaseActions.cpp (import, export, template, column set, batch
// change, month clear, the import result's handlers). The per-kind views
// are rows of FJMListKinds.cpp.

#include "f_FJMPublic.h"

#include "Business/NonResident/Items/TaxItemManagerIntf.h"
#include "CONTROLS/vxControls/f_frmCustomedView.h"
#include "Common/Framework/ProgressView.h"
#include "Platform/VirtualTrees/VTEditLink.h"

#include <functional>
#include <memory>

class TfrmFJMEditBase;
class TfrmFJMShowExcelContent;
class TKelEdit;
class TLabel;
class TPanel;
class TPopControl;
class TTimer;
class TVSTColumn;
class TVSTFooterColumn;
class TVSTGridViewer;

class TfrmFJMListBase : public Tfrm_CustomedViewer {
 public:
  explicit TfrmFJMListBase(TComponent* owner);
  ~TfrmFJMListBase() override;
  // The grid goes while the panel it stands on is still there.
  void BeforeDestruction() override;

  // --- the virtual operations, in slot order
  virtual void InitColumns();
  virtual void LoadData(IKel_FJM_TaxItems* errorItems);
  virtual void InitManager(QString& message, bool& abort);
  virtual void LoadDataBeforeProcess(QString&, bool&) {}
  virtual void LoadDataAfterProcess(QString&, bool&) {}
  virtual void InitForm();
  virtual void CreateGrid();
  virtual void GridDblClick(TObject* data, int level);
  virtual void CreateEditLink(TObject* data, int column, IntfPtr<IVTEditLink>& link);
  virtual void VSTSortEvent(TVSTColumn* column, bool ascending);
  virtual void ShowVstData(bool firstPage, bool sortPage);
  virtual void DoModify();
  virtual void DoDelete();
  virtual TfrmFJMEditBase* CreateEditForm() { return nullptr; }
  virtual void CheckDeclareState();
  virtual void ShowPageInfo(bool firstPage);
  virtual void SetQueryCondition();
  virtual TVSTColumn* CreateColumn(IColumnInfo* info);
  virtual void SetColumnFooter(IColumnInfo* info, TVSTColumn* column);

  // --- other operations
  void ShowTSLHZInfo();
  void UpdateActionStates();
  void ApplySortColumn(IKel_FJM_TaxItems* items);
  bool SumFooterColumn(TVSTFooterColumn* footer, Variant& value);
  void RemoveFromQueryItems(IKel_FJM_TaxItems* items);
  void ChangePageSize();
  void DoEditSaved(bool update);
  // The entry of a pop menu by key; none for an unknown key.
  TPopRec* PopEntry(const QString& key);
  void RunPopEntry(const QString& key);
  // The month is declared (read only).
  bool Declared() const { return FDeclared; }
  // The edit dialog that is open now, or none.
  TfrmFJMEditBase* EditForm() const { return FEditForm; }
  // The kind's name: the head's text, the dialogs' titles, the grid's name.
  virtual QString KindName() const;
  // The grid name of the column sets: "FJM" and the kind's name.
  QString GridName() const;

  // --- published handlers
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormResize(TObject* sender);
  void FormDestroy(TObject* sender);
  void tmrLoadTimer(TObject* sender);
  void btnBackClick(TObject* sender);
  void btn_AddClick(TObject* sender);
  void btn_FindClick(TObject* sender);
  void btnSearchClick(TObject* sender);
  void btnClearClick(TObject* sender);
  void btnPageNextClick(TObject* sender);
  void btnPagePrevClick(TObject* sender);
  void pc_AdvancePopSelect(TObject* sender, const TPopRec* entry);

  // --- the actions on many rows
  bool DoImport();
  bool DoImportExcel();
  bool DoImportZeroIncome();
  void DoDownloadTemplate();
  void DoExport(const QString& key);
  // The export's file: the chosen name, trimmed, with the chosen filter's
  // extension (2 ".txt", else ".xls") unless it ends with it in any case.
  static QString ExportFileName(const QString& chosen, int filterIndex);
  void DoColumnSet();
  void DoEditColumn();
  void DoMonthDelete();
  // The import result view's handlers.
  void DoSaveSuccData(IItems* correct, int& result);
  void DoReimport(const QString& fileName, IItems* correct, IItems* errors, TExcelColumnInfoRecs* list, int& result);
  void DoExportErrorData(IItems* errors, IColumnInfos* columns, int& result);
  // The view of the last import, or none.
  TfrmFJMShowExcelContent* ResultView() const { return FResultView; }
  void FreeResultView();

  // --- state
  IntfPtr<IKel_FJM_TaxItemManager> FTaxItemManager;
  QString FSDXM;  // the kind's income-item code
  QString FSDYF;  // the income month
  bool FDeclared = false;
  bool FChanged = false;
  HWND FCenterHandle = 0;
  IntfPtr<IProgressView> FProgress;
  std::unique_ptr<TVSTGridViewer> Grid;
  TPopRecs FPopRecs;

  // --- components
  TPanel* pnlMain = nullptr;
  TPanel* pnlHead = nullptr;
  TPanel* pnlMonth = nullptr;
  TPanel* pnlTotals = nullptr;
  TLabel* lblSDYF = nullptr;
  TLabel* lblBBInfo = nullptr;
  TLabel* lblRS = nullptr;
  TLabel* lblSRZE = nullptr;
  TLabel* lblYNSE = nullptr;
  TLabel* lblYINGKJSE = nullptr;
  TControl* btnBack = nullptr;
  TControl* btn_Add = nullptr;
  TPopControl* pc_Import = nullptr;
  TPopControl* pc_Export = nullptr;
  TControl* btn_Find = nullptr;
  TPopControl* pc_Advance = nullptr;
  TPanel* pnlSearchPanel = nullptr;
  TKelEdit* edtEdtGH = nullptr;
  TKelEdit* edtEdtXM = nullptr;
  TKelEdit* edtEdtZZHM = nullptr;
  TControl* btnSearch = nullptr;
  TControl* btnClear = nullptr;
  TPanel* pnlClientPanel = nullptr;
  TPanel* pnlPage = nullptr;
  TControl* btnPagePre = nullptr;
  TLabel* lblPageInfo = nullptr;
  TControl* btnPageNext = nullptr;
  TLabel* lblPageRecCount = nullptr;
  TKelEdit* edtPageNum = nullptr;
  TTimer* tmrLoad = nullptr;

 protected:
  // Runs a handler, logging a failure as "[<class>.<operation>]message".
  void Logged(const char* operation, const std::function<void()>& body);
  void SetHeadHeight();

 private:
  void BuildForm();
  void CreatePopEntries();
  TfrmFJMEditBase* FEditForm = nullptr;
  TfrmFJMShowExcelContent* FResultView = nullptr;
  TExcelColumnInfoRecs FExcelColumns;
  // The declared month refuses the action with the declared message.
  bool RefusedAsDeclared();
};
