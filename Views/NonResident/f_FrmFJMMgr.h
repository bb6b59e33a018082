#pragma once

// The non-resident declaration centre: three guided steps, filling each
// income kind of the month (step 1), filling the schedules (step 2) and
// sending the declaration with its follow-up actions (step 3). It keeps no
// data of its own: the report-category manager gives the categories, their
// reports with each kind's manager, and the month's declaration manager.
//
// Parts: f_FrmFJMMgr.cpp (the form, its steps and messages),
// FrmFJMMgrFill.cpp (the two filling grids, filling and clearing a kind),
// FrmFJMMgrDeclare.cpp (step 3: its layout, record, entries and checks),
// FrmFJMMgrActions.cpp (step 3's buttons and the declaration actions).

#include "DeclareEntry.h"

#include "Business/NonResident/Categories/f_Kel_FJM_CategoryIntf.h"
#include "CONTROLS/vxControls/f_frmCustomedView.h"
#include "Common/Framework/ErrorInfo.h"
#include "Common/Framework/ProgressView.h"

#include <QStringList>

#include <functional>

#include <memory>
#include <vector>

class TGuideButton;
class TImage;
class TImageList;
class TKelSpeedButton;
class TLabel;
class TMemo;
class TPanel;
class TSplitter;
class TVSTGridViewer;
class TVirtualNode;
class TVirtualStringTree;
class IKel_FJM_TaxItemManager;

// The messages between the non-resident views and the centre.
inline constexpr UINT CONST_UI_MSG_FJMDataChanged = 11024;     // wParam 1: the month's data changed
inline constexpr UINT CONST_UI_MSG_FJMGotoStep = 11025;        // wParam 3: go to the sending step
inline constexpr UINT CONST_UI_MSG_FJMRefreshDeclare = 32881;  // the centre to itself after an action

// Posts a message to a window only when it is one.
void PostToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class TFrmFJMMgr : public Tfrm_CustomedViewer {
 public:
  explicit TFrmFJMMgr(TComponent* owner);
  ~TFrmFJMMgr() override;
  // The entry grid goes while the panel it stands on is still there.
  void BeforeDestruction() override;

  // Opens a host function (code without the application prefix) for the
  // view of the window handle, which goes under "Handle" into the parameter
  // text; a refusal shows the host's "ExecuteMsg" text. Never raises.
  static void CallFunc(const QString& functionCode, const QString& params, HWND handle);

  // --- published handlers
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void pnlTopResize(TObject* sender);
  void btnTXBBClick(TObject* sender);
  void btnTXFBClick(TObject* sender);
  void btnSBBBSClick(TObject* sender);
  void splBottomMoved(TObject* sender);

  // --- the steps
  void ShowStep(TGuideButton* button);
  void LoadIncomeGrid();
  void LoadScheduleGrid();
  void UpdateScheduleHint();
  void SetGuideHint(TGuideButton* button, const QString& hint);
  // The link word of the operation cell text under the pointer's x, or empty.
  QString GetLinkWordAt(int x, const QString& text);
  void DoFillAction(IKel_FJM_ReportItem* report);
  void DoClearAction(IKel_FJM_ReportItem* report);

  // --- the sending step
  void LoadDeclareStep(bool full);
  void ShowDeclareInfo();
  void CreateOperationButtons();
  void OperationClick(TObject* sender);
  void SetOperationEnabled(int code, bool enabled);
  void LoadEntryGrid();
  void ShowCheckResults();
  void ShowResultText(IErrorInfo* errorInfo);
  void DoDeclare();
  void DoFeedBack();
  void DoInvalidDeclare();
  void DoStartAmend();
  void DoRevokeAmend();
  // The caption of an operation code's button; empty for a code without one.
  static QString GetOperationCaption(int code);

  // The regional certificate check before sending and voiding (it tells the
  // user why it refused), and the certificate verification of the login.
  bool DoCaVerify();
  bool VerifyCertificate(IProgressView* progress, QString& message);

  bool ShowToggle = false;
  QStringList Messages;
  TDeclareEntries Entries;
  std::vector<TKelSpeedButton*> OperationButtons;

  // --- components
  TPanel* pnlTop = nullptr;
  TGuideButton* btnTXBB = nullptr;
  TImage* btnSplt1 = nullptr;
  TGuideButton* btnTXFB = nullptr;
  TImage* btnSplt2 = nullptr;
  TGuideButton* btnSBBBS = nullptr;
  TPanel* pnlMain = nullptr;
  TPanel* pnlFLSDMain = nullptr;
  TLabel* lblSDYF = nullptr;
  TLabel* lbl3 = nullptr;
  TVirtualStringTree* VSTFLSDGrid = nullptr;
  TPanel* pnlFLSDFB = nullptr;
  TLabel* lblSDYF2 = nullptr;
  TLabel* lbl1 = nullptr;
  TLabel* lbl2 = nullptr;
  TVirtualStringTree* VSTFLSDFBGrd = nullptr;
  TImageList* il1 = nullptr;
  TPanel* pnlSent = nullptr;
  TLabel* lbl_NY = nullptr;
  TLabel* lblBBInfo = nullptr;
  TLabel* lblRS = nullptr;
  TLabel* lblSRZE = nullptr;
  TLabel* lblYNSE = nullptr;
  TLabel* lblYINGKJSE = nullptr;
  TLabel* lblSBLX = nullptr;
  TLabel* lblStatus = nullptr;
  TPanel* pnlOperaterRight = nullptr;
  TPanel* pnlEntry = nullptr;
  TSplitter* splBottom = nullptr;
  TMemo* mmoInfo = nullptr;
  std::unique_ptr<TVSTGridViewer> EntryGrid;

 protected:
  void WndProc(TMessage& message) override;

 private:
  void BuildLayout();
  void BuildSendStep();
  void HookIncomeGrid();
  void HookScheduleGrid();
  IntfPtr<IFJMDeclareManager> DeclareManager();
  IntfPtr<IKel_DeclareInfo> DeclareInfo();
  QString SDYF();
  // The report a node of a grid stands for, or none for a category node.
  IKel_FJM_ReportItem* NodeReport(TVirtualStringTree* tree, TVirtualNode* node);
  IKel_FJM_CategoryItem* NodeCategory(TVirtualStringTree* tree, TVirtualNode* node);
  void IncomeGridText(TVirtualNode* node, int column, QString& text);
  void IncomeGridMouseUp(int x, int y);
  void IncomeGridMouseMove(int x, int y);
  void ScheduleGridText(TVirtualNode* node, int column, QString& text);
  void ScheduleGridMouseUp(int x, int y);
  void BuildIncomeEntries(std::vector<IntfPtr<IDeclareEntry>>& slots);
  void BuildScheduleEntries(std::vector<IntfPtr<IDeclareEntry>>& slots);
  void CheckAbnormalPersons(IKel_FJM_TaxItemManager* manager, IDeclareEntry* entry);
  void EntryClick(TObject* data);
  // Runs a handler of the income grid or the sending step: a failure is
  // logged under the handler's name and shown, and the progress view finished.
  void Handled(const char* handler, const std::function<void()>& body);

  IntfPtr<IKel_FJM_CategoryManager> FCategories;
};
