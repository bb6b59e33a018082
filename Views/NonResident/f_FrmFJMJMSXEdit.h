#pragma once

// The reduction item editor: the reduction matters behind one person's
// reduction amount or tax-free income of an income item, one matter a row,
// edited on a copy of the summary and written back by "保存". The schedule
// view hands it its whole summary list, so "上一条" and "下一条" step
// through the summaries.

#include "Business/NonResident/Declare/f_Kel_FJM_JMXXItemIntf.h"
#include "CONTROLS/vxControls/f_frmCustomedDlg.h"

#include <memory>

class TLabel;
class TPanel;
class TVSTGridViewer;
class TVirtualNode;

// Shows the editor of the kind (0 reduction amount, 1 tax-free income) on
// the list's summary at the index.
void ShowJMSXEditor(int kind, IKel_FJM_JMSummarys* summaries, int index);

class TfrmFJMJMSXEdit : public Tfrm_CustomedDlg {
 public:
  explicit TfrmFJMJMSXEdit(TComponent* owner);
  ~TfrmFJMJMSXEdit() override;
  void BeforeDestruction() override;

  void SetKind(int kind);
  void SetSummaries(IKel_FJM_JMSummarys* summaries, int index);
  void UpdateButtons();
  void LoadCurrent();
  void LoadMatters();
  void AddMatter();
  void DeleteMatter(int row);
  IntfPtr<IKel_FJM_JMItem> NewMatter();
  bool IsEditable();
  // Compares the published values of both summaries and of their matters (letter case aside) and the persons.
  static bool IsChanged(IKel_FJM_JMSummary* listSummary, IKel_FJM_JMSummary* working);
  bool ConfirmLeave();
  bool SaveCurrent();
  // The word of a "CZ" cell text under the pointer's x: "增加", "删除" or empty.
  QString WordAt(int x, const QString& text);

  // --- published handlers
  void FormShow(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  void btn2Click(TObject* sender);
  void btn3Click(TObject* sender);
  void btnSaveClick(TObject* sender);
  void btnBackClick(TObject* sender);

  int Kind = 0;
  QString KindText;
  IntfPtr<IKel_FJM_JMSummarys> Summaries;
  int Index = 0;
  IntfPtr<IKel_FJM_JMSummary> ListSummary;
  IntfPtr<IKel_FJM_JMSummary> Working;
  bool Changed = false;
  std::unique_ptr<TVSTGridViewer> Viewer;

  TLabel* lblXM = nullptr;
  TLabel* lblZZLX = nullptr;
  TLabel* lblZZHM = nullptr;
  TLabel* lblSDXM = nullptr;
  TPanel* pnlZJMSE = nullptr;
  TLabel* lblJMSE = nullptr;
  TPanel* pnlMain = nullptr;
  TControl* btnPrev = nullptr;
  TControl* btnNext = nullptr;
  TControl* btnSave = nullptr;
  TControl* btnBack = nullptr;

 private:
  void BuildLayout();
  void HookGrid();
  QString FieldOf(int column) const;
  IKel_FJM_JMItem* MatterOf(TObject* data) const;
  void CellText(TObject* data, int column, QString& text);
  void GridMouseUp(int x, int y);
  void GridMouseMove(int x, int y);
  // The empty matter a summary without matters shows; it is no change.
  IntfPtr<IKel_FJM_JMItem> FPlaceholder;
};
