#pragma once

// The editor of one person's equity-transfer schedule of the month: the
// declaration type, the invested company with its book values, the transfer
// terms and the transferees in two editable grids. It works on a copy of the
// manager's schedule, checks it with the schedule's own verification before
// the manager saves it, steps through the month's schedules with "上一条"
// and "下一条", and only shows the data once the month is declared.
//
// Map of the unit:
//   f_frmGQZRFBEditor.cpp     opening, layout, binding the controls, the
//                             declaration type, saving, navigation, closing
//   GQZRFBEditorGrids.cpp     the two grids: columns, cell texts, the
//                             operation words, in-cell editors and storing
//                             the edited texts

#include "Business/NonResident/Schedules/f_Kel_FJM_GQZRFBIntf.h"
#include "CONTROLS/vxControls/f_frmCustomedView.h"
#include "Platform/Currency.h"

#include <memory>
#include <optional>

class IVTEditLink;
class TKelEdit;
class TKelLabel;
class TKelRadioButton;
class TLabel;
class TPanel;
class TTimer;
class TVSTGridViewer;
class TVirtualNode;
class TvxFennickDateEdit;

// Opens the editor of the schedule "GQZRWYID" for the view "PreHandle" of
// the parameter text; the editor's window as an integer, or -1 (logged) for
// a missing handle or id, or an id the manager's schedules lack.
intptr_t ShowGQZRFBEditor(const QString& params);

// An amount typed into a cell: the text read as a decimal and rounded to the
// fen, halves away from zero; nothing when it is no number.
std::optional<Currency> GQZRAmountOfText(const QString& text);

class Tfrm_GQZRFBEditor : public Tfrm_CustomedViewer {
 public:
  explicit Tfrm_GQZRFBEditor(TComponent* owner);
  ~Tfrm_GQZRFBEditor() override;
  void BeforeDestruction() override;

  // --- what the form holds
  HWND PreHandle = 0;
  int ItemIndex = 0;
  bool ReadOnlyMode = false;
  IntfPtr<IFJM_GQZR_Item> SourceItem;
  IntfPtr<IFJM_GQZR_Item> BaselineItem;
  IntfPtr<IFJM_GQZR_Item> WorkItem;
  QString InvestedDJXH;
  std::unique_ptr<TVSTGridViewer> TransferorGrid;
  std::unique_ptr<TVSTGridViewer> TransfereeGrid;

  // --- operations
  void LoadItem();
  void RefreshAll();
  // Towards the controls (true) or towards the work item (false).
  void BindControls(bool toControls);
  void UpdateNavButtons();
  // True when the caller may go on: nothing changed, the changes were saved,
  // or (not explicit) the user chose not to save them.
  bool SaveData(bool explicitSave);
  void MoveBy(int step);
  void ReloadGrids();

  // --- published handlers
  void FormShow(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  void tmr1Timer(TObject* sender);
  void Label7Click(TObject* sender);
  void Label1Click(TObject* sender);
  void rbBTZQYSB_GQZRGRSDSSBLXClick(TObject* sender);
  void rbKJYWRSB_GQZRGRSDSSBLXClick(TObject* sender);
  void edt_BTZQYKJYWRBMChange(TObject* sender);
  void btnSaveClick(TObject* sender);
  void btnBackClick(TObject* sender);
  void btnPreClick(TObject* sender);
  void btnNextClick(TObject* sender);

  // --- components
  TKelLabel* KelLabel1 = nullptr;
  TKelRadioButton* rbKJYWRSB_GQZRGRSDSSBLX = nullptr;
  TKelRadioButton* rbBTZQYSB_GQZRGRSDSSBLX = nullptr;
  TLabel* lbl1 = nullptr;
  TKelEdit* edt_BTZQYKJYWRBM = nullptr;
  TKelEdit* edt_BTZQYMC = nullptr;
  TKelEdit* edt_BTZQYZCZB = nullptr;
  TvxFennickDateEdit* dt_GQZRSJ = nullptr;
  TKelEdit* edt_ZRSQYZMJZCJE = nullptr;
  TKelEdit* edt_SSZB = nullptr;
  TKelEdit* edt_ZBGJ = nullptr;
  TKelEdit* edt_YYGJ = nullptr;
  TKelEdit* edt_WFPLR = nullptr;
  TKelEdit* edt_QTZCJE = nullptr;
  TKelEdit* edt_YYGDZCDQYZRSJZCGYJZ = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label1 = nullptr;
  TPanel* pnlTransferorList = nullptr;
  TPanel* pnlTransfereeList = nullptr;
  TKelEdit* edt_XM = nullptr;
  TKelEdit* edt_NSRSBH = nullptr;
  TControl* btnPre = nullptr;
  TControl* btnNext = nullptr;
  TControl* btnSave = nullptr;
  TControl* btnBack = nullptr;
  TTimer* tmr1 = nullptr;

 private:
  void BuildLayout();
  void BuildGrids();
  void ResetCompanyFields();
  // The eight amount boxes of the invested company.
  QList<TKelEdit*> AmountEdits() const;

  // --- the grids (GQZRFBEditorGrids.cpp)
  void InitGrid(TVSTGridViewer* grid, bool transferors);
  void GridMouseUp(TVSTGridViewer* grid, bool transferors, int x, int y);
  void CellText(bool transferors, TObject* data, int column, QString& text);
  void PaintOperation(bool transferors, TCanvas* canvas, const TRect& cell);
  void CreateEditor(bool transferors, int column, IntfPtr<IVTEditLink>& link);
  bool SetTransferorText(TVirtualNode* node, int column, const QString& text);
  bool SetTransfereeText(TVirtualNode* node, int column, const QString& text);
  void AddRow(bool transferors, bool prefill);
  void DeleteRow(bool transferors, int index);

  // The words' rectangles of the operation cell, relative to the cell.
  struct TOperationWords {
    TRect Add;
    TRect Delete;
  };
  TOperationWords FTransferorWords;
  TOperationWords FTransfereeWords;
};
