#pragma once

// The month's reduction and treaty schedule ("减免事项附表"): the summaries
// of reduction amounts (and tax-free income) per person and income item on
// one tab, the treaty matters on another, with the totals of the month, the
// search panel, the import and template download, the export, and the way
// on to the sending step of the declaration centre.
//
// Parts: f_FrmFJMJMSXMgr.cpp (the form, its tabs, loads, totals, grids and
// leaving), FrmFJMJMSXMgrFiles.cpp (template, import and export).

#include "f_FJMPublic.h"
#include "f_FrmFJMSSXDEdit.h"

#include "Business/NonResident/Declare/f_Kel_FJM_JMXXItemIntf.h"
#include "CONTROLS/vxControls/f_frmCustomedView.h"
#include "Common/Framework/ProgressView.h"

class TKelComboBox;
class TKelEdit;
class TKelTabControl;
class TLabel;
class TPanel;
class TPopControl;
class TPopupMenu;
class TMenuItem;
class TTimer;
class TVirtualNode;
class TVirtualStringTree;

class TfrmFJMJMSXMgr : public Tfrm_CustomedViewer, public ISSXDNavigator {
 public:
  explicit TfrmFJMJMSXMgr(TComponent* owner);
  ~TfrmFJMJMSXMgr() override;

  // --- published handlers
  void FormCreate(TObject* sender);
  void FormDestroy(TObject* sender);
  void tmrInitTimer(TObject* sender);
  void btnJSSXClick(TObject* sender);
  void btnMSSXClick(TObject* sender);
  void btnSSXDClick(TObject* sender);
  void btnSearchClick(TObject* sender);
  void btnClearClick(TObject* sender);
  void btn_FindClick(TObject* sender);
  void btnBackClick(TObject* sender);
  void btnExportClick(TObject* sender);
  void N_ImportClick(TObject* sender);
  void N_MBXZClick(TObject* sender);
  void KelSpeedButton1Click(TObject* sender);

  int LoadList(int kind);
  void FillCondition(int kind);
  void ResetSearch();
  void SetKind(int kind);
  void ShowSummaryGrid();
  void ShowTreatyGrid();
  void UpdateTotals();
  void OpenSummaryEditor(TVirtualNode* node);

  // --- the treaty editor's navigator
  QList<IntfPtr<IKel_FJM_SSXDItem>> NavigatorMatters() override;
  int NavigatorIndex() override;
  void NavigatorFocus(int index) override;
  void NavigatorClosed(bool saved) override;

  QString SDYF;
  bool ReadOnlyMode = false;
  int Kind = 0;
  HWND CallerHandle = 0;
  bool ReopenTreaty = false;
  IntfPtr<IKel_FJM_JMQueryCondition> Condition;
  IntfPtr<IKel_FJM_JMSummarys> Summaries;
  IntfPtr<IKel_FJM_SSXDItems> TreatyItems;
  IntfPtr<IProgressView> ProgressView;
  TVirtualNode* LastNode = nullptr;
  TPopRecs PopRecs;

  // --- components
  TPanel* pnlUintInfo = nullptr;
  TLabel* lblSDYF = nullptr;
  TLabel* lblBBInfo = nullptr;
  TLabel* lblRS = nullptr;
  TLabel* lblJMSE = nullptr;
  TLabel* lbl12 = nullptr;
  TLabel* lblMSSR = nullptr;
  TLabel* lbl11 = nullptr;
  TPanel* pnlButton = nullptr;
  TControl* btnBack = nullptr;
  TPopControl* pc_Import = nullptr;
  TPanel* pnlOperaterRight = nullptr;
  TControl* btnExport = nullptr;
  TControl* btn_Find = nullptr;
  TPanel* pnlSearch = nullptr;
  TKelEdit* edtEdtGH = nullptr;
  TKelEdit* edtEdtXM = nullptr;
  TKelEdit* edtEdtZZHM = nullptr;
  TKelComboBox* cbxEdtTXZT = nullptr;
  TControl* btnSearch = nullptr;
  TControl* btnClear = nullptr;
  TPanel* pnlHint = nullptr;
  TKelTabControl* btnJSSX = nullptr;
  TKelTabControl* btnMSSX = nullptr;
  TKelTabControl* btnSSXD = nullptr;
  TPanel* pnlJMSX = nullptr;
  TVirtualStringTree* VSTJMSX = nullptr;
  TPanel* pnlSSHD = nullptr;
  TVirtualStringTree* VSTSSXD = nullptr;
  TPanel* pnlBottom = nullptr;
  TControl* KelSpeedButton1 = nullptr;
  TPopupMenu* pm_Import = nullptr;
  TMenuItem* N_Import = nullptr;
  TMenuItem* N_MBXZ = nullptr;
  TTimer* tmrInit = nullptr;

 private:
  void BuildLayout();
  void BuildSearch();
  void HookGrids();
  IKel_FJM_JMSummary* SummaryOf(TVirtualNode* node);
  IKel_FJM_SSXDItem* TreatyOf(TVirtualNode* node);
  void SummaryText(TVirtualNode* node, int column, QString& text);
  void TreatyText(TVirtualNode* node, int column, QString& text);
  void SummaryMouseUp(int x, int y);
  void SummaryMouseMove(int x, int y);
  // The month's invalid matters: asked about once while the view is open,
  // and cleared only in an editable month.
  void OfferClearInvalid();
  // The export's file name from the save dialog: ".xls" appended unless it
  // ends so; empty when cancelled, refused or held by another program.
  QString ChooseExcelFile(const QString& title, const QString& proposed, bool exporting);
  // Runs a handler: a failure is logged under the handler's name.
  void Handled(const char* handler, const std::function<void()>& body);

  bool FInvalidAsked = false;
};

// The dialog of invalid summaries after an import: one for the process.
void ShowJMSXErrorList(IKel_FJM_JMSummarys* summaries);
